/*
 * Holds the parts of the JSON store that do not depend on the value type: FileOf turns a checked
 * key into a path, and WriteFile and ReadFile turn SafeFile results into exceptions.
 */
#include "Services/JSONService/JSONService.h"

#include <system_error>

#include "platform/Core/Application.h"
#include "platform/Files/SafeFile.h"

namespace fs = std::filesystem;

bool JSONService::IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    // The explicit length 3 keeps the NUL in the search set; without it the view would end before
    // that byte.
    if (key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Two dots are refused anywhere, so "a..b" fails while "a.b" passes and becomes "a.b.json".
    return key.find("..") == std::string_view::npos;
}

fs::path JSONService::FileOf(const std::string& key) {
    if (!IsPlainKey(key))
        throw fs::filesystem_error("JSONService: the key is not a plain file name", fs::path(key),
                                   std::make_error_code(std::errc::invalid_argument));
    return Application::persistentDataPath() / (key + ".json");
}

void JSONService::WriteFile(const fs::path& path, const std::string& text) {
    std::string error;
    if (!platform::SafeFile::Write(path, text, error))
        throw fs::filesystem_error("JSONService: " + error, path,
                                   std::make_error_code(std::errc::io_error));
}

bool JSONService::ReadFile(const fs::path& path, std::string& text) {
    std::string error;
    switch (platform::SafeFile::Read(path, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Read:
            return true;
        // A missing file is an ordinary result, which lets Get return T{}; only Failed reaches the
        // throw below.
        case platform::SafeFile::ReadResult::Missing:
            return false;
        case platform::SafeFile::ReadResult::Failed:
            break;
    }
    throw fs::filesystem_error("JSONService: " + error, path,
                               std::make_error_code(std::errc::io_error));
}
