// SafeFile: the one way the game reads the files it is given and writes the files it keeps.
//
// Reading takes regular files only: a folder, a device (/dev/zero), a pipe or a socket is refused
// with a reason, so a bad path never hangs the game or reads without end. Nothing larger than the
// caller's limit is read; the limits the game uses are below.
//
// Writing replaces a file so that every reader sees either the old or the new contents, whole:
//   1. a temporary "<name>.tmp-XXXXXX" (six random letters and digits) is created in the target's
//      folder with O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600: never an existing file, never
//      through a symbolic link planted under that name, never shared by two writers;
//   2. the data is written and fsync'ed;
//   3. the temporary is renamed over the target (a link planted as the target is replaced, not
//      followed), and the folder is fsync'ed so the rename survives a power cut.
// The folder is opened once and every step works relative to it. On failure the temporary is
// removed and the target is left as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct SafeFile {
    // Scenes, templates, assets, the build list, project settings and the preference file.
    static constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;  // 16 MiB
    // Scripted input of the headless front end.
    static constexpr std::size_t kMaxInputScriptBytes = std::size_t{4} << 20;  // 4 MiB

    enum class ReadResult {
        Read,     // `out` holds the whole file
        Missing,  // no such file (ENOENT, or ENOTDIR on the way); `error` says so all the same
        Failed    // refused or unreadable; `error` names the file and the reason
    };

    // Reads all of `file` (following symbolic links) into `out`. The reason on failure starts with
    // the file's name, e.g. "/: is a folder, not a file" or "x.json: is larger than 16 MiB".
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes,
                           std::string& out, std::string& error);

    // Whether the folder of a written file may be a link. Folders the player names (the data
    // folder) may; a folder the game makes inside the data folder may not.
    enum class FolderLink { Follow, Refuse };

    // Replaces `file` with `data` as described above. False, with the reason in `error`, when any
    // step fails. Safe to call from several threads, also for one target (the last rename wins).
    static bool Write(const std::filesystem::path& file, std::string_view data, std::string& error,
                      FolderLink folderLink = FolderLink::Follow);

    // Makes `folder` (mode 0700) unless a folder is there already; never through a link. A link,
    // a file or anything else in its place is left as it is: false, with `error` naming it.
    static bool MakeFolder(const std::filesystem::path& folder, std::string& error);

    // Removes what interrupted writes of `file` left beside it: "<name>.tmp-XXXXXX" and the
    // "<name>.tmp" of earlier versions. Only for the writer holding the folder's lock (FolderLock),
    // since another writer's temporary would go too. Best effort; links are removed, not followed.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);

    // Appends `data` to `file`, as a log grows. The folder is opened once and the file relative to
    // it with O_APPEND | O_NOFOLLOW, mode 0600 when made: a link in its place is refused, never
    // followed, and so is anything else that is not a regular file (a folder, a pipe, a device),
    // the reason naming the file. Once the file holds something and `data` would take it past
    // `maxBytes`, it is first renamed to RotatedName(file), replacing an older one, and a new file
    // is begun: the log keeps one older generation and is never cut in place. For the writer
    // holding the folder's lock (FolderLock). False, with the reason in `error`, when any step
    // fails.
    static bool Append(const std::filesystem::path& file, std::string_view data,
                       std::size_t maxBytes, std::string& error);
    // The older generation of a log: "analytics.1.jsonl" for "analytics.jsonl".
    static std::filesystem::path RotatedName(const std::filesystem::path& file);

    // "<file>.corrupt", or the first free "<file>.corrupt.N" (N = 1, 2, ...): a name for a copy of
    // an unreadable file that never replaces an earlier one.
    static std::filesystem::path AsideName(const std::filesystem::path& file);

    // Renames `file` to AsideName(file), which is left in `aside`. False, with the reason in
    // `error`, when the rename fails; `file` is then where it was.
    static bool SetAside(const std::filesystem::path& file, std::filesystem::path& aside,
                         std::string& error);

    // A size in the form the reasons use ("16 MiB", "300 bytes").
    static std::string SizeText(std::size_t bytes);
};

}  // namespace platform
