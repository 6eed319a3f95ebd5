// The JSON file store: round trips, the log lines, keys that cannot name a file, files that do
// not convert or are not JSON at all, and the preference flags beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "Services/JSONService/JSONService.h"
#include "Services/JSONService/PreferenceFlags.h"
#include "platform/Files/FolderLock.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

// Drives the JSON store through its static calls against real files in the fixture's data folder,
// and compares the value that comes back with the bytes on disk and the captured log. Small value
// types with generated conversions are the payloads, while raw text is planted for content that
// Save would not write itself. The log accumulates within a test, so it is cleared before a step
// whose own lines, or silence, are being checked. Failures fall into two groups: JSON that parses
// but does not convert gives a default value, and everything worse reaches the caller as an
// exception.
struct Best {
    int score = 0;
    bool operator==(const Best&) const = default;
};
// The generated from_json reads the member with at(), so an object without "score" throws inside
// the library; that is how {"points":5} counts as not fitting the type. The macro has to stand in
// the same namespace as the type, because the library finds the conversions by argument-dependent
// lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Best, score)

struct Attempt {
    std::string name;
    std::vector<Best> laps;
    double seconds = 0;
    bool won = false;
    // Compares the laps element by element and the seconds exactly, with no tolerance, so a round
    // trip has to be lossless to pass.
    bool operator==(const Attempt&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Attempt, name, laps, seconds, won)

class JSONServiceTest : public EngineTest {
protected:
    // Goes round Save, so no key is checked and no line is logged. The temporary stream closes at
    // the end of the statement, which puts the text on disk before the next read.
    void WriteRaw(const std::string& key, const std::string& text) {
        std::ofstream(dataDir / (key + ".json"), std::ios::binary) << text;
    }
    // What the store left in the data folder (the folder's writer lock aside), sorted.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename() != platform::FolderLock::kFileName)
                names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting is what allows comparison with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(JSONServiceTest, SaveWritesTheCompactTextAndLogsItThenWhere) {
    JSONService::Save(Best{5}, "best");
    const fs::path file = dataDir / "best.json";
    EXPECT_EQ(test_support::FileText(file), R"({"score":5})");
    const auto lines = LogCapture::Texts();
    // Stops the test when fewer than two lines exist: size() is unsigned, so size() - 2 would wrap
    // round and index far out of range.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], R"(Ovrel JSONService - Saved data: {"score":5})");
    EXPECT_EQ(lines.back(), "Ovrel JSONService - Saved with key: best in " + file.string());
}

TEST_F(JSONServiceTest, GetReturnsAnEqualValueForEveryKindOfValue) {
    // 12.625 is exact in binary, whereas the 0.1 saved below is not. That one comes back equal
    // only if enough digits are written to identify the same double.
    const Attempt run{"boss", {{3}, {7}}, 12.625, true};
    JSONService::Save(run, "run");
    JSONService::Save(std::vector<int>{4, -2, 9}, "list");
    JSONService::Save(std::map<std::string, int>{{"a", 1}, {"b", 2}}, "table");
    JSONService::Save(std::string("tangle \"free\"\n"), "text");
    JSONService::Save(0.1, "number");
    LogCapture::Clear();

    EXPECT_EQ(JSONService::Get<Attempt>("run"), run);
    EXPECT_EQ(JSONService::Get<std::vector<int>>("list"), (std::vector<int>{4, -2, 9}));
    // The extra parentheses keep the comma in the map's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((JSONService::Get<std::map<std::string, int>>("table")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(JSONService::Get<std::string>("text"), "tangle \"free\"\n");
    EXPECT_EQ(JSONService::Get<double>("number"), 0.1);
    EXPECT_TRUE(Logged(R"(Ovrel JSONService - Read [4,-2,9])"));
}

TEST_F(JSONServiceTest, ASecondSaveReplacesTheFirst) {
    // The first file is deliberately longer than the second: overwriting in place without
    // truncating would leave its tail behind, and the exact text comparison would show it.
    JSONService::Save(Attempt{"a long name that makes a long file", {{1}, {2}, {3}}, 1, false},
                      "k");
    JSONService::Save(Best{9}, "k");
    EXPECT_EQ(test_support::FileText(dataDir / "k.json"), R"({"score":9})");
    EXPECT_EQ(JSONService::Get<Best>("k"), Best{9});
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"k.json"}) << "no temporary file is left";
}

