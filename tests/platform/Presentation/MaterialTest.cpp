// Presentation assets and renderers: loading from data, bad data, per-renderer material copies.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Math/Quaternion.h"
#include "platform/Presentation/Animator.h"
#include "platform/Presentation/Audio.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Shader.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/SceneManager.h"
#include "support/EngineTest.h"

namespace {

// Loads materials, textures, sprites, audio clips and a scene from JSON in a temporary asset
// folder, and checks that bad data gives null and a log line naming the fault. This base fixture
// writes one rope material with its texture, and the later fixtures derive from it to start from
// the same asset. Resources hands out one shared object per path, while a renderer's material()
// makes a private copy, so the renderer tests change the copy and then look at the asset. The last
// tests cover how shader and render queue decide transparency, and how sprite bounds follow the
// transform.
class MaterialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the first WriteAsset, so that the files land in the temporary folder
        // and loads look there.
        UseTempAssets();
        WriteAsset("Resources/Textures/RopeNormal.json",
                   R"({"width": 128, "height": 64, "file": "Textures/rope_n.png"})");
        // References leave out the Resources folder and the .json ending: Textures/RopeNormal
        // means the file written just above. The null entry creates a slot with no texture in it.
        WriteAsset("Resources/Materials/Rope Red.json", R"({"name": "Rope Red",
            "colors": {"_BaseColor": [1, 0, 0, 1]}, "floats": {"_Smoothness": 0.25},
            "textures": {"_BumpMap": {"asset": "Textures/RopeNormal"}, "_OcclusionMap": null}})");
    }
    // Safe to call repeatedly within a test, since the same path gives back the same object. Tests
    // use it to look at the asset again after changing a copy.
    Material* RopeRed() { return Resources::Load<Material>("Materials/Rope Red"); }
};

TEST_F(MaterialTest, LoadsNamedSlotsFromData) {
    Material* m = RopeRed();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Rope Red");
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Smoothness"), 0.25f);
    Texture* normal = m->GetTexture("_BumpMap");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->width, 128);
    EXPECT_EQ(normal->file, "Textures/rope_n.png");
    EXPECT_TRUE(m->HasProperty("_OcclusionMap")) << "a null texture slot is still a slot";
    EXPECT_EQ(m->GetTexture("_OcclusionMap"), nullptr);
    EXPECT_FALSE(m->HasProperty("_Missing"));
    // Reading a slot that does not exist gives a default colour and does not fail.
    EXPECT_EQ(m->GetColor("_Missing"), Color());
    EXPECT_EQ(RopeRed(), m) << "one asset per path";
}

