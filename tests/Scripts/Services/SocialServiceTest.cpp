// The social service over the game-services and plug-in stand-ins: sign-in at start and on the
// screens' request, the best score after a sign-in, achievements by score, and the share with
// its three permission answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Services/NativeActivity.h"
#include "Services/PopUp.h"
#include "Services/ScoreManager.h"
#include "Services/SocialService.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Services/DesktopGameServices.h"
#include "platform/Services/DesktopNativePlugin.h"
#include "platform/Services/JavaBridge.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"
#include "support/ScreenTap.h"
#include "support/SdkCalls.h"
#include "support/SharedPictures.h"
#include "support/ShippedLevels.h"

namespace {

using test_support::CountSdkCalls;
using test_support::SdkCallNames;
using test_support::SharedPictureCount;

// Text of the failed sign-in question. The small scene looks for it in the log line, and the
// shipped scene looks for it in the dialog, so both fixtures rest on the same wording.
constexpr const char* kNetworkError = "THERE WAS A PROBLEM CONNECTING TO NETWORK!";

// Runs the service in a small scene of three objects that has no PopUp. A question the service
// would ask therefore ends as a "no dialog to ask" log line, and that line is what these tests
// look for. The dialog itself is covered by ShippedSocialServiceTest.
class SocialServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        // Achievement ids are keyed by the score that earns them. The gaps matter: 60 and 1001
        // have no key of their own, and AchievementsAreReportedForTheScoresThatReachOne counts on
        // that.
        WriteAsset("Settings/services.json", R"({"gameServices": {"leaderboard": "board",
            "achievements": {"5": "a5", "50": "a50", "75": "a75", "100": "a100", "200": "a200",
                             "500": "a500", "1000": "a1000"}}})");
        // The third object is called "Bridge" on purpose. NativeActivity renames its object when
        // it wakes, so a test can tell a bridge that has taken over from a copy that has not.
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Social", "components": [{"type": "SocialService", "isEnabled": true}]},
            {"name": "Score", "components": [{"type": "ScoreManager"}]},
            {"name": "Bridge", "components": [{"type": "NativeActivity"}]}]})");
    }
    // A fresh run of the scene with the stand-ins set so (the restart reads the assets above).
    void Run(const char* signIn, const char* permission = "granted") {
        // The answers are set between the restart and the scene load. An enabled service signs in
        // as the scene starts, so an answer set after LoadFirstScene would come too late for that
        // sign-in.
        Restart();
        ServiceSettings::Set("standIns.gameServices.signIn", signIn);
        ServiceSettings::Set("standIns.nativePlugin.permission", permission);
        ASSERT_TRUE(Engine::LoadFirstScene());
    }
    static DesktopGameServices& games() {
        // The cast is to a reference, so another implementation being current ends the test with
        // std::bad_cast instead of a null pointer.
        return dynamic_cast<DesktopGameServices&>(GameServices::Current());
    }
    // Reads the stored flag with three outcomes: 0 after a successful sign-in, 1 after a refused
    // one, and -1 when nothing has been stored. The flag is inverted, so 0 is the good answer.
    static int LoginFlag() { return PlayerPrefs::GetInt(SocialService::IS_LOGGED_IN, -1); }
    // The calls made to a stand-in ("game_services ...") in order.
    static std::vector<std::string> CallsOf(const std::string& sdk) {
        // Names have the form "service call". rfind with position 0 is a prefix test, and the cut
        // at size() + 1 also drops the blank: "game_services Authenticate" gives "Authenticate",
        // since the prefix has 13 characters and the cut falls at 14.
        std::vector<std::string> out;
        for (const auto& name : SdkCallNames())
            if (name.rfind(sdk, 0) == 0) out.push_back(name.substr(sdk.size() + 1));
        return out;
    }
};

TEST_F(SocialServiceTest, AnEnabledServiceSignsInAtStartAndReportsTheStoredBest) {
    // -1 means that no best score is stored. It has to come first, because the key written by the
    // 42 pass would still be there for a pass after it.
    for (int best : {-1, 42}) {
        // The desktop service keeps a file between runs. Removing it makes the board checked below
        // the work of this pass alone.
        std::filesystem::remove(DesktopGameServices::path());
        if (best >= 0) PlayerPrefs::SetInt("best_score_key", best);
        // Run restarts the application before any frame has ended, so the values are written out
        // here by hand for the restart to find.
        PlayerPrefs::Save();
        Run("success");
        Step(5);
        EXPECT_EQ(LoginFlag(), 0) << "a successful sign-in stores 0";
        // An ASSERT, because at("board") on the next line would throw if the board had never been
        // reported to.
        ASSERT_EQ(games().boards().count("board"), 1u);
        // For -1 the expected best is max(-1, 0) = 0, and for 42 it is 42. A player without a
        // stored score is thus still reported, with 0.
        EXPECT_EQ(games().boards().at("board").best, std::max(best, 0)) << "absent reads 0";
    }
}

