/*
 * Turns the text of an input script into events ordered by frame. Load reads the file within a
 * size limit and hands its text to Parse, which checks it line by line and collects the events in
 * a local script. The caller's script is replaced only once the whole text has been accepted; a
 * refusal leaves it as it was and writes the reason through error, which must therefore not be
 * null.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Files/SafeFile.h"

bool InputScript::Load(const std::filesystem::path& file, InputScript& out, std::string* error) {
    std::string text, reason;
    if (platform::SafeFile::Read(file, platform::SafeFile::kMaxInputScriptBytes, text, reason) !=
        platform::SafeFile::ReadResult::Read) {
        *error = "input script " + reason;
        return false;
    }
    return Parse(text, file.string(), out, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, InputScript& out,
                        std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        std::string content = line.substr(0, line.find('#'));
        std::istringstream words(content);
        std::string first;
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& why) {
            *error = "input script " + name + ":" + std::to_string(number) + ": cannot read '" +
                     line + "': " + why;
            return false;
        };
        ScriptEvent e;
        std::istringstream frameText(first);
        // The eof test wants the whole word used up: 12x and 1.5 both leave characters unread and
        // are refused, as is a number too large for int.
        if (!(frameText >> e.frame) || !frameText.eof() || e.frame < 0)
            return fail("the line must start with a frame number >= 0");
        std::string kind;
        if (!(words >> kind)) return fail("an event (down, move, up or key) is missing");
        if (kind == "key") {
            e.kind = ScriptEvent::Kind::Key;
            if (!(words >> e.key)) return fail("a key name is missing");
        } else {
            if (kind == "down")
                e.kind = ScriptEvent::Kind::Down;
            else if (kind == "move")
                e.kind = ScriptEvent::Kind::Move;
            else if (kind == "up")
                e.kind = ScriptEvent::Kind::Up;
            else
                return fail("unknown event '" + kind + "'");
            if (!(words >> e.x >> e.y) || !std::isfinite(e.x) || !std::isfinite(e.y))
                return fail("two pixel coordinates are needed");
        }
        std::string rest;
        if (words >> rest) return fail("unexpected '" + rest + "' at the end");
        script.events.push_back(e);
    }
    // Stable, or a down and an up on the same frame could change places.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    out = std::move(script);
    return true;
}
