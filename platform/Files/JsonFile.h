// JsonFile: a JSON document read from a file under the same rules as every file the game reads:
// a regular file only, at most `maxBytes` (SafeFile::Read), and nested at most kMaxDepth levels
// (an object or an array is one level), so no file can hang the game, fill its memory or exhaust
// its stack. Every reason names the file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/Files/SafeFile.h"

namespace platform {

struct JsonFile {
    static constexpr std::size_t kMaxDepth = 256;

    // Read: `out` holds the document. Missing: no such file (`error` says so). Failed: refused,
    // unreadable, too deep or not JSON; `error` names the file and the reason, e.g.
    // "x.json: is nested deeper than 256 levels" or "x.json: is not valid JSON (...)".
    static SafeFile::ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes,
                                     nlohmann::json& out, std::string& error);

    // The deepest nesting of objects and arrays in `text`, counted without parsing it and
    // stopping once past `limit` (then limit + 1).
    static std::size_t Depth(std::string_view text, std::size_t limit);
};

}  // namespace platform
