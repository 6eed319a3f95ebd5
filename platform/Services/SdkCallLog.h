// SdkCallLog: the record of what the game asks of the outside SDKs' stand-ins. Every call is
// appended as one JSON object per line to analytics.jsonl in the data folder, flushed with its
// line, and logged as "<sdk>: <call>", then the event name and the parameters when there are any.
//
// A line: {"time": 12.5, "date": "2026-03-14 09:26:53.000", "sdk": "social_network",
//          "call": "LogAppEvent", "event": "revival_scene", "params": {}}
// time: seconds of real time since the run started, to the millisecond; date: the local clock;
// event: null when the call names none.
//
// The file is appended through platform::SafeFile::Append: never through a link planted in its
// place (that, a folder or a pipe there is refused), only while this instance holds the data
// folder's lock (a second instance logs its calls and writes nothing), and past
// "standIns.callLog.maxBytes" (default 4 MiB) it becomes analytics.1.jsonl, replacing the older
// generation, and a new file is begun. A file that cannot be written is reported once per run,
// naming it and why; the log still gets the call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Services/SdkRecord.h"

struct SdkCallLog {
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kMaxBytesSetting = "standIns.callLog.maxBytes";
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{4} << 20;

    static void Append(std::string_view sdk, std::string_view call, std::string_view event = {},
                       const SdkRecord& params = {});
    // The file in the current data folder.
    static std::filesystem::path path();
    // The size past which the file is rotated: the setting, at least 4 KiB.
    static std::size_t maxBytes();

private:
    // Appends one finished line to the file of the current data folder, or reports why not.
    static void WriteLine(const std::string& line);
};
