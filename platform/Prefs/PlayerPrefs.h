// PlayerPrefs: the key-value preference store, kept in one JSON file written atomically.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "platform/Files/FolderLock.h"

// File layout (UTF-8 JSON):
//   {"format": 1,
//    "values": {"Level": {"int": 3}, "volume": {"float": 0.5}, "rope": {"string": "rope1"}}}
// Each entry is an object with exactly one member naming its type: "int" (a JSON integer within
// 32-bit int range), "float" (a JSON number, or one of the strings "nan", "inf", "-inf") or
// "string" (a JSON string). Keys are arbitrary UTF-8 text; they are data, never paths.
//
// One instance writes per folder: Load takes the folder's lock (platform/Files/FolderLock.h).
// When another instance holds it, the file is read but left exactly as it is (nothing renamed or
// copied aside), one error line says that the progress of this run will not be saved, and every
// change stays in memory (unsavedReason() says why). A folder whose lock cannot be taken (a
// folder in place of the lock file, a file system without locks, a missing or read-only folder)
// is treated the same way: without the lock nothing tells whether another instance writes there.
//
// Failure handling on Load:
//   - missing file: empty store, nothing logged;
//   - not a regular file, larger than 16 MiB (SafeFile::kMaxDataFileBytes), or unreadable: one
//     error line; the store starts empty and keeps changes in memory only, so a file that may
//     still hold the player's values is never written over this run;
//   - not JSON, or JSON of another shape (root not an object, "format" not 1, "values" not an
//     object): one error line naming the file and the reason; the file is renamed to
//     <file>.corrupt (or <file>.corrupt.1, .2, ... if taken) and the store starts empty;
//   - some entries unreadable: every readable entry is kept, each bad one is logged with its key
//     and reason, the original file is copied to <file>.corrupt[.N] and the store is marked dirty
//     so the next flush rewrites a clean file (not marked when the copy failed).
// Temporaries left by interrupted writes ("<file>.tmp-XXXXXX", and "<file>.tmp" of earlier
// versions) are ignored, and removed by the instance holding the lock.
//
// Writing replaces the file through SafeFile::Write (a private temporary in the same folder,
// fsync'ed, renamed over <file>). A failed write is logged once (until a write succeeds again),
// never throws, and is retried on the next change or Save.
class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    enum class LoadResult {
        Missing,    // no file: empty store
        Loaded,     // every entry read
        Partial,    // some entries dropped; original copied aside
        Corrupt,    // nothing readable; file renamed aside, empty store
        Unreadable  // the file exists but could not be read (or set aside); empty store
    };

    PrefStore() = default;

    // Replaces the contents with the file's and remembers the file for Save. Never throws.
    LoadResult Load(const std::filesystem::path& file);
    // Forgets the file and every value; nothing is written.
    void Clear();

    // Writes every value to file() now. Returns false on failure (or when no file is set).
    bool Save();
    // Saves when something changed since the last write attempt. Returns false if a write failed.
    bool SaveIfDirty();

    const std::filesystem::path& file() const { return file_; }
    // True when a value changed since the last successful write or failed attempt.
    bool dirty() const { return dirty_; }
    // True when the last write attempt failed and values are not yet on disk.
    bool unsaved() const { return unsaved_; }
    // Empty when every change since Load reached the file; otherwise why not ("another instance
    // of the game is using <folder>", the last write failure, ...).
    std::string unsavedReason() const;
    // Transient: valid until the next change.
    const std::map<std::string, Value>& values() const { return values_; }

    // Nullptr when the key is missing or holds another type. Transient: valid until the next
    // change.
    const int* GetInt(const std::string& key) const;
    const float* GetFloat(const std::string& key) const;
    const std::string* GetString(const std::string& key) const;
    // Setting a key of another type replaces it; setting the value it already holds changes
    // nothing (the store stays clean).
    void Set(const std::string& key, Value value);
    bool Has(const std::string& key) const;
    void Delete(const std::string& key);
    void DeleteAll();

private:
    // `mayChange`: the file may be renamed or copied aside (only while holding the lock).
    LoadResult LoadFile(const std::filesystem::path& file, bool mayChange);
    bool Write();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool unsaved_ = false;
    bool writeFailureLogged_ = false;
    platform::FolderLock lock_;
    std::string memoryOnly_;   // why nothing is written this run; empty when writing
    std::string lastFailure_;  // the reason of the last failed write
};

// The game-facing facade over one PrefStore. Before Open, values live in memory only and Save or
// FlushIfChanged write nothing. Game-thread use only.
struct PlayerPrefs {
    // The file's name in the data folder.
    static constexpr const char* kFileName = "prefs.json";

    // A missing key, or a key holding another type, reads the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Text that is not valid UTF-8 is kept in memory as given, logged as a warning, and written
    // to the file with U+FFFD in place of each bad sequence.
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the file now (if one is open).
    static void Save();
    // Flushes pending changes of a previously open file (retrying a failed write), then loads
    // this one, replacing the values in memory. The engine opens
    // Application::persistentDataPath() / kFileName.
    static void Open(const std::filesystem::path& file);
    // Flushes pending changes (retrying a failed write), then empties the store and forgets the
    // file. Returns why changes of the run did not reach the disk, or empty when they all did.
    static std::string Close();
    // Called by the frame loop at the end of every frame: writes the file when any value changed.
    static void FlushIfChanged();
    // Empties the store and forgets the file without writing anything.
    static void ResetForTests();

    // The store behind the facade, for tests and tools. Valid for the whole run.
    static PrefStore& Store();
};
