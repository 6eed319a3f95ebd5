// PlayerPrefs: JSON persistence with atomic replace, and the static facade.
#include "platform/Prefs/PlayerPrefs.h"

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Core/Log.h"
#include "platform/Files/SafeFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Write stores this number and LoadFile demands it; a file with another number is treated as
// corrupt.
constexpr int kFormat = 1;
const std::string kLogPrefix = "PlayerPrefs: ";

// Quoted and escaped, so a key with newlines or odd bytes stays on one log line.
std::string Quoted(const std::string& text) {
    // The replace handler is needed because refused keys are logged through here, and the default
    // handler throws on text that is not UTF-8.
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Leaves the check to the JSON library: a strict dump throws type_error on bad UTF-8, and the
// dumped text itself is dropped.
bool IsValidUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The library prefixes its messages with "[json.exception.parse_error.101] "; the rest reads well.
std::string ParseReason(const json::exception& e) {
    std::string what = e.what();
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

// Turns one stored entry, such as {"int": 5}, into a value. The member name carries the type, so
// an int and a float with the same number stay distinct. On failure the result is empty and
// `reason` says why; on success `reason` is left alone.
std::optional<PrefStore::Value> ReadEntry(const json& entry, std::string& reason) {
    if (!entry.is_object() || entry.size() != 1) {
        reason = "expected an object with one member \"int\", \"float\" or \"string\"";
        return std::nullopt;
    }
    const auto member = entry.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "int") {
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // two range checks. 2147483648 fails the first and falls through to the range message, -5
        // passes the second, and 3.0 is neither kind and is refused.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) return v.get<int>();
        } else if (v.is_number_integer()) {
            const auto i = v.get<int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
        } else {
            reason = "\"int\" is not an integer";
            return std::nullopt;
        }
        reason = "\"int\" is outside the 32-bit range";
        return std::nullopt;
    }
    if (type == "float") {
        if (v.is_number()) {
            const auto d = v.get<double>();
            // Checked while still a double, since narrowing a value beyond the float range is
            // undefined. 1e39 is refused; a whole number such as 3 is accepted.
            if (std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
                return static_cast<float>(d);
            }
            reason = "\"float\" is outside the float range";
            return std::nullopt;
        }
        // JSON has no NaN or infinity, so ToJson writes them as these three strings.
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
            if (s == "inf") return std::numeric_limits<float>::infinity();
            if (s == "-inf") return -std::numeric_limits<float>::infinity();
        }
        reason = "\"float\" is not a number";
        return std::nullopt;
    }
    if (type == "string") {
        if (v.is_string()) return v.get<std::string>();
        reason = "\"string\" is not a string";
        return std::nullopt;
    }
    reason = "unknown type " + Quoted(type);
    return std::nullopt;
}

// The inverse of ReadEntry: a member name or special string changed in one must change in the
// other, or saved values are dropped at the next load.
json ToJson(const PrefStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) return {{"float", "nan"}};
        if (std::isinf(*f)) return {{"float", *f > 0 ? "inf" : "-inf"}};
        // Widening to double is exact, so reading the number back and narrowing it gives the same
        // float.
        return {{"float", static_cast<double>(*f)}};
    }
    return {{"string", std::get<std::string>(value)}};
}

// Decides whether Set has anything to save. A change of type counts as a change even when the
// numbers agree, as with int 1 and float 1.
bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so NaN equals itself and 0 differs from -0.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

// --- PrefStore ---

PrefStore::LoadResult PrefStore::Load(const fs::path& file) {
    // Forgets the previous file, its values and its lock without writing anything, which is why
    // PlayerPrefs::Open flushes first.
    Clear();
    // The lock is taken on the folder, "." for a bare file name, and lock_ holds it until Clear.
    lock_ = platform::FolderLock::Acquire(file.has_parent_path() ? file.parent_path() : ".");
    if (!lock_.held()) {
        // Another instance owns the file, or no lock can tell whether one does (a folder in place
        // of the lock file, a file system without locks): read the player's values, change
        // nothing on disk.
        memoryOnly_ = lock_.failure();
        Debug::LogError(kLogPrefix + memoryOnly_ + "; the progress of this run will not be saved");
        const LoadResult result = LoadFile(file, false);
        // LoadFile has set file_. Emptying it makes Write refuse, while the values just read stay
        // usable in memory.
        file_.clear();
        dirty_ = false;
        return result;
    }
    platform::SafeFile::RemoveStaleTemporaries(file);
    const LoadResult result = LoadFile(file, true);
    // Also the result when a corrupt file could not be moved aside, so that file is not
    // overwritten either.
    if (result == LoadResult::Unreadable) {
        // The file may still hold the player's values: never write over it this run.
        Debug::LogError(kLogPrefix + "changes are kept in memory only until the next start");
        memoryOnly_ = file.string() + " could not be read";
        file_.clear();
    }
    return result;
}