TEST_F(SocialServiceTest, ARefusedSignInIsNotRetriedAtStartButAScreenRequestTriesAgain) {
    Run("failure");
    Step(5);
    EXPECT_EQ(LoginFlag(), 1);
    // The list holds the attempt alone: after a refusal no score is reported.
    EXPECT_EQ(CallsOf("game_services"), std::vector<std::string>{"Authenticate"});

    // The second run finds the flag 1 left by the first. The call log is carried over the restart
    // as well, so the count of 1 below covers both runs: one attempt in the first and none in the
    // second.
    Run("failure");
    Step(5);
    EXPECT_EQ(CountSdkCalls("game_services Authenticate"), 1) << "the next start does not try";
    // A request from a screen ignores the stored refusal. The total goes from 1 to 2, while the
    // flag stays 1 because this attempt is refused too.
    SocialService::ShowLeaderBoard();
    Step(5);
    EXPECT_EQ(CountSdkCalls("game_services Authenticate"), 2) << "a screen request always tries";
    // A null view shows that the leaderboard was not opened after the refusal.
    EXPECT_EQ(games().screenView(), nullptr);
    EXPECT_EQ(LoginFlag(), 1);
    EXPECT_TRUE(Logged(std::string("SocialService: no dialog to ask \"") + kNetworkError));
}

TEST_F(SocialServiceTest, AScreenRequestAfterARefusalSignsInOpensTheScreenThenReportsTheBest) {
    // Stores the refusal directly instead of playing a failed run first. The start then leaves the
    // service signed out, and the only sign-in seen is the one the screen request makes.
    PlayerPrefs::SetInt(SocialService::IS_LOGGED_IN, 1);
    PlayerPrefs::SetInt("best_score_key", 17);
    PlayerPrefs::Save();
    for (bool leaderboard : {true, false}) {
        // The call log outlives a restart, so it is removed for each pass. Otherwise the second
        // pass would list the calls of the first before its own.
        std::filesystem::remove(SdkCallLog::path());
        Run("success");
        Step(5);
        EXPECT_TRUE(CallsOf("game_services").empty()) << "no sign-in at start";
        if (leaderboard)
            SocialService::ShowLeaderBoard();
        else
            SocialService::ShowAchievement();
        Step(5);
        EXPECT_EQ(LoginFlag(), 0);
        EXPECT_EQ(games().screenShown(), leaderboard ? DesktopGameServices::Screen::Leaderboard
                                                     : DesktopGameServices::Screen::Achievements);
        // The whole list is compared, so the order counts: the score must not be reported before
        // the requested screen has been opened.
        EXPECT_EQ(CallsOf("game_services"),
                  (std::vector<std::string>{
                      "Authenticate", leaderboard ? "ShowLeaderboardUI" : "ShowAchievementsUI",
                      "ReportScore"}))
            << "the flag, then the screen, then the score";
        EXPECT_EQ(games().boards().at("board").last, 17);
        // The successful sign-in has just stored 0. Without setting 1 again, the second pass would
        // sign in at start and its first check would fail.
        PlayerPrefs::SetInt(SocialService::IS_LOGGED_IN, 1);
        PlayerPrefs::Save();
    }
}

