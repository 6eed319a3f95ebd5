/*
 * Exercises a preference store that holds typed values in memory and saves them as one JSON file,
 * from plain reads to damaged files, folder locks and failed writes. The fixture gives a test its
 * own temporary folder and resets the static store and the captured log before and after it. A
 * typical test opens the file, changes keys and flushes, then reopens the store or parses the file
 * itself. Tests that need the exact load result work on a PrefStore of their own. Folder listings,
 * log lines and the bytes on disk are the evidence.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Core/Log.h"
#include "platform/Core/TempFolder.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "support/FileText.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// store reads it. Binary mode keeps the bytes exactly as given.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The set makes comparisons independent of the order in which the folder is listed. A leftover
// temporary or a file named after a key shows up as an extra name.
std::set<std::string> FolderNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// The file, and the lock file of the instance that writes there.
const std::set<std::string> kFileAndLock{"prefs.json", "quorvane.lock"};

// Counts only the Error level, so lines of other levels do not disturb tests that expect an exact
// number of failures.
int ErrorLines() {
    int n = 0;
    for (const LogLine& l : LogCapture::Lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
}

// Holds a folder's lock as another running instance does: its own open of the lock file, locked.
class OtherInstance {
public:
    // An flock lock belongs to the open file description, so this separate open conflicts with the
    // store's own even inside one process. Construct it before the store opens the folder: with
    // LOCK_NB the check fails at once, instead of hanging, if the lock is already taken. O_CREAT
    // covers a folder that has no lock file yet.
    explicit OtherInstance(const fs::path& folder)
        : fd_(::open((folder / "quorvane.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor releases the lock. The lock file itself stays in the folder.
    ~OtherInstance() { ::close(fd_); }
    // A copy would close the same descriptor twice and could release the lock while the other
    // object still counts on it.
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

private:
    int fd_;
};

// The store and the log capture are static, so values or lines left by one test would reach the
// next without the resets on both sides.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        LogCapture::ResetForTests();
        LogCapture::SetEcho(false);
        // Only the path is formed here. No file exists until a test writes one or the store saves.
        file_ = temp_.path() / "prefs.json";
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        LogCapture::ResetForTests();
    }
    // Closes and opens the file again, as a new run would.
    void Reopen() {
        // Close writes pending changes, and the reset then drops all that is in memory, so
        // whatever is read after Open must have come from the file.
        PlayerPrefs::Close();
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Open(file_);
    }

    testutil::TempFolder temp_;
    // A test may point this at another folder before opening, and Reopen then follows it.
    fs::path file_;
};

// --- values in memory ---

TEST_F(PlayerPrefsTest, MissingKeysReadTheDefault) {
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "");
    EXPECT_EQ(PlayerPrefs::GetString("rope", "rope1"), "rope1");
    // The reads above must not have stored their defaults under the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

// Each row: which type the key holds; every getter of another type must return its default.
enum class Kind { Int, Float, String };

// Each Kind runs as a test of its own with a fresh folder, so "k" never holds a value left by
// another row.
class PlayerPrefsTypeTest : public PlayerPrefsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(PlayerPrefsTypeTest, ReadingAnotherTypeGivesTheDefault) {
    const Kind held = GetParam();
    PlayerPrefs::Open(file_);
    switch (held) {
        case Kind::Int:
            PlayerPrefs::SetInt("k", 5);
            break;
        case Kind::Float:
            PlayerPrefs::SetFloat("k", 5.5f);
            break;
        case Kind::String:
            PlayerPrefs::SetString("k", "5");
            break;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    // The defaults differ from what any conversion would give: an int 5 read as a float would be
    // 5.0, and the text "5" read as an int would be 5, not -1.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), held == Kind::Int ? 5 : -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), held == Kind::Float ? 5.5f : -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), held == Kind::String ? "5" : "d");
    // The same holds after a trip through the file.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), held == Kind::Int ? 5 : -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), held == Kind::Float ? 5.5f : -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), held == Kind::String ? "5" : "d");
}

INSTANTIATE_TEST_SUITE_P(PlayerPrefsTable, PlayerPrefsTypeTest,
                         ::testing::Values(Kind::Int, Kind::Float, Kind::String));

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheKey) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "x");
    // A key has one value across all types, so the int is gone once the string is set.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "x");
    PlayerPrefs::SetFloat("k", 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.0f);
    // One entry after three types shows that the values replaced each other and are not kept side
    // by side.
    EXPECT_EQ(PlayerPrefs::Store().values().size(), 1u);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    // This puts "b" into the file, so the empty store after Reopen proves that DeleteAll was
    // written too, not just applied in memory.
    PlayerPrefs::FlushIfChanged();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::FlushIfChanged();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Store().values().empty());
}

// A deletion that is the only change of its frame reaches the file with that frame's flush,
// whatever happened before it: a fresh run, a write just done, a key set back to its value.
TEST_F(PlayerPrefsTest, ADeletionAloneInItsFrameIsWrittenByThatFrame) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "2");
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::FlushIfChanged();
    Reopen();
    // Parses the file afresh on each call. A missing file or a missing "values" throws, which
    // fails the test instead of passing as an empty object.
    const auto onDisk = [&] { return json::parse(test_support::FileText(file_)).at("values"); };

    PlayerPrefs::DeleteKey("a");  // first change of a new run
    PlayerPrefs::FlushIfChanged();
    EXPECT_FALSE(onDisk().contains("a"));

    // Replaces the text "2" with an int. The flush that follows clears the pending change, so the
    // deletion after it has to request a write by itself.
    PlayerPrefs::SetInt("b", 5);
    PlayerPrefs::FlushIfChanged();
    PlayerPrefs::DeleteKey("b");  // right after a write
    PlayerPrefs::FlushIfChanged();
    EXPECT_FALSE(onDisk().contains("b"));

    PlayerPrefs::SetInt("c", 3);  // the value it holds: no change
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::FlushIfChanged();
    // With "a", "b" and "c" all deleted, "values" must still be there as an empty object.
    EXPECT_TRUE(onDisk().empty());
}

// --- persistence ---

TEST_F(PlayerPrefsTest, RoundTripThroughTheFile) {
    // The text with a zero byte needs its explicit length, 3 + 1 + 6 = 10. Built from the literal
    // alone it would end after "nul".
    const std::vector<std::string> texts = {
        "",
        "rope1",
        "h\xC3\xA9llo w\xC3\xB6rld",      // Latin letters with accents
        "\xE2\x9C\x93 \xF0\x9F\x8E\x89",  // a check mark and an emoji
        std::string("nul\0inside", 10),   // U+0000 is valid UTF-8
        "quote \" backslash \\ slash / tab \t newline \n bell \x07",
        "\xEF\xBF\xBF \xF4\x8F\xBF\xBF",  // U+FFFF and U+10FFFF
        "{\"format\": 1}",                // JSON-looking text is just text
    };
    // Several keys look like paths or are awkward as file names. None of them equals a name such
    // as "t0", "f0" or "i0", which the loops below use for the other groups.
    const std::vector<std::string> keys = {"",
                                           "a/b",
                                           "../../etc/passwd",
                                           "C:\\x",
                                           "key with spaces",
                                           ".",
                                           "\n",
                                           "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                                           std::string("k\0y", 3),
                                           "Level"};
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded to
    // 16777216 before it is stored. The file has to return the float that was set, not the digits
    // written here.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0e-45f,  // smallest subnormal
                                       FLT_MAX,
                                       -FLT_MAX,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       16777217.0f,
                                       3.14159274f};
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 42};

    PlayerPrefs::Open(file_);
    for (std::size_t i = 0; i < texts.size(); ++i)
        PlayerPrefs::SetString("t" + std::to_string(i), texts[i]);
    // The value is the key's index, so two keys mistaken for each other would show a wrong number:
    // "" holds 0 and "Level" holds 9.
    for (std::size_t i = 0; i < keys.size(); ++i) PlayerPrefs::SetInt(keys[i], static_cast<int>(i));
    for (std::size_t i = 0; i < floats.size(); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < ints.size(); ++i)
        PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    PlayerPrefs::FlushIfChanged();
    Reopen();

    // The message is evaluated only when the check fails, so front() is not called while the log
    // is empty.
    EXPECT_EQ(LogCapture::Lines().size(), 0u) << LogCapture::Texts().front();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The default "missing" tells a lost key from the first text, which is itself empty.
        EXPECT_EQ(PlayerPrefs::GetString("t" + std::to_string(i), "missing"), texts[i]) << i;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<int>(i)) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compares bits, because NaN is unequal to itself and -0.0f equals 0.0f. A plain
        // comparison would reject a correct NaN and accept a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i), 99.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), -7), ints[i]) << i;
    }
    // Keys are data: nothing but the file itself was created.
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
}

TEST_F(PlayerPrefsTest, ReadsTheDocumentedLayout) {
    // JSON has no number for NaN or the infinities, so the layout spells them as strings inside a
    // "float" entry. A whole number such as 2 is also accepted there and reads as 2.0f.
    WriteFile(file_, R"({"format": 1, "values": {
        "Level": {"int": 3}, "rope": {"string": "rope1"}, "volume": {"float": 0.5},
        "whole": {"float": 2}, "n": {"float": "nan"}, "up": {"float": "inf"},
        "down": {"float": "-inf"}}})");
    PlayerPrefs::Open(file_);
    // Loading the file a second time yields the result to check, and must work on a store that
    // already holds these values.
    EXPECT_EQ(PlayerPrefs::Store().Load(file_), PrefStore::LoadResult::Loaded);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope1");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("n")));
    EXPECT_EQ(PlayerPrefs::GetFloat("up"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("down"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, FlushWritesACompleteFileAndLeavesNoTemporary) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetString("rope", "rope1");
    PlayerPrefs::FlushIfChanged();

    // A temporary left behind by the write would appear here as a third name.
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
    const json doc = json::parse(test_support::FileText(file_));
    EXPECT_EQ(doc.at("format"), 1);
    // Comparing the whole entry also shows that it carries one type tag and nothing else.
    EXPECT_EQ(doc.at("values").at("Level"), json({{"int", 3}}));
    EXPECT_EQ(doc.at("values").at("rope"), json({{"string", "rope1"}}));
    EXPECT_FALSE(PlayerPrefs::Store().dirty());

    // Another change, another complete file.
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("Level").at("int"), 4);
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
}

TEST_F(PlayerPrefsTest, NothingIsWrittenWhenNothingChanged) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::FlushIfChanged();
    // Opening a missing file does not create it. Only a change or an explicit Save does.
    EXPECT_FALSE(fs::exists(file_));

    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::FlushIfChanged();
    // If the first write had not happened, the file's absence further down would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(fs::exists(file_));
    // Remove it behind the store's back: any write would bring it back.
    fs::remove(file_);
    PlayerPrefs::FlushIfChanged();
    PlayerPrefs::SetInt("Level", 3);  // the same value
    // NaN differs from itself under ==, so a store that compared that way would see a change on
    // each such call and write again and again.
    PlayerPrefs::SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::DeleteKey("absent");
    PlayerPrefs::FlushIfChanged();
    EXPECT_FALSE(fs::exists(file_));

    // A real change brings the file back, which shows that the writes before it were skipped, not
    // failing.
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::FlushIfChanged();
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(PlayerPrefsTest, SaveWritesAtOnce) {
    PlayerPrefs::Open(file_);
    // Save writes whether or not anything changed, where FlushIfChanged would leave the file
    // missing.
    PlayerPrefs::Save();  // even an empty store
    EXPECT_EQ(json::parse(test_support::FileText(file_)),
              json::parse(R"({"format": 1, "values": {}})"));
    PlayerPrefs::SetInt("Level", 9);
    PlayerPrefs::Save();
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("Level").at("int"), 9);
}

TEST_F(PlayerPrefsTest, OpenAndCloseFlushPendingChangesAndResetDoesNot) {
    const fs::path other = temp_.path() / "other.json";
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Open(other);  // flushes the first file, then starts from the second
    // Values of the first file must not leak into the second.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("a").at("int"), 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(json::parse(test_support::FileText(other)).at("values").at("b").at("int"), 2);

    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 5);
    // The reset discards the pending 5 without writing, so the file keeps the 1 saved when the
    // other file was opened.
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("a").at("int"), 1);
}

TEST_F(PlayerPrefsTest, BeforeOpenValuesStayInMemory) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::FlushIfChanged();
    // Without a file neither call has anywhere to write. That is a normal state, so it creates
    // nothing and logs nothing.
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(FolderNames(temp_.path()).empty());
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsWarnedAndSavedWithReplacement) {
    PlayerPrefs::Open(file_);
    const std::string bad = "ok \xFF\xFE end";
    PlayerPrefs::SetString("name", bad);
    // The warning comes when the value is set, before any flush.
    EXPECT_EQ(LogCapture::Count("not valid UTF-8"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("name"), bad);  // kept as given in memory
    PlayerPrefs::SetString("other", "fine");
    PlayerPrefs::FlushIfChanged();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("other"), "fine");  // the file as a whole still saved
    // The bytes FF and FE can never occur in UTF-8. Each becomes one U+FFFD, written EF BF BD, so
    // two bad bytes give two replacement characters.
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
}

// --- damaged files ---

TEST_F(PlayerPrefsTest, MissingFileIsAnEmptyStoreWithoutLog) {
    PrefStore store;
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Missing);
    EXPECT_TRUE(store.values().empty());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, FileThatIsNotJsonIsSetAsideAndReported) {
    const std::string garbage = "{\"format\": 1, \"values\": {\"Level\": {\"int\": 3";  // cut off
    WriteFile(file_, garbage);
    PrefStore store;
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Corrupt);
    EXPECT_TRUE(store.values().empty());
    // Stops the test when there is no line, since the checks below index the first one.
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    const std::string& line = LogCapture::Lines()[0].text;
    EXPECT_EQ(LogCapture::Lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find("not valid JSON"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(test_support::FileText(temp_.path() / "prefs.json.corrupt"), garbage);

    // A second bad file does not overwrite the first one set aside.
    WriteFile(file_, "second");
    // The same store loads again. The name ending in ".corrupt" is taken, so the second file goes
    // to ".corrupt.1".
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Corrupt);
    EXPECT_EQ(test_support::FileText(temp_.path() / "prefs.json.corrupt"), garbage);
    EXPECT_EQ(test_support::FileText(temp_.path() / "prefs.json.corrupt.1"), "second");

    // The store works on afterwards and writes a fresh file.
    store.Set("Level", 1);
    // Setting the bad file aside freed its name, so this write covers nothing that was damaged.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("Level").at("int"), 1);
}

// Each parameter is the full text of one file that must be rejected as a whole.
class PlayerPrefsShapeTest : public PlayerPrefsTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayerPrefsShapeTest, WrongShapeIsSetAsideAndReported) {
    const std::string text = GetParam();
    WriteFile(file_, text);
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(PlayerPrefs::Store().values().empty());
    // One line for the whole file, unlike unreadable entries, which are reported one by one.
    ASSERT_EQ(LogCapture::Lines().size(), 1u) << text;
    const std::string& line = LogCapture::Lines()[0].text;
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find("moved to"), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(test_support::FileText(temp_.path() / "prefs.json.corrupt"), text);
}

// The rows run from blank files through wrong top-level types, a missing or different "format" and
// a "values" that is not an object. 1e400 is beyond even a double, so the parser refuses the whole
// text, while the 1e300 in the next test fits a double and costs only its own entry. The last row
// holds a byte that is not UTF-8.
INSTANTIATE_TEST_SUITE_P(
    PlayerPrefsTable, PlayerPrefsShapeTest,
    ::testing::Values("", "   ", "[]", "42", "\"text\"", "null", "{}", R"({"values": {}})",
                      R"({"format": 2, "values": {}})", R"({"format": "1", "values": {}})",
                      R"({"format": 1})", R"({"format": 1, "values": []})",
                      R"({"format": 1, "values": null})",
                      R"({"format": 1, "values": {"x": {"float": 1e400}}})",
                      "{\"format\": 1, \"values\": {\"k\": {\"string\": \"\xFF\"}}}"));

TEST_F(PlayerPrefsTest, UnreadableEntriesAreDroppedOneByOneAndTheOriginalKept) {
    // Of the 14 entries 10 are dropped and 4 kept. 4294967296 is 2^32 and would wrap to 0 in a
    // 32-bit int; -2147483649 is one below the smallest int, while "edge" is exactly that smallest
    // int and stays. 1e300 exceeds the largest float, about 3.4e38.
    const std::string original = R"({"format": 1, "values": {
        "good": {"int": 3},
        "fraction": {"int": 3.5},
        "huge": {"int": 4294967296},
        "tiny": {"int": -2147483649},
        "unknown": {"bool": true},
        "two": {"int": 1, "string": "x"},
        "bare": 5,
        "empty": {},
        "wide": {"float": 1e300},
        "word": {"float": "many"},
        "number": {"string": 5},
        "okFloat": {"float": 0.25},
        "okText": {"string": "x"},
        "edge": {"int": -2147483648}}})";
    WriteFile(file_, original);
    PrefStore store;
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Partial);

    EXPECT_EQ(store.values().size(), 4u);
    // The store's getters return a pointer that is null when there is no such value, so each is
    // asserted before it is dereferenced.
    ASSERT_NE(store.GetInt("good"), nullptr);
    EXPECT_EQ(*store.GetInt("good"), 3);
    ASSERT_NE(store.GetInt("edge"), nullptr);
    EXPECT_EQ(*store.GetInt("edge"), INT_MIN);
    ASSERT_NE(store.GetFloat("okFloat"), nullptr);
    EXPECT_EQ(*store.GetFloat("okFloat"), 0.25f);
    ASSERT_NE(store.GetString("okText"), nullptr);
    EXPECT_EQ(*store.GetString("okText"), "x");

    EXPECT_EQ(ErrorLines(), 10);
    for (const char* key : {"fraction", "huge", "tiny", "unknown", "two", "bare", "empty", "wide",
                            "word", "number"}) {
        EXPECT_EQ(LogCapture::Count("\"" + std::string(key) + "\" dropped"), 1) << key;
    }
    // Nothing that could be read is lost: the original sits beside the file, untouched.
    EXPECT_EQ(test_support::FileText(temp_.path() / "prefs.json.corrupt"), original);
    // A partly readable file is copied aside and stays in place, where a corrupt one is moved
    // away.
    EXPECT_EQ(test_support::FileText(file_), original);

    // The next flush writes a clean file, which then loads without a word.
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.SaveIfDirty());
    // Removes the ten errors of the first load, so the last check counts only the second.
    LogCapture::Clear();
    PrefStore again;
    EXPECT_EQ(again.Load(file_), PrefStore::LoadResult::Loaded);
    EXPECT_EQ(again.values(), store.values());
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, StaleTemporaryDoesNotStopLoading) {
    WriteFile(file_, R"({"format": 1, "values": {"Level": {"int": 3}}})");
    WriteFile(temp_.path() / "prefs.json.tmp", "{\"format\": 1, \"val");  // a crash mid-write
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::FlushIfChanged();
    // The write also disposes of the stale temporary, since it uses the same name.
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
}

TEST_F(PlayerPrefsTest, StaleTemporaryWithoutFileIsIgnored) {
    // The temporary is complete and valid here and still does not count: only a file under the
    // final name is loaded.
    WriteFile(temp_.path() / "prefs.json.tmp", R"({"format": 1, "values": {"Level": {"int": 3}}})");
    PrefStore store;
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Missing);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(LogCapture::Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, WriteFailureIsLoggedOnceAndRetriedOnTheNextChange) {
    const fs::path folder = temp_.path() / "data";
    fs::create_directories(folder);
    file_ = folder / "prefs.json";
    PlayerPrefs::Open(file_);
    // The folder disappears after Open, so opening succeeds and the write is the first thing to
    // fail. The lock file goes with it.
    fs::remove_all(folder);

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(LogCapture::Contains(file_.string()));
    // Two separate states: unsaved means that changes have not reached the disk, dirty that the
    // next flush should try. A failed write leaves the first set and clears the second, so a
    // lasting fault is not retried on every frame.
    EXPECT_TRUE(PlayerPrefs::Store().unsaved());
    EXPECT_FALSE(PlayerPrefs::Store().dirty());  // no retry until something changes
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::FlushIfChanged();
    PlayerPrefs::FlushIfChanged();
    PlayerPrefs::Save();
    // Further failures in the same run of failures add no lines, so the count stays at 1.
    EXPECT_EQ(ErrorLines(), 1);

    // The folder comes back: the next change writes everything, including the earlier values.
    fs::create_directories(folder);
    // The folder is back but nothing has changed since the last failure, so this flush does not
    // write.
    PlayerPrefs::FlushIfChanged();
    EXPECT_FALSE(fs::exists(file_));
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::FlushIfChanged();
    EXPECT_FALSE(PlayerPrefs::Store().unsaved());
    const json values = json::parse(test_support::FileText(file_)).at("values");
    EXPECT_EQ(values.size(), 3u);
    // The new folder holds no lock file, because the old one was deleted with the folder and is
    // not created again by a save.
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"prefs.json"});

    // A later failure is reported again, and Close tries once more before letting go.
    fs::remove_all(folder);
    // The successful write ended the earlier run of failures, so this one is logged anew and the
    // count goes from 1 to 2.
    PlayerPrefs::SetInt("d", 4);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(ErrorLines(), 2);
    fs::create_directories(folder);
    // The failed flush left the store not dirty, yet Close still writes because changes are
    // unsaved. All four values, "a" to "d", arrive.
    PlayerPrefs::Close();
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").size(), 4u);
}

TEST_F(PlayerPrefsTest, WriteFailureWhenTheFolderIsAFile) {
    // A regular file stands where a folder is needed, so nothing can be created below it. Opening
    // and flushing together must log one error and throw nothing, and the value stays usable in
    // memory.
    WriteFile(temp_.path() / "blocker", "x");
    file_ = temp_.path() / "blocker" / "prefs.json";
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    EXPECT_NO_THROW(PlayerPrefs::FlushIfChanged());
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, AFileInTheWayOfReadingMakesTheStoreMemoryOnly) {
    // This makes the preference path itself a folder, so it exists but cannot be read as a file.
    // The result must be Unreadable, not Missing, since a missing file would leave the store free
    // to write.
    fs::create_directories(file_ / "inside");
    PrefStore store;
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Unreadable);
    EXPECT_TRUE(LogCapture::Contains("kept in memory only"));
    store.Set("a", 1);
    EXPECT_FALSE(store.SaveIfDirty()) << "nothing is written over what could not be read";
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
}

TEST_F(PlayerPrefsTest, RenameFailureLeavesNoTemporary) {
    // A non-empty folder appears where the file should be after the store opened: the rename
    // over it fails.
    PrefStore store;
    // Missing leaves the store writable, so the save below gets as far as the rename.
    EXPECT_EQ(store.Load(file_), PrefStore::LoadResult::Missing);
    fs::create_directories(file_ / "inside");
    store.Set("a", 1);
    EXPECT_FALSE(store.SaveIfDirty());
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(LogCapture::Contains("rename"));
    // The folder in the way is itself named prefs.json, so the usual two names still match. A
    // temporary left after the failed rename would be a third.
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
}

// --- one writer per data folder ---

TEST_F(PlayerPrefsTest, WhileAnotherInstanceHoldsTheFolderChangesStayInMemory) {
    const std::string saved = R"({"format": 1, "values": {"Level": {"int": 3}}})";
    WriteFile(file_, saved);
    {
        // Takes the lock before Open, so the store finds it held. The inner scope releases it
        // again before the second half of the test.
        OtherInstance other(temp_.path());
        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3) << "the player's values are read";
        // The player is told at Open, before any progress is made that would be lost.
        ASSERT_EQ(ErrorLines(), 1);
        EXPECT_TRUE(LogCapture::Contains("another instance of the game is using " +
                                         temp_.path().string() +
                                         "; the progress of this run will not be saved"));
        PlayerPrefs::SetInt("Level", 4);
        PlayerPrefs::FlushIfChanged();
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
        EXPECT_EQ(test_support::FileText(file_), saved);
        // Close returns a text that says why changes were lost, or an empty string when nothing
        // was.
        const std::string lost = PlayerPrefs::Close();
        EXPECT_NE(lost.find("another instance"), std::string::npos) << lost;
        EXPECT_EQ(test_support::FileText(file_), saved);
        EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
    }
    // Once the other instance is gone, this one writes again.
    PlayerPrefs::ResetForTests();
    // Open tries for the lock again, so having been refused once does not keep the store in memory
    // for good.
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Level", 5);
    EXPECT_EQ(PlayerPrefs::Close(), "");
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("Level").at("int"), 5);
}

TEST_F(PlayerPrefsTest, WhileAnotherInstanceHoldsTheFolderADamagedFileIsLeftWhereItIs) {
    // The first text is broken as a whole and the second has one bad entry, "b". Both would
    // normally put a copy aside, but an instance without the lock must not touch the folder.
    for (const std::string text :
         {"{\"format\": 1, \"val", R"({"format": 1, "values": {"a": {"int": 1}, "b": 7}})"}) {
        WriteFile(file_, text);
        // Declared before the store, so it is destroyed after it and the lock is held for the
        // store's whole life. Each round releases it before the next one takes it.
        OtherInstance other(temp_.path());
        PrefStore store;
        store.Load(file_);
        EXPECT_EQ(test_support::FileText(file_), text);
        EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock) << "nothing set aside for " << text;
        // A partial load normally asks for a rewrite. Here it must not, as the file belongs to the
        // other instance.
        EXPECT_FALSE(store.dirty());
    }
}

TEST_F(PlayerPrefsTest, CloseSaysWhetherTheChangesOfTheRunReachedTheDisk) {
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::Close(), "") << "saved on the way out";
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("a").at("int"), 1);

    const fs::path folder = temp_.path() / "gone";
    fs::create_directories(folder);
    PlayerPrefs::Open(folder / "prefs.json");
    fs::remove_all(folder);  // as a full or read-only disk would refuse the write
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::FlushIfChanged();
    // Close tries the write once more, fails again and names the file in its answer.
    const std::string lost = PlayerPrefs::Close();
    EXPECT_NE(lost.find("could not save " + (folder / "prefs.json").string()), std::string::npos)
        << lost;

    PlayerPrefs::SetInt("a", 3);  // no file was ever opened
    // The Close before this let go of its file, so the 3 has nowhere to go and counts as lost.
    EXPECT_NE(PlayerPrefs::Close(), "");
    PlayerPrefs::Open(file_);
    // The 3 lost before this Open is not held against the new file, which has no changes of its
    // own.
    EXPECT_EQ(PlayerPrefs::Close(), "") << "nothing changed, nothing lost";
}

// --- files that are not what they seem ---

TEST_F(PlayerPrefsTest, ALinkPlantedUnderTheTemporaryNameIsRemovedNotWrittenThrough) {
    testutil::TempFolder outside;
    const fs::path victim = outside.path() / "victim";
    WriteFile(victim, "precious");
    // Opening this name for writing in the ordinary way would follow the link and overwrite the
    // target, so the name has to be cleared first.
    fs::create_symlink(victim, temp_.path() / "prefs.json.tmp");
    PlayerPrefs::Open(file_);
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(test_support::FileText(victim), "precious");
    // The link is gone as well: neither it nor a new temporary remains.
    EXPECT_EQ(FolderNames(temp_.path()), kFileAndLock);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
}

TEST_F(PlayerPrefsTest, ALinkPlantedAsTheFileIsSetAsideAndNeverWrittenThrough) {
    testutil::TempFolder outside;
    const fs::path victim = outside.path() / "victim";
    WriteFile(victim, "precious");
    fs::create_symlink(victim, file_);
    PlayerPrefs::Open(file_);  // not a preference file: set aside, the link and not its target
    // With the link moved away the name is free and the store stays writable, so this change ends
    // up in a new regular file.
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(test_support::FileText(victim), "precious");
    // Looks at the link itself and does not follow it, so a file written through the link would be
    // caught here.
    EXPECT_FALSE(fs::is_symlink(file_));
    EXPECT_EQ(json::parse(test_support::FileText(file_)).at("values").at("Level").at("int"), 2);
}

TEST_F(PlayerPrefsTest, AFileLargerThanTheLimitIsNotReadAndNeverWrittenOver) {
    WriteFile(file_, "{}");
    // 16 × 2^20 + 1 = 16,777,217 bytes, one more than the limit allows.
    const std::uintmax_t size = (std::uintmax_t{16} << 20) + 1;
    fs::resize_file(file_, size);  // sparse: nothing of it is on disk
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(LogCapture::Contains("is larger than 16 MiB"));
    // Unlike a damaged file, one that is too large is not moved aside. It stays in place and the
    // store stops writing for this run.
    EXPECT_TRUE(LogCapture::Contains("kept in memory only"));
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::FlushIfChanged();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    // The value 2 lived only in memory, so Close has to report the loss.
    EXPECT_NE(PlayerPrefs::Close(), "");
    EXPECT_EQ(fs::file_size(file_), size);
}

}  // namespace
