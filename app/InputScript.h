// Scripted input for headless runs: pointer and key events by frame.
//
// One event a line; '#' starts a comment; blank lines are skipped:
//   <frame> down <x> <y>      press the primary pointer at pixel (x, y)
//   <frame> move <x> <y>      move it (a drag while pressed)
//   <frame> up <x> <y>        release it
//   <frame> key <name>        press and release a key ("Escape", "Space", "C", ...)
// Frames count from 0 (the first frame stepped). Pixels have their origin at the top left, as in a
// screenshot. Events of one frame are applied in file order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;
    std::string key;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // sorted by frame, file order within a frame

    // Reads a script of at most SafeFile::kMaxInputScriptBytes (4 MiB) from a regular file; false
    // with *error naming the file (and the line) and what is wrong: a folder, a device, a pipe, a
    // file too large or a line that cannot be read.
    static bool Load(const std::filesystem::path& file, InputScript& out, std::string* error);
    static bool Parse(const std::string& text, const std::string& name, InputScript& out,
                      std::string* error);
};
