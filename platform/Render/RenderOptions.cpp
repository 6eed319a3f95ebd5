/*
 * Starts from the built-in defaults and overwrites a member only when the settings file holds a
 * fitting value, so the caller gets usable options whatever the file looks like.
 */
#include "platform/Render/RenderOptions.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/Log.h"
#include "platform/Files/JsonFile.h"
#include "platform/Files/SafeFile.h"

SceneRenderer::Options RenderOptions::Read() {
    SceneRenderer::Options options;
    const std::filesystem::path file = platform::AssetsDir() / kFile;
    nlohmann::json doc;
    std::string error;
    // Bounded as every settings file is: a pipe, a folder, a huge or a deeply nested file in
    // its place is refused with a warning naming it.
    switch (platform::JsonFile::Read(file, platform::SafeFile::kMaxDataFileBytes, doc, error)) {
        // Silent, unlike Failed: a project need not have the file.
        case platform::SafeFile::ReadResult::Missing:
            return options;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogWarning("render settings: " + error);
            return options;
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    if (!doc.is_object()) {
        Debug::LogWarning("render settings: " + file.string() + ": not a JSON object");
        return options;
    }
    if (const auto order = doc.find("overlaySortingOrder"); order != doc.end()) {
        // The range is tested before the narrowing to int: 3000000000 is an integer to the parser
        // but would not fit, so it is warned about and the default stays. 11.0 is parsed as a
        // floating-point number and refused too.
        if (order->is_number_integer() && *order >= INT32_MIN && *order <= INT32_MAX)
            options.overlaySortingOrder = order->get<int>();
        else
            Debug::LogWarning("render settings: " + file.string() +
                              ": overlaySortingOrder is not a whole number");
    }
    return options;
}
