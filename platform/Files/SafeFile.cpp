// SafeFile: bounded reads of regular files, and whole-file replacement through a private
// temporary.
#include "platform/Files/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        // Close() leaves -1 here, so a descriptor closed early is not closed again, which could
        // hit an unrelated file that had since been given the same number.
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; the result of close(), which reports late write errors on some file systems.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Has no case for a symbolic link, since fstat on an open descriptor never shows one. Callers that
// look at the name itself test S_ISLNK first.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// write() may take only part of the data, so the loop moves on by what was taken: 10 bytes of
// which 4 go out leave 6 for the next round. On false, errno still holds the cause for the
// caller's message. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Six letters and digits; each thread draws from its own generator.
std::string RandomSuffix() {
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Being thread_local, the generator needs no lock. The thread's id goes into the seed to help
    // keep threads apart even where random_device repeats itself.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{
            device(), device(), device(),
            static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()))};
        return std::mt19937_64(seed);
    }();
    // The bounds are inclusive and sizeof counts the closing NUL: 62 characters give 63, so the
    // last index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kAlphabet[pick(generator)];
    return suffix;
}

// Must match the names Write makes, or leftovers stay behind. For "a.json", "a.json.tmp-Ab3xY9"
// fits, while "a.json.tmp-Ab3_Y9" and "a.json.tmp-Ab3" are left alone.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp";
    if (entry == prefix) return true;  // the fixed name of earlier versions
    // The 7 is the dash and the six characters after it. Testing the length first also keeps the
    // index of the dash within the entry.
    if (entry.size() != prefix.size() + 7 || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry[prefix.size()] != '-')
        return false;
    return std::all_of(
        entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()) + 1, entry.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

// A bare "a.json" has an empty parent path, which open() would refuse; "." names the current
// folder instead.
fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

