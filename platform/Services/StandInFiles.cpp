/*
 * Puts data in a temporary file, syncs it and renames it over the target. The first step to fail
 * supplies the error text, and the temporary file is then removed.
 */
#include "platform/Services/StandInFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string ErrnoText(int code) {
    return std::strerror(code);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    // write may take only part of the data: with 4 of 10 bytes taken, the next round sends the
    // other 6. A call interrupted by a signal is repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool StandInFiles::Write(const std::filesystem::path& file, std::string_view data,
                         std::string* error) {
    std::string sink;
    if (!error) error = &sink;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Beside the target means on the same file system, which rename needs.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot create " + tmp.string() + ": " + ErrnoText(errno);
        return false;
    }
    std::string failure;
    if (!WriteAll(fd, data))
        failure = "cannot write " + tmp.string() + ": " + ErrnoText(errno);
    else if (::fsync(fd) != 0)
        failure = "cannot sync " + tmp.string() + ": " + ErrnoText(errno);
    // Closed even after a failed write, so the descriptor does not leak; the earlier reason is
    // kept.
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot close " + tmp.string() + ": " + ErrnoText(errno);
    // Comes after the sync, so the target's name never leads to data that is not yet flushed.
    if (failure.empty() && std::rename(tmp.c_str(), file.c_str()) != 0)
        failure =
            "cannot rename " + tmp.string() + " over " + file.string() + ": " + ErrnoText(errno);
    if (!failure.empty()) {
        ::unlink(tmp.c_str());
        *error = failure;
        return false;
    }
    return true;
}
