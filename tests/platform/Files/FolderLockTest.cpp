// The data folder's lock: shared by the holders of one process, busy for everybody else, and
// gone with its holder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/Core/TempFolder.h"
#include "platform/Files/FolderLock.h"

namespace fs = std::filesystem;
using platform::FolderLock;

namespace {

// Tries the lock the way another process does: its own open of the lock file.
bool LockableFromOutside(const fs::path& folder) {
    const int fd =
        ::open((folder / FolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

class FolderLockTest : public ::testing::Test {
protected:
    testutil::TempFolder temp_;
};

TEST_F(FolderLockTest, HoldersInOneProcessShareItAndOthersFindItBusyUntilTheLastLetsGo) {
    FolderLock first = FolderLock::Acquire(temp_.path());
    ASSERT_TRUE(first.held()) << first.failure();
    // Another spelling of the same folder finds the same lock.
    FolderLock second = FolderLock::Acquire(temp_.path() / "." / "");
    EXPECT_TRUE(second.held()) << second.failure();
    EXPECT_FALSE(LockableFromOutside(temp_.path()));

    first.Release();
    EXPECT_FALSE(first.held());
    EXPECT_FALSE(LockableFromOutside(temp_.path())) << "the second holder keeps it";
    second.Release();
    EXPECT_TRUE(LockableFromOutside(temp_.path()));
    EXPECT_TRUE(fs::is_regular_file(temp_.path() / FolderLock::kFileName))
        << "the lock file stays: removing it would let two processes lock two files";
}

TEST_F(FolderLockTest, BusyWhileAnotherProcessHoldsIt) {
    const int other =
        ::open((temp_.path() / FolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    FolderLock lock = FolderLock::Acquire(temp_.path());
    EXPECT_EQ(lock.state(), FolderLock::State::Busy);
    EXPECT_NE(lock.failure().find("another instance of the game is using " + temp_.path().string()),
              std::string::npos)
        << lock.failure();
    ::close(other);  // the other instance ends, however it ends
    EXPECT_TRUE(FolderLock::Acquire(temp_.path()).held());
}

TEST_F(FolderLockTest, UnusableWithoutAFolderOrThroughALink) {
    FolderLock missing = FolderLock::Acquire(temp_.path() / "absent");
    EXPECT_EQ(missing.state(), FolderLock::State::Unusable);
    EXPECT_NE(missing.failure().find("absent"), std::string::npos) << missing.failure();

    testutil::TempFolder elsewhere;
    std::ofstream(elsewhere.path() / "target") << "";
    fs::create_symlink(elsewhere.path() / "target", temp_.path() / FolderLock::kFileName);
    EXPECT_EQ(FolderLock::Acquire(temp_.path()).state(), FolderLock::State::Unusable);
}

}  // namespace
