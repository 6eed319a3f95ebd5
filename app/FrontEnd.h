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
    // Build index to go to after the main scene's first frame (as a menu button would).
    std::optional<int> scene;
    // Print the frame count, frame times and peak resident memory to stdout at the end.
    bool stats = false;
};

// Exit status of the game executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // the game could not start or finish its run
inline constexpr int kExitBadOptions = 2;  // options or files refused before the run
inline constexpr int kExitNotSaved = 3;    // the run ended, but its progress was not saved

// Parses the command line. Returns 0 to go on, -1 when --help was printed, 2 on bad options
// (the reason is printed to stderr). Empty folder and file names are refused.
int ParseCommandLine(int argc, char** argv, FrontEndOptions& options);

// Runs the game; returns the process exit status above. Refused before the run (2): an input
// script that is not a regular file of at most 4 MiB or does not parse, a --data-dir that is not
// a folder, and no data folder at all (no --data-dir, HOME and XDG_DATA_HOME unset). When changes
// of the run did not reach the disk (another instance holds the data folder, the last write
// failed), the reason goes to stderr and the status is 3.
int RunGame(const FrontEndOptions& options);

// Makes SIGINT and SIGTERM end the run after the current frame with the usual shutdown, so the
// progress is saved. For main() only: a test driving RunGame keeps its own handlers.
void StopOnSignals();