TEST_F(SocialServiceTest, SignedInLoginAnswersAtOnceAndScoresNeedAnEnabledService) {
    Run("success");
    Step(5);
    // The sign-in at start has already reported the stored best, so later checks compare with this
    // count and not with zero.
    const int reports = CountSdkCalls("game_services ReportScore");
    bool answered = false;
    // The callback writes to a local by reference and is checked before any frame runs. This holds
    // the rule that Login, once signed in, answers before it returns.
    SocialService::Login([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered) << "in the same call";
    // Two frames give a late report time to show up: a Login that is answered from the signed-in
    // state must not send the score again.
    Step(2);
    EXPECT_EQ(CountSdkCalls("game_services ReportScore"), reports);

    // isEnabled gates SetScore even though the player is still signed in. The same score 99 is
    // sent after the switch is turned back on, so the value is not what held it back.
    SocialService::Instance->isEnabled = false;
    SocialService::SetScore(99);
    EXPECT_EQ(CountSdkCalls("game_services ReportScore"), reports);
    SocialService::Instance->isEnabled = true;
    SocialService::SetScore(99);
    EXPECT_EQ(CountSdkCalls("game_services ReportScore"), reports + 1);
}

TEST_F(SocialServiceTest, AchievementsAreReportedForTheScoresThatReachOne) {
    Run("success");
    Step(5);
    // UnlockAchievement takes no argument and reads the static ScoreManager::score. Only an exact
    // match reports: 75 and 1000 have keys, while 60 and 1001 have passed a threshold without
    // being equal to one and send nothing.
    for (int score : {60, 75, 1000, 1001}) {
        ScoreManager::score = score;
        SocialService::Instance->UnlockAchievement();
    }
    Step();
    // The single ReportScore belongs to the sign-in at start. Four scores lead to two
    // ReportProgress calls, one for 75 and one for 1000.
    EXPECT_EQ(CallsOf("game_services"),
              (std::vector<std::string>{"Authenticate", "ReportScore", "ReportProgress",
                                        "ReportProgress"}));
    EXPECT_EQ(games().achievements().count("a75"), 1u);
    EXPECT_EQ(games().achievements().count("a1000"), 1u);
    EXPECT_EQ(games().achievements().size(), 2u);
}

// Share(true) under each permission answer: what is asked, what is shown, what is shared.
TEST_F(SocialServiceTest, EachPermissionAnswerLeadsToItsShare) {
    // One permission answer with the plug-in calls it must cause, in order, the number of pictures
    // shared once the reply has arrived, and whether the service wants to ask the player.
    struct Case {
        const char* permission;
        std::vector<std::string> calls;  // to the plug-in
        int sharedAfterReply;
        bool dialog;
    };
    const std::string storage = "android.permission.WRITE_EXTERNAL_STORAGE";
    // "granted" never reaches requestPermission. "ask" and "denyForever" both share after the
    // reply, the latter although the permission is refused. Only "denyOnce" shares nothing by
    // itself and puts the question to the player.
    for (const Case& c :
         {Case{"granted", {"hasPermission", "shareImage"}, 1, false},
          Case{"ask",
               {"hasPermission", "requestPermission", "SendMessage _OnPermissionGranted",
                "shareImage"},
               1,
               false},
          Case{"denyForever",
               {"hasPermission", "requestPermission", "SendMessage _OnPermissionDeniedForever",
                "shareImage"},
               1,
               false},
          Case{"denyOnce",
               {"hasPermission", "requestPermission", "SendMessage _OnPermissionDeniedOnce"},
               0,
               true}}) {
        // Pictures and logged calls stay on disk from one pass to the next. Both go first, so the
        // counts and call lists below are those of one answer.
        std::filesystem::remove_all(DesktopNativePlugin::sharedFolder());
        std::filesystem::remove(SdkCallLog::path());
        Run("success", c.permission);
        Step();
        SocialService::Instance->Share(true);
        // Share returns before there is a picture, even when the permission is already granted.
        // The count is taken before the next Step, so a share made inside the call would be caught
        // here.
        EXPECT_EQ(SharedPictureCount(), 0) << c.permission << ": not before the end of the frame";
        Step(5);
        EXPECT_EQ(SharedPictureCount(), c.sharedAfterReply) << c.permission;
        EXPECT_EQ(CallsOf("native_plugin"), c.calls) << c.permission;
        EXPECT_EQ(Logged("SocialService: no dialog to ask \"TO SHARE SCREENSHOT WE NEED READ AND "
                         "WRITE PERMISSION!\""),
                  c.dialog)
            << c.permission;
        // Checks the argument as well as the call: the request must name the storage permission.
        // The "granted" pass has no such call, so nothing is compared there.
        for (const auto& call : test_support::SdkCalls()) {
            if (call["call"] == "requestPermission") {
                EXPECT_EQ(call["params"]["permission"], storage);
            }
        }
    }
}

TEST_F(SocialServiceTest, ALaterBridgeDestroysItselfAndRepliesStillReachTheFirst) {
    Run("success", "ask");
    // The scene calls this object "Bridge". Finding it as "NativeActivity" proves the rename, on
    // which replies sent to an object by name depend.
    GameObject* first = FindGameObject("NativeActivity");
    ASSERT_NE(first, nullptr) << "the bridge named its object";
    EXPECT_EQ(NativeActivity::Instance.TryGet(), first->GetComponent<NativeActivity>());
    // Each load of scene 0 brings another "Bridge" object while the first one survives. The later
    // copy must remove itself and leave Instance pointing at the first.
    for (int reload = 0; reload < 2; ++reload) {
        SceneManager::LoadScene(0);
        Step(2);  // loaded at the end of the first frame; the copy goes at the end of the next
    }
    EXPECT_EQ(FindObjectsOfType<NativeActivity>().size(), 1u);
    EXPECT_EQ(FindGameObject("NativeActivity"), first);
    EXPECT_EQ(FindGameObject("Bridge"), nullptr) << "the later copies are gone";

    // Pictures are compared with this count, since this test does not empty the shared folder.
    const int before = SharedPictureCount();
    // With the answer "ask" the share waits for a permission reply. One more picture therefore
    // shows that the reply reached the surviving bridge and went on to the service of the reloaded
    // scene.
    SocialService::Instance->Share(true);
    Step(5);
    EXPECT_EQ(SharedPictureCount(), before + 1);

    // With nobody subscribed a reply does nothing.
    DestroyImmediate(SocialService::Instance.get());
    // The request goes straight to the bridge, with the service already destroyed. The reply still
    // arrives, finds no subscriber, and must neither crash nor share.
    NativeActivity::RequestPremission(AndroidPermission::WRITE_EXTERNAL_STORAGE);
    Step(5);
    EXPECT_EQ(SharedPictureCount(), before + 1);
}

// The social service here lives in the scene that reloads; the bridge and its events outlive it.
TEST_F(SocialServiceTest, AfterThreeReloadsOneLiveServiceHoldsTheOnlySubscription) {
    Run("success", "ask");
    for (int reload = 0; reload < 3; ++reload) {
        SceneManager::LoadScene(0);
        Step(2);
    }
    // The events are static and outlive the scene. The first load and three reloads make four
    // services, so a service that did not unsubscribe when destroyed would leave up to 4 here
    // instead of 1.
    EXPECT_EQ(NativeActivity::OnPermissionGranted.count(), 1);
    EXPECT_EQ(NativeActivity::OnPermissionDeniedOnce.count(), 1);
    EXPECT_EQ(NativeActivity::OnPermissionDeniedForever.count(), 1);
    SocialService::Instance->Share(true);
    Step(5);
    // Leftover subscriptions would each answer the same reply, and one press would share several
    // pictures.
    EXPECT_EQ(SharedPictureCount(), 1) << "one reply, one share";
    // Deactivating the object is enough to unsubscribe; it does not have to be destroyed.
    SocialService::Instance->gameObject()->SetActive(false);
    EXPECT_EQ(NativeActivity::OnPermissionGranted.count(), 0) << "disabled: unsubscribed";
}

// The desktop plug-in with its share failing the first `failures` times, as a phone's would on a
// full disk; every call is counted.
class FailingShare final : public JavaBridge {
public:
    // Takes the number of shares that fail before they begin to work. FailingShare(1) throws on
    // the first shareImage and passes the second on.
    explicit FailingShare(int failures) : failures_(failures) {}
    bool HasClass(const std::string& className) const override {
        return inner_.HasClass(className);
    }
    // Only shareImage is interfered with. Permission calls go straight to the inner plug-in, so
    // the path up to the share is the usual one.
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<std::string>& arguments) override {
        if (method == "shareImage") {
            // Counted before the throw, so a failed attempt is included. With one failure the
            // counter reads 1 after the first press and 2 after the second.
            ++shares;
            if (failures_ > 0) {
                --failures_;
                // Thrown as JavaException, the way a Java error comes through the bridge. The text
                // is what the test later searches for in the log.
                throw JavaException("java.io.IOException: no space left on device");
            }
        }
        return inner_.CallStatic(className, method, arguments);
    }
    int shares = 0;

protected:
    // Does nothing, so a reset of the run changes neither the call count nor the failures still to
    // come.
    void ResetRun() override {}

private:
    // Makes the real desktop share once the failures are used up, which is why SharedPictureCount
    // sees the second picture.
    DesktopNativePlugin inner_;
    int failures_;
};