TEST_F(JSONServiceTest, AMissingFileGivesTheDefaultAndSaysWhere) {
    EXPECT_EQ(JSONService::Get<Best>("never"), Best{});
    EXPECT_EQ(JSONService::Get<std::vector<int>>("never"), std::vector<int>{});
    EXPECT_TRUE(
        Logged("Ovrel JSONService - File does not exist in " + (dataDir / "never.json").string()));
    EXPECT_FALSE(Logged("Ovrel JSONService - Read "));
}

TEST_F(JSONServiceTest, JsonThatDoesNotFitTheTypeGivesTheDefault) {
    // All five texts are valid JSON, so parsing succeeds and only the conversion fails: an array,
    // an object without the member, a member of the wrong type, null and a bare number.
    for (const char* text : {"[1,2,3]", R"({"points":5})", R"({"score":"five"})", "null", "7"}) {
        WriteRaw("odd", text);
        LogCapture::Clear();
        EXPECT_EQ(JSONService::Get<Best>("odd"), Best{}) << text;
        // The text is logged even though the caller gets a default, so the log still shows what
        // the file held.
        EXPECT_TRUE(Logged(std::string("Ovrel JSONService - Read ") + text)) << text;
    }
    EXPECT_EQ(JSONService::FromJson<std::vector<int>>(R"({"score":5})"), std::vector<int>{});
    EXPECT_EQ(JSONService::Read<int>(R"("text")"), 0);
}

TEST_F(JSONServiceTest, ACorruptFileReachesTheCallerAndIsLeftAlone) {
    // The closing brace is missing, so the parser itself fails. Unlike a mere mismatch of types
    // this must not turn into a default, or the caller would take a damaged file for a new one.
    WriteRaw("best", R"({"score":5)");
    EXPECT_THROW(JSONService::Get<Best>("best"), nlohmann::json::parse_error);
    EXPECT_EQ(test_support::FileText(dataDir / "best.json"), R"({"score":5)");
    EXPECT_THROW(JSONService::FromJson<Best>(""), nlohmann::json::parse_error);

    // Saving does not depend on the old content being readable, so a fresh save is the way out of
    // a corrupt file.
    JSONService::Save(Best{6}, "best");
    EXPECT_EQ(JSONService::Get<Best>("best"), Best{6});
}

TEST_F(JSONServiceTest, KeysThatAreNotPlainFileNamesAreRefusedBeforeAnythingIsTouched) {
    // Where the key "../escape" would land if it were simply joined to the data folder. A leftover
    // from an earlier run is removed first, so that the check after the loop speaks for this run
    // only.
    const fs::path outside = dataDir.parent_path() / "escape.json";
    fs::remove(outside);
    const std::string tooLong(JSONService::kMaxKeyBytes + 1, 'k');
    // The length 7 keeps the zero byte inside "nul\0key"; built from the literal alone, the string
    // would stop at "nul". The capitalised entries show that the reserved names are matched
    // without regard to case.
    for (const std::string& key :
         {std::string(""), std::string("../escape"), std::string(".."), std::string("a/b"),
          std::string("a\\b"), std::string("/abs"), std::string("x..y"), std::string("nul\0key", 7),
          tooLong,
          // the game's own files beside the store
          std::string("prefs"), std::string("gameservices"), std::string("analytics"),
          std::string("quorvane"), std::string("Prefs"), std::string("ANALYTICS")}) {
        LogCapture::Clear();
        EXPECT_FALSE(JSONService::IsPlainKey(key)) << key;
        EXPECT_THROW(JSONService::Save(Best{1}, key), fs::filesystem_error) << key;
        EXPECT_THROW(JSONService::Get<Best>(key), fs::filesystem_error) << key;
        EXPECT_TRUE(LogCapture::Lines().empty()) << key;
    }
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_FALSE(fs::exists(outside));

    // The accepted side of the same limits: exactly kMaxKeyBytes, a single leading dot, spaces and
    // non-ASCII letters. "prefs2" and "my prefs" show that a reserved name is refused only as the
    // whole key, not as a part of it.
    for (const std::string& key :
         {std::string(JSONService::kMaxKeyBytes, 'k'), std::string(".hidden"),
          std::string("level 3 räume"), std::string("prefs2"), std::string("my prefs")}) {
        JSONService::Save(Best{2}, key);
        EXPECT_EQ(JSONService::Get<Best>(key), Best{2}) << key;
    }
}