fs::path SafeFile::AsideName(const fs::path& file) {
    fs::path base = file;
    base += ".corrupt";
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name;
    // following it would report the name as free.
    if (!fs::exists(fs::symlink_status(base, ec))) return base;
    for (int n = 1;; ++n) {
        fs::path candidate = base;
        candidate += "." + std::to_string(n);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

// `aside` is set before the rename is tried, so after a failure it holds the name that was meant,
// not a file that was made.
bool SafeFile::SetAside(const fs::path& file, fs::path& aside, std::string& error) {
    aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (!ec) return true;
    error = ec.message();
    return false;
}

// A unit is used only when it divides the size evenly, so the text is exact: 1048576 gives "1
// MiB", 1536 gives "1536 bytes" and 0 gives "0 bytes".
std::string SafeFile::SizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

SafeFile::ReadResult SafeFile::Read(const fs::path& file, std::size_t maxBytes, std::string& out,
                                    std::string& error) {
    out.clear();
    const std::string name = file.string();
    // Non-blocking, so that opening a pipe with no writer does not wait; it is refused below.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // Kept at once, because building the message may make calls that change errno.
        const int err = errno;
        // A folder on the way that is a file (ENOTDIR) means there is no such file either.
        const bool missing = err == ENOENT || err == ENOTDIR;
        error = name + ": " + (missing ? "no such file" : "cannot be opened: " + ErrnoText(err));
        return missing ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is given to another one meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        error = name + ": cannot be read: " + ErrnoText(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = name + ": " + KindOf(info.st_mode);
        return ReadResult::Failed;
    }
    const auto tooLarge = [&] {
        error = name + ": is larger than " + SizeText(maxBytes);
        out.clear();
        return ReadResult::Failed;
    };
    // Turns away a file known to be too large before memory is reserved for it. A file of exactly
    // `maxBytes` is accepted.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    // The size is a hint only: files under /proc say 0 and a file may grow while it is read.
    out.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = name + ": cannot be read: " + ErrnoText(errno);
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        // This is the check that holds the limit whatever size was reported. It comes before the
        // append, so `out` never grows past `maxBytes`.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return ReadResult::Read;
}

bool SafeFile::MakeFolder(const fs::path& folder, std::string& error) {
    // mkdir never follows a link in the folder's place: it fails with EEXIST, seen below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = "cannot make the folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    // Both a folder just made and one that was there already end here. An existing folder keeps
    // its mode; 0700 applies only to a new one.
    if (S_ISDIR(info.st_mode)) return true;
    error = folder.string() + ": " +
            (S_ISLNK(info.st_mode)   ? std::string("is a link, not a folder")
             : S_ISREG(info.st_mode) ? std::string("is a file, not a folder")
                                     : KindOf(info.st_mode));
    return false;
}

bool SafeFile::Write(const fs::path& file, std::string_view data, std::string& error,
                     FolderLink folderLink) {
    const fs::path folder = FolderOf(file);
    const std::string name = file.filename().string();
    // "logs/" has an empty file name, and "." and ".." name folders, so none of them can be the
    // target of the rename.
    if (name.empty() || name == "." || name == "..") {
        error = "cannot write " + file.string() + ": not a file name";
        return false;
    }
    const int noFollow = folderLink == FolderLink::Refuse ? O_NOFOLLOW : 0;
    // Later steps name files relative to this descriptor, so the temporary and the target stay in
    // one folder even if its path is renamed or replaced meanwhile. A rename within one folder
    // also stays on one file system.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    if (dir.get() < 0) {
        const int err = errno;
        // O_NOFOLLOW with O_DIRECTORY says ENOTDIR or ELOOP for a link, as the kernel likes.
        struct stat info {};
        // Looked up only to word the reason. `err` was saved above because lstat may overwrite
        // errno.
        const bool link = noFollow && ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        error = "cannot open the folder " + folder.string() + ": " +
                (link ? std::string("it is a link") : ErrnoText(err));
        return false;
    }

    std::string tmpName;
    int raw = -1;
    // Only a name already taken (EEXIST) is worth another suffix; an error such as a full disk or
    // a missing permission ends the loop at once. The limit of 100 keeps it from running forever.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tmpName = name + ".tmp-" + RandomSuffix();
        raw = ::openat(dir.get(), tmpName.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        error = "cannot create a temporary file in " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    Fd tmp(raw);
    const std::string tmpPath = (folder / tmpName).string();

    // Holds the first failure. Later steps add theirs only while it is empty, so the reason names
    // the cause and not a consequence.
    std::string failure;
    if (!WriteAll(tmp.get(), data)) {
        failure = "cannot write " + tmpPath + ": " + ErrnoText(errno);
    } else if (::fsync(tmp.get()) != 0) {
        failure = "cannot sync " + tmpPath + ": " + ErrnoText(errno);
    }
    // Closed even after a failed write, and before the rename, so that an error reported only by
    // close() still keeps the old target in place.
    if (tmp.Close() != 0 && failure.empty())
        failure = "cannot close " + tmpPath + ": " + ErrnoText(errno);
    // Up to here the target has not been touched. The rename swaps it in one step, and only once
    // the data is written, synced and closed.
    if (failure.empty() && ::renameat(dir.get(), tmpName.c_str(), dir.get(), name.c_str()) != 0) {
        failure = "cannot rename " + tmpPath + " over it: " + ErrnoText(errno);
    }
    if (!failure.empty()) {
        ::unlinkat(dir.get(), tmpName.c_str(), 0);
        error = std::move(failure);
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL); the data itself is safe by now.
    (void)::fsync(dir.get());
    return true;
}

// The number goes before the last extension only: "a.b.jsonl" becomes "a.b.1.jsonl", and "log"
// without one becomes "log.1".
fs::path SafeFile::RotatedName(const fs::path& file) {
    fs::path older = file;
    older.replace_filename(file.stem().string() + ".1" + file.extension().string());
    return older;
}

bool SafeFile::Append(const fs::path& file, std::string_view data, std::size_t maxBytes,
                      std::string& error) {
    const fs::path folder = FolderOf(file);
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") {
        error = "cannot append to " + file.string() + ": not a file name";
        return false;
    }
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        error = "cannot open the folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    // What stands under the name, when it is not a file that can be appended to.
    const auto refusal = [&](int openError) {
        struct stat info {};
        // Looks at the name after the open has failed, without following a link, to give a clearer
        // reason than the system's text. The open's own error comes in as a parameter, since this
        // call may change errno.
        if (::fstatat(dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(info.st_mode))
            return file.string() + ": " +
                   (S_ISLNK(info.st_mode) ? "is a link, not a file" : KindOf(info.st_mode));
        return file.string() + ": cannot be opened: " + ErrnoText(openError);
    };
    // Opens the file for appending and gives its size; -1 with `error` set when it is refused.
    // Non-blocking, so that a pipe with no reader is refused rather than waited on.
    const auto openFile = [&](std::unique_ptr<Fd>& out) -> std::intmax_t {
        out = std::make_unique<Fd>(::openat(
            dir.get(), name.c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        if (out->get() < 0) {
            error = refusal(errno);
            return -1;
        }
        struct stat info {};
        if (::fstat(out->get(), &info) != 0) {
            error = file.string() + ": cannot be read: " + ErrnoText(errno);
            return -1;
        }
        // Catches what opens without an error, such as a device or a pipe that has a reader. Links
        // and folders already fail in openat and get their reason from `refusal`.
        if (!S_ISREG(info.st_mode)) {
            error = file.string() + ": " + KindOf(info.st_mode);
            return -1;
        }
        return std::max<std::intmax_t>(info.st_size, 0);
    };
    std::unique_ptr<Fd> out;
    const std::intmax_t size = openFile(out);
    if (size < 0) return false;
    // With a limit of 100 and 60 bytes in the file, 40 more fit exactly and 41 rotate it first. An
    // empty file is never rotated, so a single piece larger than the limit is still written whole.
    if (size > 0 && static_cast<std::uintmax_t>(size) + data.size() > maxBytes) {
        const std::string older = RotatedName(file).filename().string();
        // An open descriptor follows the file to its new name, so writing through it would add to
        // the older generation. It is dropped here and the name opened afresh below.
        out.reset();
        if (::renameat(dir.get(), name.c_str(), dir.get(), older.c_str()) != 0) {
            error = "cannot rename " + file.string() + " to " + older + ": " + ErrnoText(errno);
            return false;
        }
        if (openFile(out) < 0) return false;
    }
    if (!WriteAll(out->get(), data)) {
        error = "cannot write " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    if (out->Close() != 0) {
        error = "cannot close " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

void SafeFile::RemoveStaleTemporaries(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.empty()) return;
    Fd dir(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return;
    // closedir() closes the descriptor its list was made from, so the list gets a duplicate and
    // `dir` stays open for the removals below.
    const int listFd = ::dup(dir.get());
    if (listFd < 0) return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    // Names are gathered first and removed after the listing ends, so the folder does not change
    // while readdir walks through it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(list))
        if (IsTemporaryOf(entry->d_name, name)) stale.emplace_back(entry->d_name);
    ::closedir(list);
    for (const std::string& entry : stale) {
        struct stat info {};
        // Only files and links; a folder of that name is someone's, not ours.
        if (::fstatat(dir.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            ::unlinkat(dir.get(), entry.c_str(), 0);
    }
}

}  // namespace platform