// Puts the usual plug-in back whatever the test's outcome.
struct BridgeSwap {
    // Hands ownership of the bridge to JavaBridge. A raw pointer kept by the caller is valid only
    // until another bridge is installed.
    explicit BridgeSwap(std::unique_ptr<JavaBridge> bridge) {
        JavaBridge::Install(std::move(bridge));
    }
    // Installing null brings back the usual plug-in. Being in the destructor, it also runs when a
    // failed ASSERT leaves the test early, so later tests do not inherit the failing bridge.
    ~BridgeSwap() { JavaBridge::Install(nullptr); }
    // A copy would reinstall the usual plug-in when it was destroyed, in the middle of the test
    // that still needs the other one.
    BridgeSwap(const BridgeSwap&) = delete;
    BridgeSwap& operator=(const BridgeSwap&) = delete;
};

// With the shipped main scene and its question dialog, frames of 0.125 s.
class ShippedSocialServiceTest : public EngineTest {
protected:
    // Unlike the Run of the small scene this one does not restart, so a test that runs twice calls
    // Restart itself. The eight frames are one second, after which the dialog and the service must
    // exist.
    void Run(const char* signIn, const char* permission = "granted") {
        ServiceSettings::Set("standIns.gameServices.signIn", signIn);
        ServiceSettings::Set("standIns.nativePlugin.permission", permission);
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step(8);
        ASSERT_TRUE(PopUp::Instance);
        ASSERT_TRUE(SocialService::Instance);
    }
    // What the dialog shows: its text, then the label of each button shown.
    static std::vector<std::string> Dialog() {
        // A closed dialog gives an empty list. The title is the first entry even when blank, and
        // hidden buttons are left out, so the size tells the buttons: 3 entries for one button, 4
        // for both.
        PopUp& popUp = *PopUp::Instance;
        if (!popUp.isOpen) return {};
        std::vector<std::string> shown{popUp.titleTextValue->text, popUp.detailsTextValue->text};
        if (popUp.submit->activeSelf()) shown.push_back(popUp.submitTextValue->text);
        if (popUp.cancel->activeSelf()) shown.push_back(popUp.cancelTextValue->text);
        return shown;
    }
};

