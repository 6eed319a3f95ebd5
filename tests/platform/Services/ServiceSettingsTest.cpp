// The services' settings file: read under the same limits as every data file, and every member
// of the wrong kind said once at the start, naming it, with its default used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// Plants sound, unreadable and wrongly typed settings files, restarts the engine so that the file
// is read anew, and checks both the log and the values that ServiceSettings returns. A file has to
// be in place before Restart, because the messages are expected from the start and not from a
// later read. Log lines are matched by a piece of their text, so a count over the common prefix
// also catches messages that no case lists.
class ServiceSettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
    }
    // Built from assetsDir at each call, so it follows whichever folder is in use.
    fs::path File() const { return assetsDir / ServiceSettings::kFile; }
};

TEST_F(ServiceSettingsTest, TheShippedFileHasEveryMemberOfItsKind) {
    assetsDir = QUORVANE_ASSETS_DIR;
    Restart();
    EXPECT_EQ(LoggedCount("service settings"), 0);
    // rfind from position 0 can match at the very start or not at all, which makes this a prefix
    // test.
    EXPECT_EQ(ServiceSettings::Text("advertising.sdkKey").rfind("desktop-test-", 0), 0u);
}

// Whatever stands in the file's place, the game starts, says what it found, and reads defaults.
TEST_F(ServiceSettingsTest, AFileThatCannotBeReadIsNamedAndEveryMemberReadsItsDefault) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    // The pipe has to be recognised by its kind before it is opened: opening one for reading
    // blocks until a writer comes, and none does here.
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(File()); }, "is a folder, not a file"},
        {"too large",
         [&] {
             WriteAsset(ServiceSettings::kFile, R"({"advertising": {"sdkKey": "big"}})");
             // 20 << 20 is 20,971,520 bytes, above the limit of 16,777,216.
             fs::resize_file(File(), std::size_t{20} << 20);
         },
         "is larger than 16 MiB"},
        {"nested 100,000 levels deep",
         [&] {
             // The brackets balance, so the depth is all that is wrong with this text.
             WriteAsset(ServiceSettings::kFile,
                        R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
         },
         "is nested deeper than 256 levels"},
        {"not JSON", [&] { WriteAsset(ServiceSettings::kFile, "{\"advertising\": "); },
         "is not valid JSON ("},
        {"an array", [&] { WriteAsset(ServiceSettings::kFile, "[1, 2]"); }, "is not a JSON object"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); }, "is a pipe, not a file"}};
    for (const Case& c : cases) {
        // The case before may have left a folder or a pipe here, which a plain write could not
        // replace.
        fs::remove_all(File());
        fs::create_directories(File().parent_path());
        c.plant();
        Restart();
        EXPECT_EQ(
            LoggedCount("service settings are unreadable (" + File().string() + ": " + c.reason), 1)
            << c.what;
        EXPECT_FALSE(Logged("basic_filebuf")) << c.what;
        EXPECT_EQ(ServiceSettings::Text("advertising.sdkKey", "none"), "none") << c.what;
    }
}

// Members of the wrong kind are named at the start, once each however often they are read, and
// read as their defaults; the members around them keep their values.
TEST_F(ServiceSettingsTest, EachMemberOfTheWrongKindIsSaidOnceAtTheStartAndReadsItsDefault) {
    struct Case {
        const char* file;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {R"({"standIns": "off", "links": {"ratePage": "https://rate.invalid"}})",
         {"standIns is not an object; the defaults of its members are used"}},
        {R"({"standIns": {"adMediation": {"initDelay": "0.3", "rewarded": {"duration": 9}},
                          "socialNetwork": "off"},
             "debug": {"testCurrency": "true"},
             "gameServices": {"achievements": {"5": 5, "50": "score_50"}},
             "links": {"ratePage": "https://rate.invalid"}})",
         {"standIns.adMediation.initDelay is not a number; its default is used",
          "standIns.socialNetwork is not an object; the defaults of its members are used",
          "debug.testCurrency is not true or false; its default is used",
          "gameServices.achievements.5 is not a text; its default is used"}}};
    for (const Case& c : cases) {
        WriteAsset(ServiceSettings::kFile, c.file);
        Restart();
        for (const std::string& said : c.said)
            EXPECT_EQ(LoggedCount("service settings: " + said), 1) << said;
        // No message beyond those listed: one for the first file, although several members lie
        // under standIns, and four for the second.
        EXPECT_EQ(LoggedCount("service settings: "), static_cast<int>(c.said.size())) << c.file;

        // The second round shows that reading a wrong member again gives the same default; the
        // count after the loop shows that it adds no message.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(ServiceSettings::Seconds("standIns.adMediation.initDelay", 7), 7);
            EXPECT_EQ(ServiceSettings::Flag("standIns.socialNetwork.autoLogAppActivation", true),
                      true);
            EXPECT_EQ(ServiceSettings::Flag("debug.testCurrency", false), false);
            EXPECT_EQ(ServiceSettings::Text("links.ratePage"), "https://rate.invalid");
        }
        Step(60);  // the stand-ins start and read their settings too
        EXPECT_EQ(LoggedCount("service settings: "), static_cast<int>(c.said.size())) << c.file;
    }
    // The second file is still loaded: 9 stands beside the wrong initDelay and is kept, where 5
    // would mean the default.
    EXPECT_EQ(ServiceSettings::Number("standIns.adMediation.rewarded.duration", 5), 9);
}

}  // namespace
