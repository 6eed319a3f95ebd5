// The game's front end: command line, window or headless run over the same engine step.
#pragma once

#include <optional>
#include <string>

struct FrontEndOptions {
    bool headless = false;
    std::optional<int> frames;    // stop after this many frames (headless default 300)
    float frameTime = 1.0f / 60;  // seconds per frame when headless
    std::string dataDir;          // empty: the XDG default
    std::string assetsDir;        // empty: the source tree's Assets/
    std::string inputScript;      // headless scripted input
    std::string screenshot;       // PNG of the last frame
    bool drawEveryFrame = false;  // headless: draw every frame, not only those read back
    int width = 540, height = 960;
    std::optional<unsigned> seed;
};

// Parses the command line. Returns 0 to go on, -1 when --help was printed, 2 on bad options
// (the reason is printed to stderr).
int ParseCommandLine(int argc, char** argv, FrontEndOptions& options);
const char* UsageText();

// Runs the game; returns the process exit code.
int RunGame(const FrontEndOptions& options);