TEST_F(ShippedSocialServiceTest, AFailedSignInForAScreenShowsTheNetworkErrorWithOnlyOk) {
    Run("failure");
    // The sign-in at start has already been refused, so each request below makes an attempt of its
    // own.
    EXPECT_EQ(PlayerPrefs::GetInt(SocialService::IS_LOGGED_IN), 1);
    for (bool leaderboard : {true, false}) {
        if (leaderboard)
            SocialService::ShowLeaderBoard();
        else
            SocialService::ShowAchievement();
        Step(8);
        EXPECT_EQ(Dialog(), (std::vector<std::string>{"", kNetworkError, "OK"}));
        EXPECT_EQ(dynamic_cast<DesktopGameServices&>(GameServices::Current()).screenView(),
                  nullptr);
        // The dialog is closed and given half a second to finish, so the second pass sees the
        // question raised by its own request.
        PopUp::Instance->Cancel();
        Step(4);
        EXPECT_FALSE(PopUp::Instance->isOpen);
    }
}

TEST_F(ShippedSocialServiceTest, DeniedOnceAsksAndAcceptRequestsAgainWhileShareAnywayShares) {
    for (bool accept : {true, false}) {
        // Each pass needs a first denial of its own. The restart, the emptied folder and the
        // removed log keep the first pass out of the second one's counts.
        Restart();
        std::filesystem::remove_all(DesktopNativePlugin::sharedFolder());
        std::filesystem::remove(SdkCallLog::path());
        Run("success", "denyOnce");
        SocialService::Instance->Share(true);
        Step(5);
        EXPECT_EQ(SharedPictureCount(), 0);
        EXPECT_EQ(Dialog(), (std::vector<std::string>{"",
                                                      "TO SHARE SCREENSHOT WE NEED READ AND "
                                                      "WRITE PERMISSION!",
                                                      "ACCEPT", "SHARE ANYWAY"}));
        // ACCEPT goes through the permission again, and this time the request leads to a share:
        // two tests, two requests, one picture. SHARE ANYWAY skips the permission, so the counts
        // stay at one each, also with one picture.
        if (accept)
            PopUp::Instance->Submit();
        else
            PopUp::Instance->Cancel();
        Step(8);
        EXPECT_EQ(SharedPictureCount(), 1) << (accept ? "ACCEPT" : "SHARE ANYWAY");
        EXPECT_EQ(CountSdkCalls("native_plugin requestPermission"), accept ? 2 : 1)
            << "ACCEPT tests and asks again; SHARE ANYWAY shares without";
        EXPECT_EQ(CountSdkCalls("native_plugin hasPermission"), accept ? 2 : 1);
    }
}

