// FolderLock: flock() on the folder's lock file, shared by every holder in the process.
#include "platform/Files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

// One open lock file; closing it drops the lock.
struct FolderLock::Shared {
    int fd = -1;
    std::pair<dev_t, ino_t> key;
    ~Shared();
};

namespace {

// Both never destroyed: a lock held by a static store is released during exit, possibly after
// statics made later than that store are gone.
std::mutex& TableMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// By the lock file's identity, so two spellings of one folder find the same entry. Locks in
// other processes conflict with ours; a second flock() from this process on another descriptor
// would conflict too, hence the sharing.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock::Shared>>& Table() {
    static auto* table = new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock::Shared>>;
    return *table;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

}  // namespace

FolderLock::Shared::~Shared() {
    {
        std::lock_guard<std::mutex> guard(TableMutex());
        auto it = Table().find(key);
        if (it != Table().end() && it->second.expired()) Table().erase(it);
    }
    if (fd >= 0) ::close(fd);
}

FolderLock FolderLock::Acquire(const fs::path& folder) {
    FolderLock lock;
    const fs::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        lock.state_ = State::Unusable;
        lock.failure_ = "cannot open the lock file " + file.string() + ": " + ErrnoText(errno);
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock.state_ = State::Unusable;
        lock.failure_ = "the lock file " + file.string() + " is not a regular file";
        return lock;
    }
    const std::pair<dev_t, ino_t> key{info.st_dev, info.st_ino};

    std::lock_guard<std::mutex> guard(TableMutex());
    if (auto it = Table().find(key); it != Table().end()) {
        if (std::shared_ptr<Shared> shared = it->second.lock()) {
            ::close(fd);
            lock.shared_ = std::move(shared);
            lock.state_ = State::Held;
            return lock;
        }
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.state_ = State::Busy;
            lock.failure_ = "another instance of the game is using " + folder.string();
        } else {
            lock.state_ = State::Unusable;
            lock.failure_ = "cannot lock " + file.string() + ": " + ErrnoText(err);
        }
        return lock;
    }
    auto shared = std::make_shared<Shared>();
    shared->fd = fd;
    shared->key = key;
    Table()[key] = shared;
    lock.shared_ = std::move(shared);
    lock.state_ = State::Held;
    return lock;
}

void FolderLock::Release() {
    shared_.reset();
    state_ = State::None;
    failure_.clear();
}

}  // namespace platform
