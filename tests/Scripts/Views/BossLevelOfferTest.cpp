// The boss offer: its decline button held back for 2 s at every showing, the closing clip whose
// end hides the panel, and accepting it after a won challenge.
#include <gtest/gtest.h>

#include "Controller/GameController.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Scripts/Controller/LevelScenario.h"
#include "Views/BossLevelOffer.h"
#include "Views/LevelView.h"
#include "platform/Platform.h"
#include "platform/Presentation/Animation.h"
#include "support/EngineTest.h"

namespace {

class BossLevelOfferTest : public EngineTest {};

TEST_F(BossLevelOfferTest, TheDeclineIsHeldBackAtEveryShowingAndClosingEndsWithTheClip) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(5, 0.02f);
    GameObject* panel = Controller::self->uiController->bossLevelOffer.get();
    auto* offer = panel->GetComponent<BossLevelOffer>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->anim);
    const float closing = offer->anim->GetClipLength("CloseUI");
    ASSERT_GT(closing, 0);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        panel->SetActive(true);
        EXPECT_FALSE(offer->noThanks->activeSelf());
        Step(15);  // 1.875 s
        EXPECT_FALSE(offer->noThanks->activeSelf());
        Step(1);
        EXPECT_TRUE(offer->noThanks->activeSelf());
        offer->Close();
        EXPECT_TRUE(offer->anim->IsPlaying("CloseUI"));
        EXPECT_TRUE(panel->activeSelf()) << "the clip plays first";
        Step(static_cast<int>(closing / 0.125f) + 1);
        EXPECT_FALSE(panel->activeSelf()) << "its end calls OnClose";
    }
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The level tests' tiny build with a real offer on the panel the game controller shows.
class BossOfferAfterChallengeTest : public LevelScenario {
protected:
    void SetUp() override {
        LevelScenario::SetUp();
        nlohmann::json scene = MainSceneData();
        for (auto& object : scene["objects"])
            if (object["name"] == "BossOffer")
                object["components"] = nlohmann::json::parse(R"([{"type": "BossLevelOffer"}])");
        WriteAsset("Scenes/Main.json", scene.dump());
        Restart();
    }
};

TEST_F(BossOfferAfterChallengeTest, PlayLeavesTheWonChallengeAndItsStoredResultAlone) {
    LevelController::isChallengeLevel = true;
    LevelController::challengeLevelIndex = 0;
    LevelController::challengeBossLevelCoinGetAmount = 75;
    LoadMainAndLevel();
    ASSERT_EQ(LoadedLevel(), "Level Challenge 0");
    levelController().movesLeft = 4;
    Controller::self->gameController->DoGameOver(true, false);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo0"), 4);
    GameObject* panel = Controller::self->uiController->bossLevelOffer.get();
    ASSERT_TRUE(panel->activeSelf()) << "a challenge won at \"Level\" 0 brings the offer";

    panel->GetComponent<BossLevelOffer>()->Play();
    EXPECT_TRUE(LevelController::isBossLevel);
    EXPECT_FALSE(LevelController::isChallengeLevel);
    EXPECT_EQ(LevelController::challengeBossLevelCoinGetAmount, 200);
    Step(12);  // the fade, then the reload
    ASSERT_EQ(LoadedLevel(), "Level Boss 0");
    levelController().movesLeft = 9;
    Controller::self->gameController->DoGameOver(true, false);
    EXPECT_EQ(levelController().currentCoinGet, 200);
    EXPECT_EQ(PlayerPrefs::GetInt("challengeResultInfo0"), 4) << "the challenge's result stays";
    EXPECT_EQ(PlayerPrefs::GetInt("challengeInfo0"), 1);

    // Leaving the boss level by a way that clears only the boss flag plays a normal level, not
    // the challenge again.
    LevelController::isBossLevel = false;
    SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(LoadedLevel(), "Level 0");
}

}  // namespace
