/*
 * Answers one question, whether a configured web address opens, with a single HTTP GET. The
 * settings are read into a fresh request first, and without a usable address the answer is false
 * and no request goes out. Nothing is kept between calls, so an edited settings file counts from
 * the next call.
 */
#include "Components/Helper/CNetwork.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/Core/Log.h"
#include "platform/Files/JsonFile.h"
#include "platform/Files/SafeFile.h"
#include "platform/Net/Http.h"
#include "platform/Runtime/Engine.h"

namespace {

constexpr const char* kSettingsFile = "Settings/network.json";

bool ReadSettings(HttpRequest& request) {
    const auto path = Engine::assetsDir() / kSettingsFile;
    std::string error;
    nlohmann::json settings;
    if (platform::JsonFile::Read(path, platform::SafeFile::kMaxDataFileBytes, settings, error) ==
        platform::SafeFile::ReadResult::Failed) {
        Debug::LogWarning("CNetwork: no connectivity address in " + path.string() + " (" + error +
                          ")");
        return false;
    }
    // Stays null when the root or "connectivity" is not an object; otherwise it points into
    // `settings` and is valid only as long as that is.
    const nlohmann::json* section = nullptr;
    if (settings.is_object() && settings.contains("connectivity") &&
        settings["connectivity"].is_object())
        section = &settings["connectivity"];
    if (!section || !section->contains("url") || !(*section)["url"].is_string()) {
        Debug::LogWarning("CNetwork: no connectivity address in " + path.string());
        return false;
    }
    request.url = (*section)["url"].get<std::string>();
    request.timeoutSeconds = CNetwork::kDefaultTimeoutSeconds;
    if (section->contains("timeoutSeconds")) {
        const nlohmann::json& timeout = (*section)["timeoutSeconds"];
        // A bad time-out does not fail the read: 0, -3 or "5" in quotes logs a warning and leaves
        // the 5 seconds set above.
        if (timeout.is_number() && timeout.get<double>() > 0)
            request.timeoutSeconds = timeout.get<double>();
        else
            Debug::LogWarning("CNetwork: connectivity.timeoutSeconds in " + path.string() +
                              " is not a number of seconds above 0; its default is used");
    }
    return true;
}

}  // namespace

bool CNetwork::HasInternet() {
    HttpRequest request;
    if (!ReadSettings(request)) return false;
    request.maxBodyBytes = 0;  // opening the page is the whole test
    return Http::Get(request).opened;
}
