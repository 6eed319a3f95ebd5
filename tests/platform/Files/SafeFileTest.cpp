// The bounded reader refuses what is not a plain file of a sane size; the writer replaces a file
// whole, never through a planted link and never torn by a second writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Core/TempFolder.h"
#include "platform/Files/SafeFile.h"

namespace fs = std::filesystem;
using platform::SafeFile;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return std::move(s).str();
}

// Links are listed under their own names and not followed. The set makes comparisons independent
// of the order in which the folder is read.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class SafeFileTest : public ::testing::Test {
protected:
    testutil::TempFolder temp_;
    testutil::TempFolder outside_;  // where planted links point
};

struct Refused {
    const char* what;
    std::string path;  // empty: made by the test
    const char* reason;
};

TEST_F(SafeFileTest, ReadRefusesFoldersDevicesAndPipesNamingThem) {
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that opened
    // it without care would hang this test.
    const fs::path fifo = temp_.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Refused cases[] = {{"a folder", "/", "/: is a folder, not a file"},
                             {"a device", "/dev/zero", "/dev/zero: is a device, not a file"},
                             {"a pipe without a writer", fifo.string(), "pipe: is a pipe"}};
    for (const Refused& c : cases) {
        // Starts with old content to show that a failed read clears the caller's text instead of
        // leaving stale data in it.
        std::string text = "left over", error;
        EXPECT_EQ(SafeFile::Read(c.path, 1 << 20, text, error), SafeFile::ReadResult::Failed)
            << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(text.empty()) << c.what;
    }
    std::string text, error;
    EXPECT_EQ(SafeFile::Read(temp_.path() / "absent", 100, text, error),
              SafeFile::ReadResult::Missing);
    // The parent here is a pipe, not a folder, so nothing can exist below it. That counts as
    // Missing, just like an absent name, and not as Failed.
    EXPECT_EQ(SafeFile::Read(temp_.path() / "pipe" / "below", 100, text, error),
              SafeFile::ReadResult::Missing);
}

