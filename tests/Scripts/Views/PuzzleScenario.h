// A temporary build for the puzzle: a main scene with the hub, the controllers, a touch camera
// looking straight down, a ground box and one slot set of sphere slots, and a level scene whose
// root holds a rope solver and ropes with two pins each; pins are dragged by scripted pointer
// input in screen pixels.
//
// Layers: 8 pins, 9 ground, 10 slots (masks 256, 512, 1024).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/RopeController.h"
#include "Views/CirclePointView.h"
#include "Views/LevelView.h"
#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Runtime/Engine.h"
#include "support/EngineTest.h"
#include "support/HubScene.h"

namespace puzzletest {

using nlohmann::json;

constexpr float kFrame = 0.02f;  // one fixed step per frame
// Each mask is one bit at its layer number. The player controller in MainScene repeats the same
// values as plain decimals inside the JSON, so a changed layer has to be changed there and in the
// layer entries of the scene objects as well.
constexpr int kPinMask = 1 << 8;
constexpr int kGroundMask = 1 << 9;
constexpr int kSlotMask = 1 << 10;

// Scene files hold vectors as three-element arrays in the order x, y, z.
inline json Vec(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

// One rope with its two pins. The name becomes the id of the rope and the stem of the other ids,
// so it must be unique within a level; a slash in it would clash with the child paths.
struct RopeSpec {
    std::string name;  // objects: "<name>", "<name> A", "<name> B", "<name>/Kit"
    Vector3 a, b;      // the pins (each stands on a slot); the rope runs straight between them
    float checkRadius = 0.22f;
    // Applies to pin A; pin B is always written as not disabled.
    bool disabledA = false;
    bool withKey = false;  // a key riding the rope and its lock ("<name> Key", "<name> Lock")
    Vector3 lockAt{0, 0, 6};
};

// The default dimension goes with the slots passed to Play, which MainScene puts in the
// d_4_6_PointViews list. The other two lists hold a single slot each.
struct LevelSpec {
    std::vector<RopeSpec> ropes;
    std::vector<Vector3> posts;
    int moves = 0;
    std::string dimension = "D4_6";
};

// A test describes slots and ropes, calls Play, and then drags pins and reads the scene through
// the helpers. Those helpers follow the hub, the rope controller and the touch camera without
// checking them, so they need a successful Play first. Extra files and the pre-load step have to
// be set before that call.
class PuzzleScenario : public EngineTest {
protected:
    // Writes the build, the main scene with these slots and the level (as "Level 0" and
    // "Level Challenge 0"), restarts the application and brings the level in with its ropes
    // started. `main` may add entries to the main scene.
    void Play(const std::vector<Vector3>& slots, const LevelSpec& level,
              const json& extraMain = json::object()) {
        // The temporary asset folder has to be in force before the first file is written.
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json",
            "Assets/Scenes/Level 0.json", "Assets/Scenes/Level Challenge 0.json"]})");
        WriteAsset("Scenes/Main.json", MainScene(slots, extraMain).dump());
        // Both level files get the same text, so a test can run one layout as a normal level or as
        // a challenge.
        const std::string levelText = LevelScene(level).dump();
        WriteAsset("Scenes/Level 0.json", levelText);
        WriteAsset("Scenes/Level Challenge 0.json", levelText);
        // Written after the standard files, so an entry with the same path replaces one of them.
        for (const auto& [path, text] : extraAssets_) WriteAsset(path, text);
        // The restart makes the application read the new build and clears statics. Whatever
        // beforeLoad_ sets therefore has to come after it, and before the first scene is loaded.
        Restart();
        if (beforeLoad_) beforeLoad_();
        // A failed assertion leaves Play but not the calling test, and OnPlayed is then not run.
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(6, kFrame);  // level load, root start, one physics step, the ropes' start
        OnPlayed();
    }
    // Runs once the level is in (statics were reset by the restart, so listen from here).
    virtual void OnPlayed() {}

    // In these nested braces a list made up wholly of pairs that start with a string becomes a
    // JSON object, and other lists become arrays. An extra or missing brace level silently changes
    // the shape, which is why component lists open with three braces.
    static json Slot(int i, Vector3 at) {
        // The id is the base of the child references: slot 0 has the id "slot0", and
        // "slot0/Selected" names its first child. The three children start inactive, so a marker
        // that Find returns was switched on by the game.
        const std::string id = "slot" + std::to_string(i);
        return {{"name", "Slot " + std::to_string(i)},
                {"id", id},
                {"layer", 10},
                {"position", Vec(at)},
                {"components",
                 {{{"type", "SphereCollider"}, {"radius", 0.45}, {"isTrigger", true}},
                  {{"type", "CirclePointView"},
                   {"selected", id + "/Selected"},
                   {"lastSelected", id + "/LastSelected"},
                   {"effect", id + "/Effect"}}}},
                {"children",
                 {{{"name", "Selected"}, {"active", false}},
                  {{"name", "LastSelected"}, {"active", false}},
                  {{"name", "Effect"}, {"active", false}}}}};
    }

    // The extra argument must be a JSON object. Its "ropeController" entries are merged into the
    // rope controller and its "objects" are added to the scene; both may be left out.
    static json MainScene(const std::vector<Vector3>& slots, const json& extra) {
        // The slot objects and their ids are filled in the same order, so the position in the
        // vector given to Play is also the position in the controller's list and the index for
        // SlotAt.
        json set = json::array(), setIds = json::array();
        for (size_t i = 0; i < slots.size(); ++i) {
            set.push_back(Slot(static_cast<int>(i), slots[i]));
            setIds.push_back("slot" + std::to_string(i));
        }
        json ropes = {{"type", "RopeController"},
                      {"d_4_6_PointViews", setIds},
                      {"d_6_7_PointViews", {"s67"}},
                      {"d_6_8_PointViews", {"s68"}}};
        // The merge works key by key at the top level: a key given by the test replaces the whole
        // value, so a new slot list is not joined to the old one.
        ropes.update(extra.value("ropeController", json::object()));
        // The three decimals are the pin, ground and slot masks. The camera controller names the
        // touch camera by its id, not by its object name.
        json objects =
            test_support::HubObjects(1, 1,
                                     {{"type", "PlayerController"},
                                      {"pinMask", 256},
                                      {"groundMask", 512},
                                      {"circleMask", 1024}},
                                     {{"type", "CameraController"}, {"touchCamera", "touch"}});
        // The camera stands 20 up, turned 90 degrees about x to look down. Its orthographic size
        // of 8 shows z from -8 to 8, so the spare slots at -7 and 7 are in view. The ground box is
        // 1 high and centred at -0.5, which puts its top at y = 0.
        for (const json& e : json::parse(R"([
            {"name": "Touch Camera", "id": "touch", "position": [0, 20, 0], "rotation": [90, 0, 0],
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8,
                             "nearClipPlane": 1}]},
            {"name": "Ground", "layer": 9, "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Sounds", "components": [{"type": "SoundManager"}]},
            {"name": "Navigation", "components": [{"type": "Navigation"}]},
            {"name": "Menu", "components": [{"type": "UIMenu"}]},
            {"name": "UI", "id": "ui", "components": [{"type": "UIController",
                "bossLevelOffer": "offer", "shop": "shop", "challengeUI": "challenges"}]},
            {"name": "BossOffer", "id": "offer", "active": false},
            {"name": "Shop", "id": "shop", "active": false},
            {"name": "Challenges", "id": "challenges", "active": false, "components": [
                {"type": "ChallengeUIView", "challengeItemViews": ["card0"]}],
             "children": [{"name": "Card0", "id": "card0",
                           "components": [{"type": "ChallengeItemView", "index": 0}]}]},
            {"name": "Set 6_7", "children": [{"name": "Slot67", "id": "s67",
                "position": [0, 0, -7], "components": [{"type": "CirclePointView"}]}]},
            {"name": "Set 6_8", "children": [{"name": "Slot68", "id": "s68",
                "position": [0, 0, 7], "components": [{"type": "CirclePointView"}]}]}
        ])"))
            objects.push_back(e);
        // The controller refers to slots that are added after it, which works because the
        // references are ids and not positions in the list.
        objects.push_back({{"name", "Ropes"}, {"components", {ropes}}});
        objects.push_back({{"name", "Set 4_6"}, {"children", set}});
        for (const json& e : extra.value("objects", json::array())) objects.push_back(e);
        return {{"objects", objects}};
    }

    // The id serves as the object name too, so PinOf and DragPin find a pin by the same string
    // that the rope refers to. The flag is passed on to the view alone; the "Disabled" child is
    // written inactive either way, so its later state is the game's doing.
    static json Pin(const std::string& id, const std::string& rope, Vector3 at, bool disabled) {
        return {{"name", id},
                {"id", id},
                {"layer", 8},
                {"position", Vec(at)},
                {"components",
                 {{{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                  {{"type", "PinView"},
                   {"ropeView", rope},
                   {"circleMask", kSlotMask},
                   {"isDisabled", disabled},
                   {"disabled", id + "/Disabled"}}}},
                {"children",
                 {{{"name", "Item"},
                   {"components",
                    {{{"type", "MeshFilter"}, {"mesh", {{"type", "Cylinder"}}}},
                     {{"type", "MeshRenderer"}},
                     {{"type", "PinItem"},
                      {"selected", id + "/Item/Selected"},
                      {"meshRenderer", id + "/Item"}}}},
                   {"children", {{{"name", "Selected"}, {"active", false}}}}},
                  {{"name", "Disabled"}, {"active", false}}}}};
    }

    // Pins, keys, locks, ropes and posts all become children of the one root. Pins are thus
    // siblings of their rope and not under it, and the two find each other by id.
    static json LevelScene(const LevelSpec& level) {
        json children = json::array();
        for (const RopeSpec& r : level.ropes) {
            const std::string pa = r.name + " A", pb = r.name + " B";
            children.push_back(Pin(pa, r.name, r.a, r.disabledA));
            children.push_back(Pin(pb, r.name, r.b, false));
            // Takes just x and z from the pins and lays the path at y = 0.02. With a particle
            // radius of 0.02 the rope then touches the ground at y = 0. Pins at (-2, 0, 1) and (2,
            // 0, 1) give a path from (-2, 0.02, 1) to (2, 0.02, 1).
            const json path = {Vec({r.a.x, 0.02f, r.a.z}), Vec({r.b.x, 0.02f, r.b.z})};
            // Kept in a variable because the key reference is added just for ropes that have one.
            // The rope and cursor references name the same child, which holds both components.
            json view = {{"type", "RopeView"},
                         {"pinViews", {pa, pb}},
                         {"rope", r.name + "/Kit"},
                         {"cursor", r.name + "/Kit"},
                         {"checkRadius", r.checkRadius}};
            if (r.withKey) {
                // This has to happen before the view is copied into the rope object below; a later
                // change would not reach the scene.
                view["keyView"] = r.name + " Key";
                // The key has no position of its own, as it rides the rope, and it points to both
                // the rope and the lock.
                children.push_back({{"name", r.name + " Key"},
                                    {"id", r.name + " Key"},
                                    {"components",
                                     {{{"type", "KeyView"},
                                       {"ropeView", r.name},
                                       {"lockView", r.name + " Lock"}}}}});
                // The lock's animator sits on the same object, so its reference is its own id. The
                // "Unlock" state lasts 2 s, that is 100 frames of kFrame.
                children.push_back(
                    {{"name", r.name + " Lock"},
                     {"id", r.name + " Lock"},
                     {"position", Vec(r.lockAt)},
                     {"components",
                      {{{"type", "Animator"},
                        {"states", {{{"name", "Idle"}}, {{"name", "Unlock"}, {"length", 2}}}}},
                       {{"type", "LockView"}, {"anim", r.name + " Lock"}}}}});
            }
            // The two attachments tie the group "start" to pin A and "end" to pin B. This matches
            // the path, which runs from a to b; swapping one of the two would pull the rope ends
            // to the wrong pins.
            children.push_back({{"name", r.name},
                                {"id", r.name},
                                {"components",
                                 {view,
                                  {{"type", "ParticleAttachment"},
                                   {"target", pa},
                                   {"particleGroup", "start"},
                                   {"attachmentType", "Dynamic"}},
                                  {{"type", "ParticleAttachment"},
                                   {"target", pb},
                                   {"particleGroup", "end"},
                                   {"attachmentType", "Dynamic"}}}},
                                {"children",
                                 {{{"name", "Kit"},
                                   {"components",
                                    {{{"type", "Rope"},
                                      {"path", path},
                                      {"spacing", 0.1},
                                      {"particleRadius", 0.02}},
                                     {{"type", "RopeCursor"}},
                                     {{"type", "MeshFilter"}},
                                     {{"type", "MeshRenderer"}}}}}}}});
        }
        // A post has a position and its view, with no collider written here.
        for (size_t i = 0; i < level.posts.size(); ++i)
            children.push_back({{"name", "Post " + std::to_string(i)},
                                {"position", Vec(level.posts[i])},
                                {"components", {{{"type", "StaticColliderView"}}}}});
        // The solver and its updater sit on the root, above all the ropes.
        return {{"objects",
                 {{{"name", "Root"},
                   {"components",
                    {{{"type", "LevelView"},
                      {"circleDimension", level.dimension},
                      {"moves", level.moves}},
                     {{"type", "RopeSolver"}},
                     {{"type", "RopeFixedUpdater"}}}},
                   {"children", children}}}}};
    }

    // --- reading the scene
    static RopeView* Rope(const std::string& name) {
        GameObject* g = FindGameObject(name);
        // Null stands for a missing object as well as for one without the view, so a test should
        // assert on the result before using it.
        return g ? g->GetComponent<RopeView>() : nullptr;
    }
    static PinView* PinOf(const std::string& name) {
        GameObject* g = FindGameObject(name);
        return g ? g->GetComponent<PinView>() : nullptr;
    }
    // An active object by "Name/Child/..." path, or nullptr.
    static GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        // Without a slash the substring runs to the end, so the whole path is the name and the
        // root itself is the answer.
        GameObject* root = FindGameObject(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        // The child search can return an inactive object, hence the check that follows. For "Slot
        // 0/Selected" the result is null as long as that marker is off, so tests can use it as a
        // yes or no.
        Transform* child = root->transform()->Find(path.substr(slash + 1));
        return child && child->gameObject()->activeInHierarchy() ? child->gameObject() : nullptr;
    }
    static CirclePointView* SlotAt(int i) {
        // An index outside the list throws instead of reading past its end.
        return RopeController::instance->circlePointViews.at(static_cast<size_t>(i)).get();
    }
    static LevelController& Level() { return *Controller::self->levelController; }
    static LevelView& Root() { return *Level().currentLevelView; }

    // --- pointer input, in screen pixels through the touch camera
    static Vector2 ScreenOf(Vector3 world) {
        Camera* camera = FindGameObject("Touch Camera")->GetComponent<Camera>();
        // The depth is dropped. As the camera looks straight down without perspective, the height
        // of a world point does not change its pixel: a pin and the ground beneath it map to the
        // same spot.
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Remembers the world point as the start for DragTo, and runs one frame so that the press is
    // handled before any move is queued.
    void Press(Vector3 world) {
        pointer_ = world;
        InputQueue::PointerDown(0, ScreenOf(world));
        Step(1, kFrame);
    }
    // Moves the held pointer in a straight line over `frames` frames.
    void DragTo(Vector3 world, int frames) {
        // The start is copied because pointer_ changes inside the loop; interpolating from the
        // moving value would bend the even steps.
        const Vector3 from = pointer_;
        // Counting from 1 to frames makes the last step land exactly on the target: 4 frames give
        // 0.25, 0.5, 0.75 and 1. With 0 frames nothing moves.
        for (int f = 1; f <= frames; ++f) {
            pointer_ =
                Vector3::Lerp(from, world, static_cast<float>(f) / static_cast<float>(frames));
            InputQueue::PointerMove(ScreenOf(pointer_));
            Step(1, kFrame);
        }
    }
    // Lets go at the last position reached, so a drag has to come first if the pin is to land
    // elsewhere.
    void Release() {
        InputQueue::PointerUp(0, ScreenOf(pointer_));
        Step(1, kFrame);
    }
    // Press on a pin, drag through `via` (holding at each), release, and let the pin settle.
    void DragPin(const std::string& pin, const std::vector<Vector3>& via) {
        // The pin must exist and be found by name, since the result is used unchecked. Its current
        // position is pressed, so repeated drags of one pin work without the caller tracking it.
        Press(FindGameObject(pin)->transform()->position());
        for (Vector3 v : via) {
            // Each leg takes 30 frames, 0.6 s, and the hold after it 50 frames, 1 s. Several
            // points in the list lead the pin around others instead of straight across.
            DragTo(v, 30);
            Step(50, kFrame);  // hold, so the pin catches up with the pointer
        }
        Release();
        // 15 frames are 0.3 s, which leaves 0.1 s to spare after the settle.
        Step(15, kFrame);  // the 0.2 s settle and its callback
    }

    // Files written with the scenes, and a step run after the restart, before the main scene.
    std::vector<std::pair<std::string, std::string>> extraAssets_;
    // May stay empty; Play tests it first, because calling an empty function object throws.
    std::function<void()> beforeLoad_;

private:
    // The held pointer in world space, turned into pixels when an event is queued. Press sets it,
    // so DragTo and Release belong after a Press.
    Vector3 pointer_;
};

}  // namespace puzzletest
