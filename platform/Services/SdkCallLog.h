// SdkCallLog: the record of what the game asks of the outside SDKs' stand-ins. Every call is
// appended as one JSON object per line to analytics.jsonl in the data folder, flushed with its
// line, and logged as "<sdk>: <call>", then the event name and the parameters when there are any.
//
// A line: {"time": 12.5, "date": "2026-03-14 09:26:53.000", "sdk": "social_network",
//          "call": "LogAppEvent", "event": "revival_scene", "params": {}}
// time: seconds of real time since the run started, to the millisecond; date: the local clock;
// event: null when the call names none. A file that cannot be written is reported once per run; the
// log still gets the call.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/Services/SdkRecord.h"

struct SdkCallLog {
    static constexpr const char* kFileName = "analytics.jsonl";

    static void Append(std::string_view sdk, std::string_view call, std::string_view event = {},
                       const SdkRecord& params = {});
    // The file in the current data folder.
    static std::filesystem::path path();
};
