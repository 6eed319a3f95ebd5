/*
 * Turns each SDK call into one JSON object on a line of its own and a shorter text for the debug
 * log. The debug log gets its text first, so a call is still visible there when the file can't be
 * written. Writing needs a data folder and its lock, and keeps to a size limit read from the
 * settings at each write.
 */
#include "platform/Services/SdkCallLog.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/Core/Application.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Files/FolderLock.h"
#include "platform/Files/SafeFile.h"
#include "platform/Services/ServiceSettings.h"

namespace {

// Set at the first failed write; without it, each later call would repeat the warning.
bool writeFailureReported = false;
const RunStatics resets{writeFailureReported};

// Starts from an explicit object, so an empty record becomes {} and not null. The key is captured
// through a pointer because C++17 lambdas can't capture a structured binding directly.
nlohmann::json ToJson(const SdkRecord& record) {
    nlohmann::json out = nlohmann::json::object();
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
    // A time of 1.23456 is stored as 1.235, and a call without an event gets null, so each line
    // has the same keys.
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

    // The compact dump escapes line breaks inside texts, so this newline is the only one and the
    // file can be read line by line.
    WriteLine(text + '\n');
}

void SdkCallLog::WriteLine(const std::string& line) {
    const std::filesystem::path folder = Application::persistentDataPath();
    if (folder.empty()) return;  // no data folder: the log line is the whole record
    const std::filesystem::path file = folder / kFileName;
    // Only the instance that writes the folder's other files appends here.
    const platform::FolderLock lock = platform::FolderLock::Acquire(folder);
    std::string error;
    // A refused lock and a failed append both fall through to the one warning below; success
    // returns early.
    if (!lock.held())
        error = lock.failure();
    else if (platform::SafeFile::Append(file, line, maxBytes(), error))
        return;
    if (!writeFailureReported) {
        writeFailureReported = true;
        Debug::LogWarning("SDK call log " + file.string() + " cannot be written (" + error +
                          "); the calls of this run are only logged");
    }
}

// The negated comparison also catches NaN, which would be undefined to convert to an integer. A
// setting of 100 gives 4096, and 5e9 gives 1073741824.
std::size_t SdkCallLog::maxBytes() {
    const double limit =
        ServiceSettings::Number(kMaxBytesSetting, static_cast<double>(kDefaultMaxBytes));
    // Anything below a line's worth would rotate at every call; beyond 1 GiB is not a log.
    if (!(limit >= 4096)) return 4096;
    return static_cast<std::size_t>(std::min(limit, static_cast<double>(std::size_t{1} << 30)));
}
