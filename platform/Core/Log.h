// Log: plain lines to stderr and to an in-memory capture that tests and tools read.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;  // exactly as logged, without the level prefix
};

// Game-facing log calls. Each writes one line to stderr (unless echo is off: info plain,
// warnings as "warning: text", errors as "error: text") and appends it to LogCapture.
// Safe to call from any thread; lines keep the order in which the calls returned.
struct Debug {
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    // Logged as an error with the text "exception: " + e.what().
    static void LogException(const std::exception& e);
    // Lines an editor draws while the game runs in it; outside an editor (always, here) they
    // draw nothing (platform/Core/Gizmos.h).
    static void DrawLine(const Vector3& /*start*/, const Vector3& /*end*/,
                         const Color& /*color*/ = Color::white, float /*duration*/ = 0) {}
    static void DrawRay(const Vector3& /*start*/, const Vector3& /*direction*/,
                        const Color& /*color*/ = Color::white, float /*duration*/ = 0) {}
};

// The captured lines of this run. Holds at most kMaxLines; older lines are dropped first.
struct LogCapture {
    static constexpr std::size_t kMaxLines = 10000;

    // Transient: the reference is valid until the next log call, Clear or ResetForTests, and
    // must not be read while another thread logs.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // Whether any captured line contains the substring / how many do (each line counts once).
    static bool Contains(std::string_view substring);
    static int Count(std::string_view substring);
    // A copy of the captured texts, oldest first.
    static std::vector<std::string> Texts();
    // Echo to stderr on (the default) or off; capturing is never switched off.
    static void SetEcho(bool toStderr);
    // Clears the capture and switches echo back on.
    static void ResetForTests();
};
