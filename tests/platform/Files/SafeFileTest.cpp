// The bounded reader refuses what is not a plain file of a sane size; the writer replaces a file
// whole, never through a planted link and never torn by a second writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Core/TempFolder.h"
#include "platform/Files/SafeFile.h"
#include "support/FileText.h"

namespace fs = std::filesystem;
using platform::SafeFile;

namespace {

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
    EXPECT_EQ(test_support::FileText(file), "second, longer");
    EXPECT_EQ(Names(temp_.path()), std::set<std::string>{"prefs.json"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's data is the player's alone";

    // A failure leaves the target as it was and no temporary behind.
    EXPECT_FALSE(SafeFile::Write(temp_.path() / "missing" / "prefs.json", "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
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
    fs::create_symlink(victim, file);
    std::string error;
    ASSERT_TRUE(SafeFile::Write(file, "saved", error)) << error;
    EXPECT_EQ(test_support::FileText(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file)) << "the link is replaced, not followed";
    EXPECT_EQ(test_support::FileText(file), "saved");
}

TEST_F(SafeFileTest, TwoWritersOfOneFileNeverTearIt) {
    const fs::path file = temp_.path() / "prefs.json";
    // Large enough that a write takes many system calls and interleaving would show.
    const std::string a(1 << 18, 'a'), b(1 << 18, 'b');
    std::string error;
    ASSERT_TRUE(SafeFile::Write(file, a, error));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& data) {
        for (int i = 0; i < 40; ++i) {
            std::string why;
            if (!SafeFile::Write(file, data, why)) ++failures;
        }
    };
    int torn = 0, reads = 0;
    std::thread first(writer, a), second(writer, b);
    std::thread reader([&] {
        while (!done) {
            const std::string seen = test_support::FileText(file);
            ++reads;
            if (seen != a && seen != b) ++torn;
        }
    });
    first.join();
    second.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(Names(temp_.path()), std::set<std::string>{"prefs.json"});
}

TEST_F(SafeFileTest, StaleTemporariesOfTheFileGoAndNothingElse) {
    const fs::path folder = temp_.path();
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-a1B2c3", "prefs.json.tmp-abc",
                             "prefs.json.tmp-abcdefg", "other.json.tmp-a1B2c3", "prefs.json"})
        std::ofstream(folder / name) << "x";
    fs::create_directories(folder / "prefs.json.tmp-zzzzzz");
    fs::create_symlink(outside_.path() / "victim", folder / "prefs.json.tmp-LINK00");
    std::ofstream(outside_.path() / "victim") << "precious";

    SafeFile::RemoveStaleTemporaries(folder / "prefs.json");
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"prefs.json", "prefs.json.tmp-abc", "prefs.json.tmp-abcdefg",
                                     "other.json.tmp-a1B2c3", "prefs.json.tmp-zzzzzz"}));
    EXPECT_EQ(test_support::FileText(outside_.path() / "victim"), "precious");
}

// A folder the game makes for itself is written only where it stands, never through a link put
// in its place after it was checked; a folder the player names may be a link.
TEST_F(SafeFileTest, WriteIntoAFolderThatMustNotBeALinkRefusesOne) {
    const fs::path link = temp_.path() / "shared";
    fs::create_directory_symlink(outside_.path(), link);
    std::string error;
    EXPECT_FALSE(SafeFile::Write(link / "picture.png", "png", error, SafeFile::FolderLink::Refuse));
    EXPECT_NE(error.find("cannot open the folder " + link.string() + ": it is a link"),
              std::string::npos)
        << error;
    EXPECT_TRUE(fs::is_empty(outside_.path()));
    EXPECT_TRUE(SafeFile::Write(link / "picture.png", "png", error)) << error;
    EXPECT_EQ(test_support::FileText(outside_.path() / "picture.png"), "png");
}

// --- appending ---

TEST_F(SafeFileTest, AppendRefusesWhatIsNotAFileAndChangesNothingOutside) {
    const fs::path victim = outside_.path() / "victim";
    std::ofstream(victim) << "precious";
    const fs::path log = temp_.path() / "calls.jsonl";
    struct Planted {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    const Planted cases[] = {
        {"a link to a file", [&] { fs::create_symlink(victim, log); }, "is a link, not a file"},
        {"a link to nothing", [&] { fs::create_symlink(outside_.path() / "new", log); },
         "is a link, not a file"},
        {"a folder", [&] { fs::create_directory(log); }, "is a folder, not a file"},
        {"a pipe without a reader", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
         "is a pipe, not a file"}};
    for (const Planted& c : cases) {
        fs::remove_all(log);
        c.plant();
        std::string error;
        EXPECT_FALSE(SafeFile::Append(log, "line\n", 1 << 20, error)) << c.what;
        EXPECT_NE(error.find(log.string() + ": " + c.reason), std::string::npos)
            << c.what << ": " << error;
        EXPECT_EQ(test_support::FileText(victim), "precious") << c.what;
        EXPECT_EQ(Names(outside_.path()), std::set<std::string>{"victim"}) << c.what;
    }
    // A pipe with a reader is refused as well, rather than fed.
    fs::remove_all(log);
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string error;
    EXPECT_FALSE(SafeFile::Append(log, "line\n", 1 << 20, error));
    EXPECT_NE(error.find("is a pipe, not a file"), std::string::npos) << error;
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
    ::close(reader);
}

// Past the limit the file becomes the older generation, replacing the one before; nothing is cut
// and no line is split between the two.
TEST_F(SafeFileTest, AppendRotatesToOneOlderGenerationPastTheLimit) {
    const fs::path log = temp_.path() / "calls.jsonl";
    const fs::path older = temp_.path() / "calls.1.jsonl";
    EXPECT_EQ(SafeFile::RotatedName(log), older);
    std::string error;
    const auto append = [&](const std::string& line) {
        EXPECT_TRUE(SafeFile::Append(log, line, 12, error)) << error;
    };
    append("first\n");
    append("secnd\n");  // 12 bytes: at the limit, not past it
    EXPECT_EQ(test_support::FileText(log), "first\nsecnd\n");
    EXPECT_FALSE(fs::exists(older));
    append("third\n");
    EXPECT_EQ(test_support::FileText(older), "first\nsecnd\n");
    EXPECT_EQ(test_support::FileText(log), "third\n");
    append("forth\n");
    append("fifth\n");
    EXPECT_EQ(test_support::FileText(older), "third\nforth\n");
    EXPECT_EQ(test_support::FileText(log), "fifth\n");
    append(std::string(40, 'x') + "\n");  // longer than the limit: alone in a new file
    EXPECT_EQ(test_support::FileText(older), "fifth\n");
    EXPECT_EQ(test_support::FileText(log), std::string(40, 'x') + "\n");
    EXPECT_EQ(Names(temp_.path()), (std::set<std::string>{"calls.jsonl", "calls.1.jsonl"}));

    // A link planted as the older generation is replaced by the rotation, not written through.
    const fs::path victim = outside_.path() / "victim";
    std::ofstream(victim) << "precious";
    fs::remove(older);
    fs::create_symlink(victim, older);
    append("sixth\n");
    EXPECT_EQ(test_support::FileText(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(older));
    EXPECT_EQ(test_support::FileText(older), std::string(40, 'x') + "\n");
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a new log is private";
}

}  // namespace
