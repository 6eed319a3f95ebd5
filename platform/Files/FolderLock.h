// FolderLock: one instance of the game writes to a data folder at a time.
//
// The lock is an advisory flock() on the file "quorvane.lock" inside the folder (created with
// mode 0600 if missing, never through a symbolic link, never removed: removing a lock file lets
// two processes lock two different files). The first instance to take it writes; another
// instance finds it busy and keeps its changes in memory. The system drops the lock when the
// holder ends, however it ends, so a killed instance never leaves the folder locked.
//
// Within one process every holder of one folder shares the same lock, so the stores that write
// there do not shut each other out. Game-thread use; the shared table itself is guarded.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class FolderLock {
public:
    static constexpr const char* kFileName = "quorvane.lock";

    enum class State {
        None,     // not tried, or released
        Held,     // this process holds the folder's lock
        Busy,     // another process holds it
        Unusable  // the lock file could not be opened or locked (no folder, read-only, ...)
    };

    FolderLock() = default;
    FolderLock(FolderLock&&) noexcept = default;
    FolderLock& operator=(FolderLock&&) noexcept = default;
    ~FolderLock() = default;

    // Tries to take the lock of `folder` without waiting.
    static FolderLock Acquire(const std::filesystem::path& folder);

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock is not held, naming the folder; empty while held or not tried.
    const std::string& failure() const { return failure_; }
    // Lets go; the folder stays locked while another holder in this process keeps it.
    void Release();

    struct Shared;  // the open lock file shared by a process's holders; internal

private:
    std::shared_ptr<Shared> shared_;
    State state_ = State::None;
    std::string failure_;
};

}  // namespace platform
