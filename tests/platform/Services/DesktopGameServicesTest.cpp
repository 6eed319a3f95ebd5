// The game-services stand-in: sign-in by setting, what is kept in gameservices.json, and the
// two screens over the game.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Core/Application.h"
#include "platform/Input/Input.h"
#include "platform/Services/DesktopGameServices.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"
#include "support/SdkCalls.h"

namespace {

// Callbacks arrive from the frame loop, at 0.125 s a frame, while scores and progress are kept in
// the file that path() names. Restart() begins a new run that reads this file back but has nobody
// signed in, so a test must sign in again before it reports anything more.
class DesktopGameServicesTest : public EngineTest {
protected:
    static DesktopGameServices& sdk() {
        return dynamic_cast<DesktopGameServices&>(GameServices::Current());
    }
    // Relies on sign-in succeeding when no setting is written. The empty callback is accepted; the
    // outcome is read from IsAuthenticated.
    void SignIn() {
        sdk().Authenticate({});
        Step(4);  // 0.5 s
        ASSERT_TRUE(sdk().IsAuthenticated());
    }
    // A missing path fails the test, and a node without a Text gives "", so the comparison fails
    // instead of a null pointer being followed.
    static std::string TextAt(GameObject* view, const std::string& path) {
        Transform* t = view->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        Text* text = t ? t->GetComponent<Text>() : nullptr;
        return text ? text->text : "";
    }
    // Gives an empty text when there is no file.
    static std::string FileText() {
        std::ifstream in(DesktopGameServices::path());
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(DesktopGameServicesTest, SignInAnswersAfterItsDelayAsTheSettingSays) {
    struct Case {
        const char* mode;
        std::vector<bool> answers;  // of a first attempt (asked twice) and a second one
    };
    for (const Case& c :
         {Case{"success", {true, true, true}}, Case{"failure", {false, false, false}},
          Case{"failFirst", {false, false, true}}}) {
        // A new run for each mode, so neither a sign-in nor a first failure carries over from the
        // one before.
        Restart();
        ServiceSettings::Set("standIns.gameServices.signIn", c.mode);
        std::vector<bool> answers;
        auto record = [&](bool ok) { answers.push_back(ok); };
        sdk().Authenticate(record);
        sdk().Authenticate(record);  // while the first runs: the same answer
        Step(3);                     // 0.375 s
        EXPECT_TRUE(answers.empty()) << c.mode;
        Step();  // 0.5 s
        // A second attempt, as the first has been answered. The two calls above shared one
        // attempt, so under failFirst both got false and this one gets true. Five frames cover its
        // 0.5 s with one to spare.
        sdk().Authenticate(record);
        Step(5);
        EXPECT_EQ(answers, c.answers) << c.mode;
        EXPECT_EQ(sdk().IsAuthenticated(), c.answers.back()) << c.mode;
    }
    Restart();
    EXPECT_FALSE(sdk().IsAuthenticated()) << "every run signs in anew";
}

TEST_F(DesktopGameServicesTest, ScoresAndProgressAreKeptOnlyWhenSignedInAndOutliveTheRun) {
    std::vector<bool> taken;
    auto record = [&](bool ok) { taken.push_back(ok); };
    sdk().ReportScore(10, "board", record);
    sdk().ReportProgress("a5", 100, record);
    EXPECT_TRUE(taken.empty()) << "answers come from the frame loop";
    Step();
    EXPECT_EQ(taken, (std::vector<bool>{false, false}));
    // A refused report must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(DesktopGameServices::path()));

    SignIn();
    taken.clear();
    for (int score : {40, 90, 25}) sdk().ReportScore(score, "board", record);
    // A board without a name is refused.
    sdk().ReportScore(5, "", record);
    // Progress is kept within its range: 30 then 20 stays at 30, though the lower report is still
    // answered with true; 250 is cut to 100 and unlocks; NaN is refused. So only the nameless
    // score and the NaN answer false, and the answers come in the order of the calls.
    sdk().ReportProgress("a75", 30, record);
    sdk().ReportProgress("a75", 20, record);
    sdk().ReportProgress("a5", 250, record);
    sdk().ReportProgress("a50", std::nan(""), record);
    Step();
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, true, true, true, false}));

    // Nobody signs in after this: the stored record can be read without it, and only reporting
    // needs a player.
    Restart();
    const auto& board = sdk().boards().at("board");
    EXPECT_EQ(board.best, 90) << "higher is better";
    EXPECT_EQ(board.last, 25);
    EXPECT_EQ(board.reports, 3);
    // The tests' wall clock stands still: frames have run before the report, yet the time has no
    // fraction.
    EXPECT_EQ(board.updated, "2026-03-14 09:26:53.000");
    EXPECT_DOUBLE_EQ(sdk().achievements().at("a75").percent, 30) << "progress never goes back";
    EXPECT_EQ(sdk().achievements().at("a75").unlocked, "");
    EXPECT_DOUBLE_EQ(sdk().achievements().at("a5").percent, 100);
    EXPECT_EQ(sdk().achievements().at("a5").unlocked, "2026-03-14 09:26:53.000");
    EXPECT_NE(FileText().find("\"player\": \"Desktop Player\""), std::string::npos);
}

