#include "platform/Render/RenderOptions.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/Log.h"
#include "platform/Files/SafeFile.h"

SceneRenderer::Options RenderOptions::Read() {
    SceneRenderer::Options options;
    const std::filesystem::path file = platform::AssetsDir() / kFile;
    std::string text, error;
    switch (platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
        case platform::SafeFile::ReadResult::Missing:
            return options;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogWarning("render settings: " + error);
            return options;
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Debug::LogWarning("render settings: " + file.string() + ": not a JSON object");
        return options;
    }
    if (const auto order = doc.find("overlaySortingOrder"); order != doc.end()) {
        if (order->is_number_integer() && *order >= INT32_MIN && *order <= INT32_MAX)
            options.overlaySortingOrder = order->get<int>();
        else
            Debug::LogWarning("render settings: " + file.string() +
                              ": overlaySortingOrder is not a whole number");
    }
    return options;
}
