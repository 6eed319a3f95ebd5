// See-through obstacles: a wall on the camera's ray turns see-through while the ray passes and
// gets its own shader and colour back about 0.5 s after; a second fade keeps the first values.
#include <gtest/gtest.h>

#include "Components/Helper/AutoTransparent.h"
#include "Components/Helper/ClearSight.h"
#include "platform/Physics/Collider.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Shader.h"
#include "support/EngineTest.h"

namespace {

// Puts a wall with its own shader and colour in front of a camera that carries ClearSight, runs
// frames and reads the look back from the wall renderer's material. No test adds AutoTransparent
// by hand: it appears on the wall once frames have run with the ray on it, and it later restores
// the old look. The tests end the effect by moving the camera or switching its object off.
class SeeThroughTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wall = GameObject::Create("Wall");
        wall->transform()->localPosition = {0, 0, 3};
        wall->AddComponent<MeshFilter>();
        renderer = wall->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(&wallAsset);
        // Shader and colour go on the renderer's own copy, so wallAsset keeps its initial state
        // and the last test can compare against it.
        Material* own = renderer->material();
        own->setShader(Shader::Find("Unlit"));
        own->setColor({0.2f, 0.4f, 0.6f, 1});
        wall->AddComponent<BoxCollider>();
        sight = GameObject::Create("Camera")->AddComponent<ClearSight>();
        sight->transparentShader = Shader::Find("Transparent");
    }
    Material* material() { return renderer->material(); }
    Material wallAsset{"Wall"};
    Material otherAsset{"Shared"};
    GameObject* wall = nullptr;
    MeshRenderer* renderer = nullptr;
    ClearSight* sight = nullptr;
};

TEST_F(SeeThroughTest, AWallOnTheRayStaysSeeThroughAndComesBackHalfASecondAfter) {
    Step(4, 0.0625f);
    ASSERT_NE(wall->GetComponent<AutoTransparent>(), nullptr);
    EXPECT_TRUE(material()->transparent());
    EXPECT_FLOAT_EQ(material()->color().a, 0.3f) << "reset every frame the ray passes";
    sight->transform()->localPosition = {5, 0, 0};  // the ray leaves the wall
    // Frames of 1/16 s: seven leave the fade just short of half a second, and two more make 0.5625
    // s, just past it.
    Step(7, 0.0625f);                               // 0.4375 s
    EXPECT_TRUE(material()->transparent());
    EXPECT_GT(material()->color().a, 0.8f);
    Step(2, 0.0625f);
    EXPECT_EQ(material()->shader(), Shader::Find("Unlit"));
    EXPECT_EQ(material()->color(), Color(0.2f, 0.4f, 0.6f, 1));
    // The component stays on the wall after the fade, only disabled.
    EXPECT_FALSE(wall->GetComponent<AutoTransparent>()->enabled());
}

TEST_F(SeeThroughTest, ARendererMadeSeeThroughTwiceKeepsWhatItHadBeforeTheFirstTime) {
    Step(1);
    AutoTransparent* fade = wall->GetComponent<AutoTransparent>();
    ASSERT_NE(fade, nullptr);
    // Called while the first fade is running: saving the current look again here would bring back
    // the see-through shader and its lowered alpha instead of Unlit and 1.
    fade->BeTransparent(Shader::Find("Standard (Transparent)"));
    // With the camera's object off nothing renews the fade, so it can run out.
    sight->gameObject()->SetActive(false);
    Step(10);
    EXPECT_EQ(material()->shader(), Shader::Find("Unlit"));
    EXPECT_FLOAT_EQ(material()->color().a, 1);
}

TEST_F(SeeThroughTest, OnlyTheRenderersOwnCopyChanges) {
    GameObject* other = GameObject::Create("Other wall");
    other->AddComponent<MeshFilter>();
    MeshRenderer* otherRenderer = other->AddComponent<MeshRenderer>();
    otherRenderer->setSharedMaterial(&otherAsset);
    other->AddComponent<BoxCollider>();
    // On the same line as the fixture's wall, but nearer to the camera.
    other->transform()->localPosition = {0, 0, 1};
    Step(2);
    EXPECT_FALSE(otherAsset.transparent()) << "the asset stays as it was";
    EXPECT_FALSE(wallAsset.transparent());
    EXPECT_TRUE(otherRenderer->material()->transparent());
}

}  // namespace