TEST_F(DesktopGameServicesTest, AnUnreadableRecordIsSetAsideAndTheNextReportWritesACleanOne) {
    // Three ways to be unreadable: no JSON at all, another format number, and a text where a
    // number belongs.
    for (const char* bad : {"{not json", R"({"format": 2})",
                            R"({"format": 1, "leaderboards": {"b": {"best": "high"}}})"}) {
        Restart();
        // Clears away the file set aside in the pass before, so that this pass gets the plain name
        // again and not a numbered one.
        std::filesystem::remove(DesktopGameServices::path().string() + ".corrupt");
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the sign-in.
        std::ofstream(DesktopGameServices::path()) << bad;
        SignIn();
        EXPECT_TRUE(sdk().boards().empty()) << bad;
        EXPECT_TRUE(Logged("is unreadable")) << bad;
        std::ifstream aside(DesktopGameServices::path().string() + ".corrupt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bad);
        // No frame runs before the restart, so the record must reach the file without waiting for
        // one.
        sdk().ReportScore(7, "b", {});
        Restart();
        EXPECT_EQ(sdk().boards().at("b").best, 7) << bad;
    }
}

TEST_F(DesktopGameServicesTest, ASecondUnreadableRecordIsSetAsideBesideTheFirst) {
    const std::string file = DesktopGameServices::path().string();
    const auto read = [](const std::string& name) {
        std::ifstream in(name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ofstream(file) << "{first";
    Restart();
    SignIn();
    EXPECT_TRUE(sdk().boards().empty());
    // The comma ends the name in the message, so this cannot match the numbered name expected
    // further down.
    EXPECT_TRUE(Logged("set aside as " + file + ".corrupt,"));
    std::ofstream(file) << "{second";
    Restart();
    SignIn();
    EXPECT_TRUE(sdk().boards().empty());
    // The first name is taken, so a number is added and the earlier file keeps its content, as the
    // two reads below confirm.
    EXPECT_TRUE(Logged("set aside as " + file + ".corrupt.1,"));
    EXPECT_EQ(read(file + ".corrupt"), "{first");
    EXPECT_EQ(read(file + ".corrupt.1"), "{second");
}

TEST_F(DesktopGameServicesTest, TheScreensListWhatIsStoredBlockTheGameAndClose) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    sdk().ShowLeaderboardUI();
    EXPECT_EQ(sdk().screenView(), nullptr);
    EXPECT_TRUE(Logged("game_services: the leaderboard needs a signed-in player; not shown"));

    SignIn();
    sdk().ShowLeaderboardUI();
    GameObject* view = sdk().screenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextAt(view, "Empty/Label"), "No score reported yet");
    sdk().ReportScore(1234567, "desktop_best_score", {});
    sdk().ShowLeaderboardUI();  // opened again: shows the new state
    // Fetched again, as the pointer from the first opening must not be relied on once the screen
    // has been reopened.
    view = sdk().screenView();
    EXPECT_EQ(TextAt(view, "Board 0/Inner/Top/Board"), "desktop_best_score");
    EXPECT_EQ(TextAt(view, "Board 0/Inner/Top/Best"), "1,234,567");
    EXPECT_EQ(TextAt(view, "Board 0/Inner/Player/Name"), "Desktop Player");
    EXPECT_TRUE(PointerCapture::active());

    // The helper lives outside the fixture, so it is handed a way to run frames.
    test_support::Tap(view->transform()->Find("Close")->gameObject(),
                      [this](int frames) { Step(frames); });
    EXPECT_EQ(sdk().screenView(), nullptr);
    EXPECT_EQ(sdk().screenShown(), DesktopGameServices::Screen::None);
    EXPECT_FALSE(PointerCapture::active());

    // The achievements: every configured one in score order, then one only the record knows.
    sdk().ReportProgress("desktop_score_50", 100, {});
    sdk().ReportProgress("extra", 100, {});
    sdk().ShowAchievementsUI();
    view = sdk().screenView();
    ASSERT_NE(view, nullptr);
    // Seven configured achievements, rows 0 to 6, and "extra" make eight; the two reported at 100
    // are the unlocked ones.
    EXPECT_EQ(TextAt(view, "Header/Subtitle"), "2 of 8 unlocked");
    EXPECT_EQ(TextAt(view, "Achievement 0/Text/Id"), "desktop_score_5");
    EXPECT_EQ(TextAt(view, "Achievement 0/Text/State"), "Locked");
    // The stored time is 09:26:53.000, but the screen shows it to the minute.
    EXPECT_EQ(TextAt(view, "Achievement 1/Text/State"), "Unlocked 2026-03-14 09:26");
    EXPECT_EQ(TextAt(view, "Achievement 6/Text/Id"), "desktop_score_1000");
    EXPECT_EQ(TextAt(view, "Achievement 7/Text/Id"), "extra");
}

TEST_F(DesktopGameServicesTest, HeadlessAScreenClosesItselfAfterThreeSeconds) {
    Application::SetBatchMode(true);
    SignIn();
    // The three seconds count from this call and not from the sign-in before it: 23 + 1 frames of
    // 0.125 s.
    sdk().ShowAchievementsUI();
    Step(23);  // 2.875 s
    EXPECT_NE(sdk().screenView(), nullptr);
    Step();
    EXPECT_EQ(sdk().screenView(), nullptr);
    EXPECT_TRUE(Logged("game_services: achievements closed"));
    EXPECT_EQ(test_support::CountSdkCalls("game_services ShowAchievementsUI"), 1);
}

}  // namespace
