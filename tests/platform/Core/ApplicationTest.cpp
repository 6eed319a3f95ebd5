/*
 * Checks the application's process-wide state: platform, identity, quit request, opened URLs and
 * the folder for saved data. That state and the captured log are static, so the fixture resets
 * both before and after each test, and the tests read results back through the getters and the
 * log. Folder tests work inside a temporary folder. Where environment variables decide the path,
 * they are set first and Application is reset after, so that no path from before the change stays
 * in use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Core/Application.h"
#include "platform/Core/Log.h"
#include "platform/Core/TempFolder.h"
#include "support/ScopedEnv.h"

namespace {

using test_support::ScopedEnv;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        LogCapture::ResetForTests();
        LogCapture::SetEcho(false);
    }
    void TearDown() override {
        Application::ResetForTests();
        LogCapture::ResetForTests();
    }
    // Each test gets a new fixture object and so its own folder. As a member it outlives TearDown,
    // so Application is reset before the folder object is destroyed.
    testutil::TempFolder temp_;
};

TEST_F(ApplicationTest, DefaultsAfterReset) {
    // Each value set here differs from the default expected below, so the test cannot pass merely
    // because nothing was ever changed.
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetIdentifier("x.y");
    Application::targetFrameRate = 30;
    QualitySettings::vSyncCount = 0;
    Application::Quit();
    Application::OpenURL("https://example.com");
    Application::ResetForTests();

    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::identifier(), "com.quorvane.game");
    EXPECT_EQ(Application::productName(), "Quorvane");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_EQ(QualitySettings::vSyncCount, 1);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(ApplicationTest, MobileIsAndroidAndIPhoneOnly) {
    const std::pair<RuntimePlatform, bool> table[] = {{RuntimePlatform::LinuxPlayer, false},
                                                      {RuntimePlatform::Android, true},
                                                      {RuntimePlatform::IPhonePlayer, true},
                                                      {RuntimePlatform::WindowsPlayer, false},
                                                      {RuntimePlatform::OSXPlayer, false}};
    for (const auto& [platform, mobile] : table) {
        // Switching the platform repeatedly in one process must take effect each time, with
        // nothing remembered from the row before.
        Application::SetPlatform(platform);
        EXPECT_EQ(Application::platform(), platform);
        EXPECT_EQ(Application::isMobilePlatform(), mobile) << static_cast<int>(platform);
    }
}

TEST_F(ApplicationTest, OpenUrlRecordsLogsAndCallsTheOpener) {
    std::vector<std::string> handed;
    // The opener holds a reference to a local vector, so it must not be called once this test body
    // has ended.
    Application::SetUrlOpener([&handed](const std::string& url) {
        handed.push_back(url);
        // An opener that opens another URL must not disturb the one it was given.
        if (url == "b") Application::OpenURL("c");
    });
    Application::OpenURL("a");
    Application::OpenURL("b");
    // Opening b calls the opener, which opens c before the outer call has returned. The order a,
    // b, c shows that each URL is recorded and logged before its opener runs. Appending c may also
    // move the list's storage, so the string given to the opener must not depend on it.
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(handed, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(LogCapture::Texts(),
              (std::vector<std::string>{"OpenURL: a", "OpenURL: b", "OpenURL: c"}));
}

TEST_F(ApplicationTest, OpenUrlWithoutOpenerOnlyRecords) {
    // No opener is set in this test, so the record and the log line are the only effects to look
    // for.
    Application::OpenURL("market://details?id=com.quorvane.game");
    ASSERT_EQ(Application::openedUrls().size(), 1u);
    EXPECT_TRUE(LogCapture::Contains("OpenURL: market://details?id=com.quorvane.game"));
}

TEST_F(ApplicationTest, QuitIsRequestedAndStays) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    // A second request must leave the flag set rather than toggle it.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, SetDataPathIsCreatedOnFirstUse) {
    // Neither level exists yet, so the parent has to be created too.
    const auto path = temp_.path() / "a" / "b";
    Application::SetPersistentDataPath(path);
    EXPECT_FALSE(std::filesystem::exists(path));  // not before it is used
    // The getter has a side effect: this call creates the folder, which the setter did not.
    EXPECT_EQ(Application::persistentDataPath(), path);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(ApplicationTest, DefaultDataPathFollowsXdgThenHome) {
    {
        // The inner block ends this override before the loop below sets its own values.
        ScopedEnv xdg("XDG_DATA_HOME", (temp_.path() / "xdg").string());
        Application::ResetForTests();
        EXPECT_EQ(Application::persistentDataPath(), temp_.path() / "xdg" / "quorvane");
        EXPECT_TRUE(std::filesystem::is_directory(temp_.path() / "xdg" / "quorvane"));
    }
    // Unset, empty and relative values all fall back to HOME.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/dir")}) {
        // An empty optional stands for a variable that is not set at all, which differs from one
        // set to an empty string.
        ScopedEnv xdg("XDG_DATA_HOME", value);
        ScopedEnv home("HOME", (temp_.path() / "home").string());
        Application::ResetForTests();
        EXPECT_EQ(Application::persistentDataPath(),
                  temp_.path() / "home" / ".local" / "share" / "quorvane");
    }
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(ApplicationTest, WithoutHomeOrXdgThereIsNoDataFolderAndNothingIsMadeInTheTempFolder) {
    // Relative values are ignored as unset; the temporary folder is never a fallback.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/home")}) {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv homeVar("HOME", home);
        // If the code did fall back to the system's temporary folder, it would land in this test's
        // own folder, and the emptiness check below would catch it.
        ScopedEnv tmp("TMPDIR", temp_.path().string());
        Application::ResetForTests();
        EXPECT_TRUE(Application::defaultDataPath().empty());
        // An empty path is the signal that there is nowhere to save, so callers have to test for
        // it before building file names on it.
        EXPECT_TRUE(Application::persistentDataPath().empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp_.path()));
    // A relative HOME taken at face value would have made this folder under the current directory.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST_F(ApplicationTest, DataPathCreationFailureIsLoggedOnce) {
    // A regular file sits where a parent folder is needed, so creating the path must fail. The
    // stream is a temporary and closes at the end of the statement, leaving the file in place.
    std::ofstream(temp_.path() / "file") << "in the way";
    const auto path = temp_.path() / "file" / "data";
    Application::SetPersistentDataPath(path);
    // The path is returned even though it could not be created, so a non-empty result does not
    // prove that the folder exists. The second call must not log again.
    EXPECT_EQ(Application::persistentDataPath(), path);
    EXPECT_EQ(Application::persistentDataPath(), path);
    EXPECT_EQ(LogCapture::Count("could not be created"), 1);
    EXPECT_TRUE(LogCapture::Contains(path.string()));
    EXPECT_EQ(LogCapture::Lines().back().level, LogLevel::Error);
}

}  // namespace