TEST_F(MaterialTest, IntegerSlotsKeywordsAndTheRenderQueueLoadAndCopy) {
    // Covers integers, keywords and the queue in one file. The number 3000 is what the code calls
    // kTransparentQueue, and the other keys are left out to show that they are optional.
    WriteAsset("Resources/Materials/Glass.json", R"({"ints": {"_ZWrite": 0, "_SrcBlend": 5},
        "keywords": ["_ALPHABLEND_ON", "_EMISSION"], "renderQueue": 3000})");
    Material* glass = Resources::Load<Material>("Materials/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->GetInt("_SrcBlend"), 5);
    EXPECT_TRUE(glass->HasProperty("_ZWrite"));
    EXPECT_EQ(glass->GetInt("_Missing"), 0);
    EXPECT_TRUE(glass->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(glass->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(glass->renderQueue, Material::kTransparentQueue);
    EXPECT_EQ(RopeRed()->renderQueue, Material::kGeometryQueue) << "opaque unless data says so";
    EXPECT_TRUE(RopeRed()->shaderKeywords().empty());

    // Every later change goes to this copy. The checks on glass afterwards would fail if the two
    // shared their slots or their keyword set.
    Material* copy = Material::Instantiate(*glass);
    copy->DisableKeyword("_EMISSION");
    // This keyword was never enabled; switching it off must leave the set as it is.
    copy->DisableKeyword("_NEVER_ON");
    copy->SetInt("_ZWrite", 1);
    copy->renderQueue = Material::kAlphaTestQueue;
    EXPECT_EQ(copy->shaderKeywords(), (std::set<std::string, std::less<>>{"_ALPHABLEND_ON"}));
    EXPECT_EQ(copy->GetInt("_SrcBlend"), 5);
    EXPECT_TRUE(glass->IsKeywordEnabled("_EMISSION")) << "the asset keeps its own";
    EXPECT_EQ(glass->GetInt("_ZWrite"), 0);
    EXPECT_EQ(glass->renderQueue, Material::kTransparentQueue);

    // Each of the three files has one value of the wrong kind: text for a number, text for a list,
    // and a fraction for an integer. A single bad value rejects the whole material, and the log
    // gives its path inside the JSON.
    WriteAsset("Resources/Materials/Bad Queue.json", R"({"renderQueue": "late"})");
    WriteAsset("Resources/Materials/Bad Keywords.json", R"({"keywords": "_ALPHABLEND_ON"})");
    WriteAsset("Resources/Materials/Bad Int.json", R"({"ints": {"_ZWrite": 0.5}})");
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad Queue"), nullptr);
    EXPECT_TRUE(Logged("/renderQueue"));
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad Keywords"), nullptr);
    EXPECT_TRUE(Logged("/keywords"));
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad Int"), nullptr);
    EXPECT_TRUE(Logged("/ints/_ZWrite"));
}

TEST_F(MaterialTest, PropertyIdsAreStableAndSharedWithAnimatorHashes) {
    EXPECT_EQ(Material::PropertyToID(""), static_cast<int>(2166136261u));  // FNV-1a offset basis
    // One byte means one FNV-1a round: the basis 0x811c9dc5 is XORed with 0x61 and multiplied by
    // the prime 0x01000193, which leaves 0xe40c292c in 32 bits. The cast is needed because ids are
    // signed, so hashes from 0x80000000 up become negative.
    EXPECT_EQ(Material::PropertyToID("a"), static_cast<int>(0xe40c292cu));
    // An id computed by either class can be used with the other, which holds only while both use
    // the same hash.
    EXPECT_EQ(Material::PropertyToID("_BaseColor"), Animator::StringToHash("_BaseColor"));
    EXPECT_NE(Material::PropertyToID("_BaseColor"), Material::PropertyToID("_BumpMap"));
    Material m("Plain");
    m.SetColor(Material::PropertyToID("_Tint"), Color::green);
    EXPECT_EQ(m.GetColor("_Tint"), Color::green) << "ids and names reach the same slot";
    // A hash cannot be turned back into text, so the name must have been remembered when the id
    // was made.
    EXPECT_EQ(Material::PropertyName(Material::PropertyToID("_Tint")), "_Tint");
}

TEST_F(MaterialTest, BadDataFailsWithOneLineNamingTheFile) {
    // Each case pairs bad JSON with a piece of text the log must contain. In order: text that
    // breaks off, a list where an object belongs, a colour with two numbers, a misspelt key, a
    // texture that does not exist, a bare string instead of an asset reference, and text for a
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"colors\": ", "not valid JSON"},
        {R"({"colors": [1, 0, 0]})", "/colors"},
        {R"({"colors": {"_BaseColor": [1, 0]}})", "/colors/_BaseColor"},
        {R"({"colours": {}})", "/colours: unknown key"},
        {R"({"textures": {"_BumpMap": {"asset": "Textures/Nowhere"}}})", "/textures/_BumpMap"},
        {R"({"textures": {"_BumpMap": "RopeNormal"}})", "/textures/_BumpMap"},
        {R"({"floats": {"_Smoothness": "high"}})", "/floats/_Smoothness"},
    };
    int n = 0;
    for (auto [data, where] : cases) {
        SCOPED_TRACE(data);
        // A fresh path for each case keeps one load from being answered by the result of an
        // earlier one.
        const std::string path = "Materials/Bad" + std::to_string(n++);
        WriteAsset("Resources/" + path + ".json", data);
        // The count below must cover this load alone, so lines from earlier cases are dropped
        // first.
        LogCapture::Clear();
        EXPECT_EQ(Resources::Load<Material>(path), nullptr);
        EXPECT_EQ(LoggedCount("Assets/Resources/" + path + ".json"), 1);
        EXPECT_TRUE(Logged(where));
    }
    // An asset with no file at all is held to the same rule: a null result and a single line.
    LogCapture::Clear();
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/None"), nullptr);
    EXPECT_EQ(LoggedCount("Audio/None"), 1);
}