// The menu's SHARE with the permission denied once, then SHARE ANYWAY pressed a second time while
// the question closes: one picture is shared, not two.
TEST_F(ShippedSocialServiceTest, ASecondPressWhileTheQuestionClosesSharesNothingMore) {
    std::filesystem::remove_all(DesktopNativePlugin::sharedFolder());
    Run("success", "denyOnce");
    // Short frames of 0.02 s, so that the second press can fall inside the closing of the dialog.
    // Frames of 0.125 s would step over much of it.
    const auto step = [this](int frames) { Step(frames, 0.02f); };
    ASSERT_TRUE(test_support::FadeCoverGoes(step));
    // Finds a button by its path below a root object, checks that it can be seen, and taps it. An
    // ASSERT inside a lambda leaves only the lambda, so the calls below are wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    const auto tap = [&](const std::string& root, const std::string& path) {
        GameObject* top = FindGameObject(root);
        Transform* found = top ? top->transform()->Find(path) : nullptr;
        ASSERT_NE(found, nullptr) << path;
        GameObject* button = found->gameObject();
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        test_support::Tap(button, step);
    };
    ASSERT_NO_FATAL_FAILURE(tap("Menu", "Share"));
    // Waits for the question for at most 300 frames, which is 6 seconds.
    ASSERT_TRUE(StepUntil([] { return PopUp::Instance->isOpen; }, 300, 0.02f));
    ASSERT_EQ(Dialog().size(), 4u) << "ACCEPT and SHARE ANYWAY";
    ASSERT_NO_FATAL_FAILURE(tap("Pop Up", "Canvas/Box/Buttons/Cancel"));
    // Three frames are 0.06 s into the closing. The tap that follows asserts that the button is
    // still active, so the second press is made on a button that is still shown.
    step(3);
    ASSERT_NO_FATAL_FAILURE(tap("Pop Up", "Canvas/Box/Buttons/Cancel"));
    // Another 0.8 s lets the closing end and gives a second share time to appear before the
    // pictures are counted.
    step(40);
    EXPECT_FALSE(PopUp::Instance->isOpen);
    EXPECT_EQ(SharedPictureCount(), 1);
}

TEST(NativeActivityTest, PermissionTextsNameTheMemberAfterTheAndroidPrefix) {
    EXPECT_EQ(NativeActivity::GetPermissionString(AndroidPermission::WRITE_EXTERNAL_STORAGE),
              "android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_EQ(NativeActivity::GetPermissionString(AndroidPermission::ACCESS_COARSE_LOCATION),
              "android.permission.ACCESS_COARSE_LOCATION");
    EXPECT_EQ(NativeActivity::GetPermissionString(AndroidPermission::READ_EXTERNAL_STORAGE),
              "android.permission.READ_EXTERNAL_STORAGE");
    // Pins the numeric value of the member. The next value, 24, has no text and must give an empty
    // string, not a bare prefix.
    EXPECT_EQ(static_cast<int>(AndroidPermission::WRITE_EXTERNAL_STORAGE), 23);
    EXPECT_EQ(NativeActivity::GetPermissionString(static_cast<AndroidPermission>(24)), "");
}

TEST_F(ShippedSocialServiceTest, AFailingPluginShareEndsThatShareAloneAndQuietly) {
    auto plugin = std::make_unique<FailingShare>(1);
    // The raw pointer is taken before the move, since plugin is empty afterwards. It stays valid
    // to the end of the test because swap keeps the bridge installed.
    FailingShare* bridge = plugin.get();
    const BridgeSwap swap(std::move(plugin));
    std::filesystem::remove_all(DesktopNativePlugin::sharedFolder());
    // With the permission granted the share reaches shareImage without a question, so an open
    // dialog later could only come from the failure.
    Run("success", "granted");
    // Drops the lines of the start, so that the single line counted below belongs to the share.
    LogCapture::Clear();
    SocialService::Instance->Share(true);
    Step(5);
    EXPECT_EQ(bridge->shares, 1);
    EXPECT_EQ(SharedPictureCount(), 0);
    EXPECT_EQ(LoggedCount("no space left on device"), 1) << "the failure is said, once";
    EXPECT_TRUE(Dialog().empty()) << "the game shows no error of its own";

    // The same service is used again without a restart: a failure must not leave it in a state
    // that blocks the next share.
    SocialService::Instance->Share(true);
    Step(5);
    EXPECT_EQ(bridge->shares, 2);
    EXPECT_EQ(SharedPictureCount(), 1) << "the next press shares";
}

}  // namespace
