// Log: stderr echo and the bounded capture.
#include "platform/Core/Log.h"

#include <cstdio>
#include <mutex>

namespace {

// One mutex guards both the lines and the echo flag, so a line's echo and its capture happen as
// one step.
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    bool echo = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        const char* prefix = level == LogLevel::Warning ? "warning: "
                             : level == LogLevel::Error ? "error: "
                                                        : "";
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // Drop a batch of the oldest at once so a long run pays for the shift only every 500 lines.
    if (s.lines.size() >= LogCapture::kMaxLines) {
        // With 10000 lines held, keep is 9500: the oldest 500 go and the new line becomes the
        // 9501st.
        constexpr std::size_t kDropBatch = 500;
        const std::size_t keep = LogCapture::kMaxLines - kDropBatch;
        s.lines.erase(s.lines.begin(),
                      s.lines.begin() + static_cast<std::ptrdiff_t>(s.lines.size() - keep));
    }
    s.lines.push_back(LogLine{level, std::string(text)});
}

}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
// Unlike the level prefix, "exception: " is part of the stored text, so Contains can match it.
void Debug::LogException(const std::exception& e) {
    Write(LogLevel::Error, std::string("exception: ") + e.what());
}

const std::vector<LogLine>& LogCapture::Lines() {
    return State().lines;
}

void LogCapture::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

// Takes no lock itself, because Count locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view substring) {
    return Count(substring) > 0;
}

// An empty substring is found in every line, so it gives the number of captured lines.
int LogCapture::Count(std::string_view substring) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (const LogLine& line : s.lines) {
        if (line.text.find(substring) != std::string::npos) ++n;
    }
    return n;
}

// Copies under the lock, so the result stays usable while other threads log.
std::vector<std::string> LogCapture::Texts() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> texts;
    texts.reserve(s.lines.size());
    for (const LogLine& line : s.lines) texts.push_back(line.text);
    return texts;
}

void LogCapture::SetEcho(bool toStderr) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

void LogCapture::ResetForTests() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.echo = true;
}