TEST_F(MaterialTest, OtherAssetKindsLoadFromData) {
    WriteAsset("Resources/Textures/Pins.json", R"({"width": 256, "height": 128})");
    // The rect reads x, y, width, height in pixels. At 32 pixels per unit, its 32 by 64 pixels
    // become a size of 1 by 2 units.
    WriteAsset(
        "Resources/Sprites/Pin.json",
        R"({"texture": {"asset": "Textures/Pins"}, "rect": [64, 0, 32, 64], "pixelsPerUnit": 32})");
    WriteAsset("Resources/Sprites/Whole.json", R"({"texture": {"asset": "Textures/Pins"}})");
    WriteAsset("Resources/Audio/pop.json", R"({"length": 0.4, "file": "Audio/pop.wav"})");
    // A length below zero parses as a number but is still refused as a value.
    WriteAsset("Resources/Audio/bad.json", R"({"length": -1})");
    Sprite* pin = Resources::Load<Sprite>("Sprites/Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->texture->width, 256);
    EXPECT_FLOAT_EQ(pin->rect.x, 64);
    EXPECT_EQ(pin->size(), Vector2(1, 2));
    Sprite* whole = Resources::Load<Sprite>("Sprites/Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(whole->rect.width, 256) << "no rect: the whole texture";
    AudioClip* pop = Resources::Load<AudioClip>("Audio/pop");
    ASSERT_NE(pop, nullptr);
    // The JSON gives no name, so the clip takes it from the file name without the ending.
    EXPECT_EQ(pop->name, "pop");
    EXPECT_FLOAT_EQ(pop->length, 0.4f);
    EXPECT_EQ(pop->file, "Audio/pop.wav");
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/bad"), nullptr);
    EXPECT_TRUE(Logged("Assets/Resources/Audio/bad.json: /length"));
}

// Adds nothing to the fixture; it gives the renderer tests their own suite name with the rope
// material already written.
class RendererTest : public MaterialTest {};

TEST_F(RendererTest, OwnMaterialCopyLeavesTheSharedOneUntouched) {
    Material* shared = RopeRed();
    GameObject* a = GameObject::Create("RopeA");
    GameObject* b = GameObject::Create("RopeB");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    // Both renderers hold the same asset, so a change that leaked from one copy would show on the
    // other.
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);

    // The first call copies the shared material and puts the copy in the renderer's slot; later
    // calls return that copy.
    Material* own = ra->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "made once, on first access";
    EXPECT_EQ(ra->sharedMaterial(), own) << "the copy takes the renderer's slot";
    EXPECT_EQ(own->name, "Rope Red (Instance)");
    // The copy duplicates the slots, not the texture objects they point to. That is why clearing
    // the slot on the copy below leaves the asset's slot filled.
    EXPECT_EQ(own->GetTexture("_BumpMap"), shared->GetTexture("_BumpMap")) << "textures are shared";

    own->setColor(Color::blue);
    own->SetTexture("_BumpMap", nullptr);
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_NE(shared->GetTexture("_BumpMap"), nullptr);
    // B has not asked for a material of its own yet, so its slot still holds the asset. The call
    // on the next line is what makes B's copy.
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_EQ(rb->material()->color(), Color(1, 0, 0, 1)) << "B's own copy starts from the asset";

    Material other("Other");
    ra->setSharedMaterial(&other);
    EXPECT_NE(ra->material(), own) << "a newly assigned shared material gets a new copy";
    EXPECT_EQ(other.name, "Other");
    // With nothing in the slot there is nothing to copy, so the result is null.
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<SpriteRenderer>()->material(), nullptr);
}

TEST_F(RendererTest, MaterialCopiesAreFreedWithTheirRenderer) {
    Material* shared = RopeRed();
    // Taken after the rope asset is loaded, so the asset is part of the baseline. The count at the
    // end matches only if every object and copy made in between is gone.
    const std::size_t before = Object::liveCount();
    GameObject* a = GameObject::Create("Rope");
    auto* rope = a->AddComponent<MeshRenderer>();
    rope->setSharedMaterial(shared);
    // A Ref turns false once its object is destroyed, which lets the test watch a copy's lifetime
    // without keeping it alive.
    Ref<Material> first = rope->material();
    Ref<Material> given = Material::Instantiate(*shared);  // as a rope view gives its pins one
    GameObject* b = GameObject::Create("Pin");
    // The first renderer that receives the copy becomes its owner and frees it; a later one given
    // the same copy only borrows it.
    b->AddComponent<MeshRenderer>()->setMaterial(given.get());
    GameObject* c = GameObject::Create("Borrower");
    c->AddComponent<MeshRenderer>()->setMaterial(given.get());  // borrows it: the pin frees it

    // A copy that no slot holds any more goes after the frame that dropped it.
    rope->setSharedMaterial(shared);
    // Assigning the shared material took the first copy out of the slot, so this call makes a
    // second one. The first has no holder left but lives until the frame is over.
    Ref<Material> second = rope->material();
    EXPECT_TRUE(first) << "pointers of this frame stay good";
    Step();
    rope->material();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    Destroy(a);
    Destroy(b);
    // Destroy takes effect at the end of the frame, so the results can be checked only after this
    // step.
    Step();
    EXPECT_FALSE(second);
    // Freed along with the pin, even though the borrower is still alive and was given the same
    // material.
    EXPECT_FALSE(given);
    // The borrower goes last, when its material no longer exists, and must not try to free it a
    // second time.
    Destroy(c);
    Step();
    EXPECT_TRUE(shared->IsAlive()) << "the asset itself stays";
    EXPECT_EQ(Object::liveCount(), before);
}