// Reads `file` into values_, which the caller has emptied. With mayChange false nothing is
// renamed, copied or marked for rewriting, because the folder lock is not held. Missing and
// Corrupt leave values_ empty; Partial means some entries were dropped and the rest kept.
PrefStore::LoadResult PrefStore::LoadFile(const fs::path& file, bool mayChange) {
    file_ = file;
    const std::string name = file.string();

    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            return LoadResult::Missing;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogError(kLogPrefix + error);
            return LoadResult::Unreadable;
        case platform::SafeFile::ReadResult::Read:
            break;
    }

    // Either a reason the whole file is unusable, or the parsed document.
    std::string badFile;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // syntax errors, and numbers beyond a double
        badFile = "is not valid JSON (" + ParseReason(e) + ")";
    }
    // The order matters: contains is asked before operator[], which would insert a null member for
    // a missing name. A "format" of 1.0 is refused too, as it is not stored as an integer.
    if (badFile.empty()) {
        if (!doc.is_object()) {
            badFile = "has the wrong shape (the top level is not an object)";
        } else if (!doc.contains("format") || !doc["format"].is_number_integer() ||
                   doc["format"].get<int64_t>() != kFormat) {
            badFile = "has the wrong shape (\"format\" is missing or not 1)";
        } else if (!doc.contains("values") || !doc["values"].is_object()) {
            badFile = "has the wrong shape (\"values\" is missing or not an object)";
        }
    }
    if (!badFile.empty() && !mayChange) {
        Debug::LogError(kLogPrefix + name + " " + badFile + "; starting with empty preferences");
        return LoadResult::Corrupt;
    }
    if (!badFile.empty()) {
        fs::path aside;
        // Moving the file keeps its bytes and frees the name, so the next save starts a new file.
        // If the move fails, Unreadable makes Load cut the store off from the file.
        if (std::string renameError; !platform::SafeFile::SetAside(file, aside, renameError)) {
            Debug::LogError(kLogPrefix + name + " " + badFile + "; it could not be moved aside (" +
                            renameError + "); starting with empty preferences");
            return LoadResult::Unreadable;
        }
        Debug::LogError(kLogPrefix + name + " " + badFile + "; moved to " + aside.string() +
                        "; starting with empty preferences");
        return LoadResult::Corrupt;
    }

    int badEntries = 0;
    // Entries stand alone: a bad one is logged and skipped, and its neighbours still load.
    for (const auto& [key, entry] : doc["values"].items()) {
        std::string reason;
        if (std::optional<Value> v = ReadEntry(entry, reason)) {
            values_.emplace(key, std::move(*v));
        } else {
            ++badEntries;
            Debug::LogError(kLogPrefix + name + ": entry " + Quoted(key) + " dropped: " + reason);
        }
    }
    if (badEntries == 0 || !mayChange)
        return badEntries == 0 ? LoadResult::Loaded : LoadResult::Partial;

    // The copy must exist before dirty_ is set below, since the next flush overwrites the original
    // without the dropped entries.
    const fs::path aside = platform::SafeFile::AsideName(file);
    if (std::string copyError; !platform::SafeFile::Write(aside, text, copyError)) {
        // Without a copy, leave the file as it is until a value really changes.
        Debug::LogError(kLogPrefix + name + ": the original could not be copied aside (" +
                        copyError + ")");
        return LoadResult::Partial;
    }
    Debug::LogWarning(kLogPrefix + name + ": " + std::to_string(badEntries) +
                      " unreadable entries; original copied to " + aside.string());
    // Rewrite a clean file next flush, so the same entries are not reported on every start.
    dirty_ = true;
    return LoadResult::Partial;
}

// Back to the state with no file open. Changes not yet written are lost, so callers that care
// flush first.
void PrefStore::Clear() {
    file_.clear();
    values_.clear();
    dirty_ = false;
    unsaved_ = false;
    writeFailureLogged_ = false;
    lock_.Release();
    memoryOnly_.clear();
    lastFailure_.clear();
}

// Empty when nothing is waiting to be saved. The memory-only reason comes first because file_ is
// empty then too, and the general message further down would hide the cause.
std::string PrefStore::unsavedReason() const {
    if (!dirty_ && !unsaved_) return {};
    if (!memoryOnly_.empty()) return memoryOnly_;
    if (unsaved_) return lastFailure_;
    if (file_.empty()) return "no preference file is open";
    return "changes of the last frame are not written yet";
}

// Writes even when nothing has changed, which also makes it the way to retry after a failed write.
bool PrefStore::Save() {
    return Write();
}

bool PrefStore::SaveIfDirty() {
    return dirty_ ? Write() : true;
}

