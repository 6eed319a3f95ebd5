// quorvane: the game's front end. Headless for now: loads build index 0 and steps frames.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Core/Application.h"
#include "platform/Core/Engine.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"

namespace {

const char* const kUsage =
    "usage: quorvane [options]\n"
    "  --headless         run without a window (the only mode in this build)\n"
    "  --frames N         stop after N frames (default 300 headless)\n"
    "  --frame-time S     seconds per frame (default 1/60)\n"
    "  --data-dir DIR     folder for the preference store and saved files\n"
    "                     (default $XDG_DATA_HOME/quorvane or ~/.local/share/quorvane)\n"
    "  --assets DIR       content folder (default: the Assets/ of the source tree)\n"
    "  --seed N           seed of the game's random numbers\n"
    "  --help             this text\n";

struct Options {
    int frames = 300;
    float frameTime = 1.0f / 60.0f;
    std::string dataDir;
    std::string assetsDir = QUORVANE_ASSETS_DIR;
    bool seeded = false;
    unsigned seed = 0;
};

template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// Returns 0 to go on, otherwise the exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvane: %s needs a value\n%s", name, kUsage);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (arg == "--headless") {
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return 2;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                std::fprintf(stderr, "quorvane: --frames wants a whole number >= 0, got '%s'\n", v);
                return 2;
            }
        } else if (arg == "--frame-time") {
            const char* v = value("--frame-time");
            if (!v) return 2;
            if (!ParseNumber(v, o.frameTime) || !(o.frameTime > 0) || o.frameTime > 1) {
                std::fprintf(stderr, "quorvane: --frame-time wants seconds in (0, 1], got '%s'\n", v);
                return 2;
            }
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return 2;
            o.dataDir = v;
        } else if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v) return 2;
            o.assetsDir = v;
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v) return 2;
            if (!ParseNumber(v, o.seed)) {
                std::fprintf(stderr, "quorvane: --seed wants a whole number, got '%s'\n", v);
                return 2;
            }
            o.seeded = true;
        } else {
            std::fprintf(stderr, "quorvane: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = Parse(argc, argv, options)) return code < 0 ? 0 : code;

    Engine::Options engine;
    engine.assetsDir = options.assetsDir;
    engine.dataDir = options.dataDir;
    if (!Engine::Init(engine)) return 1;
    if (options.seeded) Random::InitState(options.seed);
    if (!Engine::LoadFirstScene()) {
        Engine::Shutdown();
        return 1;
    }
    for (int frame = 0; frame < options.frames && !Application::quitRequested(); ++frame)
        Engine::Step(options.frameTime);
    Engine::Shutdown();
    return 0;
}
