// A temporary build with a tiny main scene (hub and controllers wired by id) and small level
// scenes, each a LevelView root named "Root <scene>" with two ropes and a post. Three boss and
// three challenge scenes ship, while maxBossLevel is 1.
#pragma once

#include <string>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/HubScene.h"

class LevelScenario : public EngineTest {
protected:
    static inline const std::vector<std::string> kLevels = {
        "Level 0",           "Level 1",           "Level 10",         "Level 11",
        "Level 12",          "Level Boss 0",      "Level Boss 1",     "Level Boss 2",
        "Level Challenge 0", "Level Challenge 1", "Level Challenge 2"};

    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        std::string build = R"({"scenes": ["Assets/Scenes/Main.json")";
        for (const auto& level : kLevels) {
            build += ", \"Assets/Scenes/" + level + ".json\"";
            WriteAsset("Scenes/" + level + ".json", LevelScene(level));
        }
        WriteAsset("build.json", build + "]}");
        WriteAsset("Scenes/Main.json", MainScene());
        Restart();
    }

    static std::string MainScene() { return MainSceneData().dump(); }

    // maxLevel 2 and maxBossLevel 1, matching the scenes above.
    static nlohmann::json MainSceneData() {
        nlohmann::json objects = test_support::HubObjects(2, 1);
        for (const auto& e : nlohmann::json::parse(R"([
            {"name": "Navigation", "components": [{"type": "Navigation"}]},
            {"name": "Menu", "components": [{"type": "UIMenu", "bossMoves": "menuMoves"}],
             "children": [{"name": "Moves", "id": "menuMoves", "components": [{"type": "Text"}]}]},
            {"name": "UI", "id": "ui", "components": [{"type": "UIController",
                "bossLevelOffer": "offer", "challengeUI": "challenges"}]},
            {"name": "BossOffer", "id": "offer", "active": false},
            {"name": "Challenges", "id": "challenges", "active": false, "components": [
                {"type": "ChallengeUIView", "challengeItemViews": ["card0", "card1"]}],
             "children": [
                {"name": "Card0", "id": "card0", "components": [{"type": "ChallengeItemView", "index": 0}]},
                {"name": "Card1", "id": "card1", "components": [{"type": "ChallengeItemView", "index": 1}]}]},
            {"name": "Ropes", "components": [{"type": "RopeController",
                "d_4_6_PointViews": ["s46"], "d_6_7_PointViews": ["s67a", "s67b"],
                "d_6_8_PointViews": ["s68"]}]},
            {"name": "Set 4_6", "children": [{"name": "Slot", "id": "s46", "components": [{"type": "CirclePointView"}]}]},
            {"name": "Set 6_7", "children": [
                {"name": "SlotA", "id": "s67a", "components": [{"type": "CirclePointView"}]},
                {"name": "SlotB", "id": "s67b", "components": [{"type": "CirclePointView"}]}]},
            {"name": "Set 6_8", "children": [{"name": "Slot", "id": "s68", "components": [{"type": "CirclePointView"}]}]}
        ])"))
            objects.push_back(e);
        return nlohmann::json{{"objects", objects}};
    }

    static std::string LevelScene(const std::string& name) {
        return R"({"objects": [{"name": "Root )" + name + R"(", "components": [
                {"type": "LevelView", "circleDimension": "D6_7", "moves": 12, "time": 90}],
             "children": [
                {"name": "Rope A", "components": [{"type": "RopeView"}]},
                {"name": "Rope B", "components": [{"type": "RopeView"}]},
                {"name": "Post", "components": [{"type": "StaticColliderView"}]}]}]})";
    }

    // Loads the main scene; its Starts (and so the level choice) run in the next frame.
    void LoadMain() { ASSERT_TRUE(Engine::LoadFirstScene()); }
    // Loads the main scene and runs the frames that bring the level in and start its root.
    void LoadMainAndLevel() {
        LoadMain();
        Step(2);
    }

    static LevelController& levelController() { return *Controller::self->levelController; }
    // The level scene that is loaded besides the main scene, or "" when none.
    static std::string LoadedLevel() {
        std::string found;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            Scene s = SceneManager::GetSceneAt(i);
            if (s.name() != "Main") found += (found.empty() ? "" : "+") + s.name();
        }
        return found;
    }
};