TEST_F(RendererTest, SceneDataPlacesAndConfiguresPresentationComponents) {
    WriteAsset("Resources/Textures/Pins.json", R"({"width": 64, "height": 64})");
    WriteAsset("Resources/Sprites/Pin.json", R"({"texture": {"asset": "Textures/Pins"}})");
    WriteAsset("Resources/Audio/pop.json", R"({"length": 0.25})");
    // The build list names the scenes in order. With one entry, LoadFirstScene can only load Main.
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    // The data sets fields by name on each component. Colours may be a list of numbers or a hex
    // text, and assets are given by reference, so the files above must exist before the scene
    // loads.
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Rope", "components": [
            {"type": "MeshFilter", "mesh": {"type": "Disc", "size": [1, 0.1, 1]}},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Rope Red"}], "sortingOrder": 3},
            {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]], "startWidth": 0.2, "useWorldSpace": false}]},
        {"name": "Pin", "components": [
            {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/Pin"}, "color": [1, 1, 1, 0.5], "flipX": true},
            {"type": "TextMesh", "text": "12", "fontSize": 40, "anchor": "MiddleCenter"},
            {"type": "ParticleSystem", "duration": 1, "loop": false, "startColor": "#FF0000"},
            {"type": "AudioSource", "clip": {"asset": "Audio/pop"}, "playOnAwake": false, "pitch": 2},
            {"type": "Animator", "states": [{"name": "Idle", "loop": true}], "defaultState": "Idle"}]}]})");
    // The engine starts afresh after the files are written, so that it picks up build.json.
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    GameObject* rope = FindGameObject("Rope");
    GameObject* pin = FindGameObject("Pin");
    ASSERT_TRUE(rope && pin);

    auto* mesh = rope->GetComponent<MeshRenderer>();
    // Comparing pointers shows that the reference in the scene resolves to the same object as a
    // load by path.
    EXPECT_EQ(mesh->sharedMaterial(), RopeRed());
    EXPECT_EQ(mesh->sortingOrder, 3);
    ASSERT_NE(mesh->mesh(), nullptr);
    // The mesh type Disc in the data becomes a cylinder primitive, flattened by its size of 0.1 in
    // y.
    EXPECT_EQ(mesh->mesh()->primitive().type, PrimitiveType::Cylinder);
    EXPECT_EQ(mesh->mesh()->primitive().size, Vector3(1, 0.1f, 1));
    auto* line = rope->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FALSE(line->useWorldSpace);
    // Asking for the base type finds both the MeshRenderer and the LineRenderer on the rope.
    EXPECT_EQ(rope->GetComponents<Renderer>().size(), 2u);

    auto* sprite = pin->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite->texture->width, 64);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_EQ(pin->GetComponent<TextMesh>()->anchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(pin->GetComponent<ParticleSystem>()->startColor, Color(1, 0, 0, 1));
    EXPECT_TRUE(pin->GetComponent<ParticleSystem>()->isPlaying()) << "plays on awake by default";
    EXPECT_FALSE(pin->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(pin->GetComponent<AudioSource>()->clip->length, 0.25f);
    EXPECT_EQ(pin->GetComponent<Animator>()->GetCurrentStateName(), "Idle");

    // A copy shares the asset, and its own material copy is separate from the original's.
    mesh->material()->setColor(Color::green);
    // The rope's slot already holds its own green copy, and the clone starts out pointing to that
    // same material. Its first material() call makes another copy, so the blue set below does not
    // reach the original.
    GameObject* copy = Instantiate(rope);
    auto* copyMesh = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copyMesh->sharedMaterial(), mesh->sharedMaterial());
    copyMesh->material()->setColor(Color::blue);
    EXPECT_EQ(mesh->material()->color(), Color::green);
}

TEST_F(RendererTest, LineRendererPositionsByIndex) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    // The count has to be set before positions are written. New points start at zero, and the
    // valid indices are now 0 to 2.
    line->setPositionCount(3);
    line->SetPosition(2, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(0), Vector3::zero);
    // Index 3 is the first one past the end. It is reported in the log and does not make the line
    // longer.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_TRUE(Logged("index 3 is out of range"));
    line->setPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
}

}  // namespace