TEST_F(JSONServiceTest, FileSystemErrorsReachTheCallerAndASaveThatFailsLogsNothing) {
    // A directory in the file's place makes both the write and the read fail, and does so for any
    // user, which permission bits would not do for root.
    fs::create_directory(dataDir / "best.json");
    LogCapture::Clear();
    EXPECT_THROW(JSONService::Save(Best{1}, "best"), fs::filesystem_error);
    EXPECT_THROW(JSONService::Get<Best>("best"), fs::filesystem_error);
    EXPECT_TRUE(LogCapture::Lines().empty());
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"best.json"}) << "the temporary file is gone";
}

TEST_F(JSONServiceTest, ASaveReplacesALinkPlantedAsTheFileInsteadOfWritingThroughIt) {
    const fs::path victim = dataDir / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dataDir / "best.json");
    JSONService::Save(Best{3}, "best");
    EXPECT_EQ(test_support::FileText(victim), "keep me");
    // is_symlink looks at the entry itself without following it, so this proves that the name no
    // longer holds a link.
    EXPECT_FALSE(fs::is_symlink(dataDir / "best.json"));
    EXPECT_EQ(JSONService::Get<Best>("best"), Best{3});
}

TEST_F(JSONServiceTest, ToJsonWrapsTheArrayInOneMemberCalledNotes) {
    EXPECT_EQ(JSONService::ToJson(std::vector<int>{3, 1, 2}), R"({"Notes":[3,1,2]})");
    EXPECT_EQ(JSONService::ToJson(std::vector<Best>{{4}}), R"({"Notes":[{"score":4}]})");
    const std::string pretty = JSONService::ToJson(std::vector<int>{3, 1, 2}, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    // Compared after parsing, so the test asks for line breaks in the pretty form but does not fix
    // the indentation.
    EXPECT_EQ(nlohmann::json::parse(pretty), nlohmann::json::parse(R"({"Notes":[3,1,2]})"));
    EXPECT_EQ(JSONService::ToJson(std::vector<int>{}), R"({"Notes":[]})");
}

TEST_F(JSONServiceTest, PreferenceFlagsStoreOneOrZeroAndReadOnlyOneAsTrue) {
    PreferenceFlags::SetBool("on", true);
    PreferenceFlags::SetBool("off", false);
    EXPECT_EQ(PlayerPrefs::GetInt("on"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("off"), 0);
    // Two near misses for true: an integer other than 1, and a string that merely looks like 1.
    PlayerPrefs::SetInt("two", 2);
    PlayerPrefs::SetString("text", "1");

    struct Case {
        const char* name;
        bool plain, withDefaultTrue, withDefaultFalse;
    };
    // The default counts only for an absent key. "two" and "text" are present, so they give false
    // even when the caller passes true as the default.
    for (const Case& c : {Case{"on", true, true, true}, Case{"off", false, false, false},
                          Case{"two", false, false, false}, Case{"text", false, false, false},
                          Case{"absent", false, true, false}}) {
        EXPECT_EQ(PreferenceFlags::GetBool(c.name), c.plain) << c.name;
        EXPECT_EQ(PreferenceFlags::GetBool(c.name, true), c.withDefaultTrue) << c.name;
        EXPECT_EQ(PreferenceFlags::GetBool(c.name, false), c.withDefaultFalse) << c.name;
    }
}

}  // namespace