TEST_F(SafeFileTest, ReadStopsAtTheLimitEvenWhenTheSizeSaysNothing) {
    const fs::path file = temp_.path() / "data.json";
    std::ofstream(file) << std::string(100, 'x');
    std::string text, error;
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail a limit of 99. On failure no
    // truncated text is handed out.
    EXPECT_EQ(SafeFile::Read(file, 100, text, error), SafeFile::ReadResult::Read);
    EXPECT_EQ(text, std::string(100, 'x'));
    EXPECT_EQ(SafeFile::Read(file, 99, text, error), SafeFile::ReadResult::Failed);
    EXPECT_NE(error.find("data.json: is larger than 99 bytes"), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
    // A sparse file is refused by its size before anything is read.
    fs::resize_file(file, (std::uintmax_t{16} << 20) + 1);
    // The file is one byte over 16 MiB, the smallest size this limit must refuse. The message
    // gives large limits in MiB and small ones in bytes.
    EXPECT_EQ(SafeFile::Read(file, SafeFile::kMaxDataFileBytes, text, error),
              SafeFile::ReadResult::Failed);
    EXPECT_NE(error.find("is larger than 16 MiB"), std::string::npos) << error;
    // Files under /proc say they are empty and go on: the limit still holds.
    EXPECT_EQ(SafeFile::Read("/proc/self/maps", 16, text, error), SafeFile::ReadResult::Failed);
    EXPECT_NE(error.find("is larger than 16 bytes"), std::string::npos) << error;
}

TEST_F(SafeFileTest, WriteReplacesTheFileWholeAndLeavesNothingElse) {
    const fs::path file = temp_.path() / "prefs.json";
    std::string error;
    ASSERT_TRUE(SafeFile::Write(file, "first", error)) << error;
    ASSERT_TRUE(SafeFile::Write(file, "second, longer", error)) << error;
    EXPECT_EQ(ReadAll(file), "second, longer");
    EXPECT_EQ(Names(temp_.path()), std::set<std::string>{"prefs.json"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for the group
    // or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's data is the player's alone";

    // A failure leaves the target as it was and no temporary behind.
    EXPECT_FALSE(SafeFile::Write(temp_.path() / "missing" / "prefs.json", "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // A file cannot be renamed over a folder, so this write fails at its last step. That makes it
    // the case where a temporary could be left behind, which the final listing rules out.
    fs::create_directories(temp_.path() / "taken" / "inside");
    EXPECT_FALSE(SafeFile::Write(temp_.path() / "taken", "x", error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    EXPECT_EQ(Names(temp_.path()), (std::set<std::string>{"prefs.json", "taken"}));
}

TEST_F(SafeFileTest, PlantedLinksAreNeverWrittenThrough) {
    const fs::path victim = outside_.path() / "victim";
    std::ofstream(victim) << "precious";
    const fs::path file = temp_.path() / "prefs.json";
    // Under the fixed temporary name of earlier versions, and as the target itself.
    fs::create_symlink(victim, temp_.path() / "prefs.json.tmp");
    // Renaming onto a link replaces the link itself, whereas opening it for writing would have
    // changed the victim.
    fs::create_symlink(victim, file);
    std::string error;
    ASSERT_TRUE(SafeFile::Write(file, "saved", error)) << error;
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file)) << "the link is replaced, not followed";
    EXPECT_EQ(ReadAll(file), "saved");
}

TEST_F(SafeFileTest, TwoWritersOfOneFileNeverTearIt) {
    const fs::path file = temp_.path() / "prefs.json";
    // Large enough that a write takes many system calls and interleaving would show.
    const std::string a(1 << 18, 'a'), b(1 << 18, 'b');
    std::string error;
    // The file must exist before the reader starts: ReadAll returns an empty string for a missing
    // file, and that would be counted as torn.
    ASSERT_TRUE(SafeFile::Write(file, a, error));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& data) {
        for (int i = 0; i < 40; ++i) {
            std::string why;
            // Both writer threads share this counter, so it is atomic.
            if (!SafeFile::Write(file, data, why)) ++failures;
        }
    };
    // Plain ints are enough: only the reader thread changes them, and the test looks at them after
    // joining it.
    int torn = 0, reads = 0;
    std::thread first(writer, a), second(writer, b);
    std::thread reader([&] {
        while (!done) {
            const std::string seen = ReadAll(file);
            ++reads;
            // Each writer uses a single letter, so a mix, a short read or an empty file differs
            // from both complete contents.
            if (seen != a && seen != b) ++torn;
        }
    });
    first.join();
    second.join();
    // Set only after both writers are joined, so the reader keeps checking for as long as writes
    // are going on.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // Without a single read, the zero for torn files would prove nothing.
    EXPECT_GT(reads, 0);
    // After 81 writes no temporary remains, not even from writers that overlapped.
    EXPECT_EQ(Names(temp_.path()), std::set<std::string>{"prefs.json"});
}

TEST_F(SafeFileTest, StaleTemporariesOfTheFileGoAndNothingElse) {
    const fs::path folder = temp_.path();
    // Two of these names are to go: the plain .tmp and the one with exactly six characters after
    // the dash. Three or seven characters do not match, and neither does another file's temporary.
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-a1B2c3", "prefs.json.tmp-abc",
                             "prefs.json.tmp-abcdefg", "other.json.tmp-a1B2c3", "prefs.json"})
        std::ofstream(folder / name) << "x";
    // The name matches, but it is a folder, so it stays.
    fs::create_directories(folder / "prefs.json.tmp-zzzzzz");
    // A link with a matching name is removed as a link. The file it points to must survive, which
    // the last check confirms.
    fs::create_symlink(outside_.path() / "victim", folder / "prefs.json.tmp-LINK00");
    std::ofstream(outside_.path() / "victim") << "precious";

    SafeFile::RemoveStaleTemporaries(folder / "prefs.json");
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"prefs.json", "prefs.json.tmp-abc", "prefs.json.tmp-abcdefg",
                                     "other.json.tmp-a1B2c3", "prefs.json.tmp-zzzzzz"}));
    EXPECT_EQ(ReadAll(outside_.path() / "victim"), "precious");
}

}  // namespace