namespace {

// Takes the fixture unchanged and groups the tests on when a material counts as transparent.
class ShaderModeTest : public MaterialTest {};

TEST_F(ShaderModeTest, SeeThroughAndBackOnARenderersOwnCopy) {
    auto* go = GameObject::Create("Wall");
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterial(RopeRed());
    Material* m = r->material();
    Shader* standard = m->shader();
    ASSERT_EQ(standard, Shader::Find("Standard"));
    EXPECT_FALSE(m->transparent());

    Shader* clear = Shader::Find("Transparent");
    ASSERT_NE(clear, nullptr);
    // Changing the shader also moves the render queue to the one that suits it, here from geometry
    // to transparent. Setting the old shader back reverses this, so callers need not restore the
    // queue by hand.
    m->setShader(clear);
    m->setColor(Color(1, 0, 0, 0.3f));
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->renderQueue, Material::kTransparentQueue);
    // The asset the copy came from stays as it was.
    EXPECT_FALSE(RopeRed()->transparent());
    // Only the renderer's copy was recoloured, so the asset must still have its full alpha.
    EXPECT_EQ(RopeRed()->color(), Color(1, 0, 0, 1));

    m->setShader(standard);
    m->setColor(Color(1, 0, 0, 1));
    EXPECT_FALSE(m->transparent());
    EXPECT_EQ(m->renderQueue, Material::kGeometryQueue);
    EXPECT_EQ(Shader::Find("No Such Shader"), nullptr);
    // Null is accepted and means the standard shader, so a material is not left without one.
    m->setShader(nullptr);
    EXPECT_EQ(m->shader(), standard);
}

TEST_F(ShaderModeTest, FadeModePropertiesAlsoDrawSeeThrough) {
    Material* m = Material::Instantiate(*RopeRed());
    // Only the queue changes and the shader stays Standard. This shows that transparent() goes by
    // the queue as well and not by the shader alone.
    m->renderQueue = Material::kTransparentQueue;
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->shader(), Shader::standard());
}

TEST_F(ShaderModeTest, DataNamesShadersByName) {
    WriteAsset("Resources/Materials/Glass.json", R"({"shader": "Transparent"})");
    // A queue given in the data wins over the one the shader would bring, so 3100 stays even with
    // Standard.
    WriteAsset("Resources/Materials/Late.json", R"({"shader": "Standard", "renderQueue": 3100})");
    // An unknown shader name fails the whole load; it does not fall back to Standard.
    WriteAsset("Resources/Materials/Bad.json", R"({"shader": "Glow"})");
    Material* glass = Resources::Load<Material>("Materials/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->transparent());
    // Copying keeps the shader as well as the slots.
    EXPECT_EQ(Material::Instantiate(*glass)->shader(), Shader::Find("Transparent"));
    EXPECT_EQ(Resources::Load<Material>("Materials/Late")->renderQueue, 3100);
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr);
    EXPECT_TRUE(Logged("unknown shader 'Glow'"));
}

class SpriteBoundsTest : public MaterialTest {};

TEST_F(SpriteBoundsTest, BoxAroundTheDrawnSpriteInTheWorld) {
    // The sprite below has no rect and no pixelsPerUnit. It therefore covers the full 200 by 100
    // pixels at the default of 100 per unit, which makes 2 by 1 units before scaling.
    WriteAsset("Resources/Textures/Ring.json", R"({"width": 200, "height": 100})");
    WriteAsset("Resources/Sprites/Ring.json", R"({"texture": {"asset": "Textures/Ring"}})");
    auto* go = GameObject::Create("Ring");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    // Without a sprite the box has no size, and the call is still allowed.
    EXPECT_EQ(sprite->bounds().size(), Vector3::zero);
    sprite->sprite = Resources::Load<Sprite>("Sprites/Ring");
    go->transform()->SetPosition({3, 4, 5});
    // Scaling turns 2 by 1 units into 2 * 2 = 4 by 1 * 3 = 3. The depth stays 0 because a sprite
    // is flat.
    go->transform()->localScale = {2, 3, 1};
    Bounds b = sprite->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.center, {3, 4, 5}));
    EXPECT_TRUE(Vector3::Approximately(b.size(), {4, 3, 0}));
    // A quarter turn about z swaps the sides.
    go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    b = sprite->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.size(), {3, 4, 0}, 1e-4f));
}

}  // namespace
