// ServiceSettings: the outside SDKs' keys and ids and the behaviour of their desktop stand-ins,
// read from Settings/services.json in the assets folder at every Engine::Init.
//
// Paths are dotted member names ("advertising.sdkKey", "standIns.adMediation.initDelay"). A
// missing file or member reads as the fallback the caller gives (a missing file is logged as
// info). The file is read as every data file is (platform/Files/JsonFile.h: a regular file of at
// most 16 MiB, nested at most 256 levels); one that cannot be read as a JSON object logs one
// warning naming it and why, and every member reads as missing. A member of the wrong kind (a
// number given as text, a section that is not an object) logs one warning naming it, when the
// file is read for the members the game knows and otherwise when it is first read, and reads as
// missing.
// Game-thread use only.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

struct ServiceSettings {
    static constexpr const char* kFile = "Settings/services.json";

    static std::string Text(std::string_view path, std::string_view fallback = "");
    static double Number(std::string_view path, double fallback);
    // A time in seconds: a negative one reads as 0, one that is not finite as the fallback.
    static double Seconds(std::string_view path, double fallback);
    // A time in seconds: a negative one, or one that is not finite, reads as the fallback.
    static double SecondsOrFallback(std::string_view path, double fallback);
    static bool Flag(std::string_view path, bool fallback);
    // The member as it stands in the file (any kind); null when missing.
    static nlohmann::json Value(std::string_view path);

    // Sets one value until the next Init (tests and tools); creates the members on the way.
    static void Set(std::string_view path, nlohmann::json value);
    // Reads the file of `assetsDir` again, dropping every Set.
    static void Load(const std::filesystem::path& assetsDir);
};
