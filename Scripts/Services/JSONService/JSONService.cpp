#include "Services/JSONService/JSONService.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/Core/Application.h"
#include "platform/Files/FolderLock.h"
#include "platform/Files/SafeFile.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Services/DesktopGameServices.h"
#include "platform/Services/SdkCallLog.h"

namespace fs = std::filesystem;

namespace {

// The part of a file name before its first dot: "prefs" of "prefs.json".
std::string_view StemOf(std::string_view fileName) {
    return fileName.substr(0, fileName.find('.'));
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A store key with the name of a file the game keeps beside the store would let a store write
// replace it (or, on a folder that ignores case, one spelled otherwise).
bool NamesAGameFile(std::string_view key) {
    for (const char* file : {PlayerPrefs::kFileName, DesktopGameServices::kFileName,
                             SdkCallLog::kFileName, platform::FolderLock::kFileName})
        if (SameLetters(key, StemOf(file))) return true;
    return false;
}

}  // namespace

bool JSONService::IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    if (key.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (NamesAGameFile(key)) return false;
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
