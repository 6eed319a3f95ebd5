// JSONService: typed values kept as JSON text files in the persistent data folder, one file per
// key ("<key>.json"), plus two helpers that wrap an array in an object with one member "Notes".
//
// A value type T converts through nlohmann::json (to_json / from_json found by ADL, or the
// NLOHMANN_DEFINE_TYPE_* macros for a record). Failures, as callers see them:
//   - a key that is not a plain file name (empty, longer than kMaxKeyBytes, holding '/', '\\',
//     a NUL byte or "..") or that names one of the game's own files in that folder ("prefs",
//     "gameservices", "analytics", "quorvane", in any case) throws
//     std::filesystem::filesystem_error before anything is touched;
//   - a file that cannot be written or read (a folder in the way, a file over 16 MiB) throws
//     std::filesystem::filesystem_error;
//   - text that is not JSON at all (a corrupt file) throws nlohmann::json::parse_error;
//   - JSON that does not fit T (an array where T is a record, a missing member, a text where a
//     number belongs) gives T{} without a word.
// Game-thread use only; file access blocks the caller.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Core/Log.h"

class JSONService {
public:
    static constexpr std::size_t kMaxKeyBytes = 128;

    JSONService() = delete;

    // Writes the compact JSON text of `data` to the file of `key`, replacing it, then logs the
    // text and where it went. Nothing is logged when it fails.
    template <class T>
    static void Save(const T& data, const std::string& key) {
        const std::filesystem::path path = FileOf(key);
        const std::string text = nlohmann::json(data).dump();
        WriteFile(path, text);
        Debug::Log("Ovrel JSONService - Saved data: " + text);
        Debug::Log("Ovrel JSONService - Saved with key: " + key + " in " + path.string());
    }

    // The value kept under `key`; T{} when there is no such file or its text does not fit T.
    template <class T>
    static T Get(const std::string& key) {
        const std::filesystem::path path = FileOf(key);
        std::string text;
        if (!ReadFile(path, text)) {
            Debug::Log("Ovrel JSONService - File does not exist in " + path.string());
            return T{};
        }
        Debug::Log("Ovrel JSONService - Read " + text);
        return FromJson<T>(text);
    }

    template <class T>
    static T Read(const std::string& json) {
        return FromJson<T>(json);
    }

    // `json` as a T; T{} when it is JSON that does not fit T. Malformed text throws.
    template <class T>
    static T FromJson(const std::string& json) {
        const nlohmann::json parsed = nlohmann::json::parse(json);
        try {
            return parsed.get<T>();
        } catch (const nlohmann::json::parse_error&) {
            throw;
        } catch (const nlohmann::json::exception&) {
            return T{};
        }
    }

    // {"Notes":[...]}, compact, or indented by four spaces when prettyPrint is set.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        const nlohmann::json wrapper{{"Notes", array}};
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }

    // Whether `key` may name a file: see the header comment.
    static bool IsPlainKey(std::string_view key);
    // The persistent data folder joined with key + ".json"; throws for a key that is not plain.
    static std::filesystem::path FileOf(const std::string& key);

private:
    // Through platform::SafeFile: a new temporary beside the file, renamed over it, so a reader
    // sees the old or the new text whole. Throws filesystem_error.
    static void WriteFile(const std::filesystem::path& path, const std::string& text);
    // False when there is no file at `path`; throws filesystem_error when one is there but
    // cannot be read.
    static bool ReadFile(const std::filesystem::path& path, std::string& text);
};
