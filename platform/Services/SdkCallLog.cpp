/*
 * Turns each SDK call into a JSON line in the data folder and a readable line in the log. Append
 * builds both texts, logs first and writes the file afterwards, so a failed write does not cost
 * the log its entry.
 */
#include "platform/Services/SdkCallLog.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/Core/Application.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"

namespace {

bool writeFailureReported = false;
const RunStatics resets{writeFailureReported};

nlohmann::json ToJson(const SdkRecord& record) {
    nlohmann::json out = nlohmann::json::object();
    // The visitor stores each value under its own JSON type. The key is passed by pointer because
    // lambdas could not capture structured bindings before C++20.
    for (const auto& [key, value] : record.entries())
        std::visit([&, k = &key](const auto& v) { out[*k] = v; }, value);
    return out;
}

}  // namespace

std::filesystem::path SdkCallLog::path() {
    return Application::persistentDataPath() / kFileName;
}

void SdkCallLog::Append(std::string_view sdk, std::string_view call, std::string_view event,
                        const SdkRecord& params) {
    // Rounding works on whole milliseconds: 12.34567 s becomes 12346, then 12.346.
    nlohmann::json line = {
        {"time", std::round(Time::realtimeAsDouble() * 1000.0) / 1000.0},  // milliseconds
        {"date", Clock::Now().ToString()},
        {"sdk", sdk},
        {"call", call},
        {"event", event.empty() ? nlohmann::json() : nlohmann::json(event)},
        {"params", ToJson(params)},
    };
    // Text from the game may hold anything; invalid UTF-8 is replaced rather than thrown on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::string logged = std::string(sdk) + ": " + std::string(call);
    if (!event.empty()) logged += " " + std::string(event);
    if (!params.empty())
        logged +=
            " " + ToJson(params).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Debug::Log(logged);

    const std::filesystem::path file = path();
    // Opened anew for each call in append mode, so earlier lines stay.
    std::ofstream out(file, std::ios::app);
    out << text << '\n';
    // Flushed before the test, because a buffered write may show its failure only here.
    out.flush();
    if (!out && !writeFailureReported) {
        writeFailureReported = true;
        Debug::LogError("SDK call log " + file.string() + " cannot be written");
    }
}
