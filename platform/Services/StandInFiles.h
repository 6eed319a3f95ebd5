// StandInFiles: how the SDK stand-ins put their records in the data folder: written whole or not
// at all (a temporary file beside the target, flushed to disk, renamed over it), as the
// preference file is. One function, so that a shared safe writer can take its place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct StandInFiles {
    // Creates the parent folder when missing. False, with the reason in *error, on any failure;
    // the target is then unchanged.
    static bool Write(const std::filesystem::path& file, std::string_view data, std::string* error);
};