// Writes the whole set of values, not only the changed ones. False when no file is open or the
// write fails; the values in memory stay either way.
bool PrefStore::Write() {
    if (file_.empty()) return false;
    json values = json::object();
    for (const auto& [key, value] : values_) values[key] = ToJson(value);
    const json doc = {{"format", kFormat}, {"values", std::move(values)}};
    // Text that is not UTF-8 is written with U+FFFD rather than failing the whole file.
    const std::string data = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    // Cleared before the attempt, so a failing disk is not tried again on every SaveIfDirty.
    // unsaved_ remembers the failure until a write succeeds.
    dirty_ = false;
    if (std::string failure; !platform::SafeFile::Write(file_, data, failure)) {
        unsaved_ = true;
        lastFailure_ = "could not save " + file_.string() + ": " + failure;
        // Logs the first of a row of failures only; the flag also lets the next success report
        // that saving works again.
        if (!writeFailureLogged_) {
            writeFailureLogged_ = true;
            Debug::LogError(kLogPrefix + lastFailure_ + " (will retry on the next change)");
        }
        return false;
    }
    if (writeFailureLogged_) {
        writeFailureLogged_ = false;
        Debug::Log(kLogPrefix + "saved " + file_.string() + " again");
    }
    unsaved_ = false;
    return true;
}

// Null when the key is missing or holds another type; nothing is converted. The pointer leads into
// values_, so it must not be kept across a Set, Delete or Clear.
const int* PrefStore::GetInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<int>(&it->second);
}

const float* PrefStore::GetFloat(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<float>(&it->second);
}

const std::string* PrefStore::GetString(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void PrefStore::Set(const std::string& key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same value again leaves dirty_ alone, so code that does it every frame
        // causes no writes.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

bool PrefStore::Has(const std::string& key) const {
    return values_.contains(key);
}

void PrefStore::Delete(const std::string& key) {
    // Deleting a key that is not there causes no write.
    if (values_.erase(key) > 0) dirty_ = true;
}

void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    // The file itself stays; the next flush writes it with an empty "values" object.
    values_.clear();
    dirty_ = true;
}

// --- PlayerPrefs ---

namespace {

// Unlike a bad key, a bad text is stored: memory keeps the original bytes, and only the file gets
// the replacements.
void WarnIfNotUtf8(const std::string& what, const std::string& text, const std::string& key) {
    if (!IsValidUtf8(text)) {
        Debug::LogWarning(kLogPrefix + what + " of " + Quoted(key) +
                          " is not valid UTF-8; the file will hold U+FFFD for the bad bytes");
    }
}

// Keys that are not UTF-8 would be written with U+FFFD and could merge on disk: refused.
bool KeyUsable(const std::string& key) {
    // For example, "a" followed by byte FF and "a" followed by byte FE would both be written as
    // "a" plus U+FFFD, one key for two values.
    if (IsValidUtf8(key)) return true;
    Debug::LogError(kLogPrefix + "the key " + Quoted(key) +
                    " is not valid UTF-8; the value is not stored");
    return false;
}

// Before the store lets go of its file: one more try for values a failed write left unsaved.
void FlushBeforeLeaving() {
    PrefStore& store = PlayerPrefs::Store();
    // unsaved() is asked as well because a failed write has cleared dirty(), and Save is used
    // because SaveIfDirty would then skip the retry.
    if (!store.file().empty() && (store.dirty() || store.unsaved())) store.Save();
}

}  // namespace

PrefStore& PlayerPrefs::Store() {
    // Created on first use and shared by all the static functions below.
    static PrefStore store;
    return store;
}

// A key stored with another type also gives the default: after SetFloat, GetInt on that key does
// not convert.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Store().GetInt(key);
    return v != nullptr ? *v : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (!KeyUsable(key)) return;
    Store().Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Store().GetFloat(key);
    return v != nullptr ? *v : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!KeyUsable(key)) return;
    Store().Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Store().GetString(key);
    return v != nullptr ? *v : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (!KeyUsable(key)) return;
    WarnIfNotUtf8("the text", value, key);
    Store().Set(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Store().Has(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().Delete(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

void PlayerPrefs::Save() {
    // Does nothing without an open file, which includes a memory-only run.
    if (!Store().file().empty()) Store().Save();
}

void PlayerPrefs::Open(const fs::path& file) {
    // Must come before Load, which clears the old values and releases their file's lock.
    FlushBeforeLeaving();
    Store().Load(file);
}

// Returns why changes were lost, or an empty string when nothing was. The reason is read after the
// last attempt to save and before Clear, which erases it.
std::string PlayerPrefs::Close() {
    FlushBeforeLeaving();
    std::string lost = Store().unsavedReason();
    Store().Clear();
    return lost;
}

void PlayerPrefs::FlushIfChanged() {
    // Cheap to call often: it writes only when a value has changed since the last attempt.
    if (!Store().file().empty()) Store().SaveIfDirty();
}

void PlayerPrefs::ResetForTests() {
    // Drops the values and releases the lock with no flush, so pending changes never reach the
    // file.
    Store().Clear();
}
