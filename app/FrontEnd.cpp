/*
 * Runs the game from the command line, in an SDL window or headless on an off-screen surface.
 * ParseCommandLine fills the options that RunGame then reads, and StopOnSignals lets a signal end
 * RunGame's loop between two frames. RunGame opens the target, starts the engine, connects sound
 * and drawing, loads the first scene and loops: queue input, step, present, measure, wait. What it
 * connects points at its own locals, so the end of the run detaches the renderer and the sound
 * output before the engine shuts down.
 */
#include "FrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "AudioOut.h"
#include "FrameStats.h"
#include "InputScript.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Application.h"
#include "platform/Core/GamePause.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/Time.h"
#include "platform/Input/Input.h"
#include "platform/Input/KeyCode.h"
#include "platform/Presentation/Audio.h"
#include "platform/Render/FrameCapture.h"
#include "platform/Render/RenderOptions.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"

namespace {

const char* const kUsage =
    "usage: quorvane [options]\n"
    "  --headless         no window: fixed frame time, optional scripted input\n"
    "  --frames N         stop after N frames (headless default 300; a window runs until closed)\n"
    "  --frame-time S     seconds per frame when headless, in (0, 1] (default 1/60)\n"
    "  --size WxH         screen size in pixels (default 540x960)\n"
    "  --data-dir DIR     folder of the preference store\n"
    "                     (default $XDG_DATA_HOME/quorvane or ~/.local/share/quorvane)\n"
    "                     one instance at a time saves there; others exit with status 3\n"
    "  --assets DIR       content folder (default: the Assets/ of the source tree)\n"
    "  --input FILE       scripted pointer and key events by frame (see README), at most 4 MiB\n"
    "  --screenshot FILE  write the last frame as PNG\n"
    "  --draw-every-frame draw every headless frame, as a window does (default: only the\n"
    "                     frames read back, such as the screenshot)\n"
    "  --seed N           seed of the game's random numbers\n"
    "  --scene N          go to build index N after the main scene's first frame (a screen,\n"
    "                     not a level scene)\n"
    "  --stats            at the end, print the frames run, the mean, 95th percentile and\n"
    "                     worst frame time (step, draw and, in a window, present apart)\n"
    "                     and the peak resident memory\n"
    "  --help             this text\n"
    "exit status: 0 done, 1 failed, 2 bad options or files, 3 progress not saved\n";

// The whole text must be the number: "12x", "" and " 12" fail, and so does "-1" for an unsigned
// type. On failure out may already be changed, as "12x" stores 12 before the rest is found.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// Returns the exit status, so a caller can report and leave in one statement.
int Bad(const char* what, const char* value) {
    std::fprintf(stderr, "quorvane: %s, got '%s'\n", what, value);
    return kExitBadOptions;
}

// Set by SIGINT and SIGTERM once StopOnSignals is called: the run ends after the frame.
volatile std::sig_atomic_t stopSignal = 0;

// Storing a sig_atomic_t is one of the few things a signal handler may do; the work of stopping is
// left to the loop in RunGame.
void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Scripts and windows give pixels from the top; the engine counts from the bottom.
Vector2 FromTop(float x, float y) {
    // At a height of 960, a y of 100 from the top becomes 860.
    return {x, static_cast<float>(Screen::height()) - y};
}

// The frame goes to one of: a window's accelerated renderer; a window's own surface (software,
// when the system offers no accelerated renderer); an off-screen surface (headless).
struct SdlRuntime {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;      // accelerated, in a window
    SDL_Surface* windowSurface = nullptr;  // belongs to the window
    SDL_Surface* offscreen = nullptr;
    bool videoInit = false;
    // The renderer goes before the window it draws into, and SDL_Quit comes last. The window
    // surface is not freed here because it goes with its window.
    ~SdlRuntime() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (offscreen) SDL_FreeSurface(offscreen);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Does nothing for the off-screen surface, which has no window to show it.
    void Present() {
        if (renderer)
            SDL_RenderPresent(renderer);
        else if (windowSurface)
            SDL_UpdateWindowSurface(window);
    }
};

// Returns false, with the reason on stderr, when the run should go on headless. Whatever was
// opened up to that point stays in sdl for its destructor, apart from a window that cannot be
// drawn into, which is closed here.
bool OpenWindow(SdlRuntime& sdl, int w, int h) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Tested before SDL is started; a variable that is set but empty counts as no display.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(stderr,
                     "quorvane: no display available (DISPLAY is not set); running headless\n");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quorvane: no display available (%s); running headless\n",
                     SDL_GetError());
        return false;
    }
    sdl.videoInit = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers start without error yet show nothing, so a window on them would run unseen.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "quorvane: no display available (video driver %s); running headless\n",
                     driver);
        return false;
    }
    sdl.window =
        SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!sdl.window) {
        std::fprintf(stderr, "quorvane: cannot open a window (%s); running headless\n",
                     SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (QualitySettings::vSyncCount > 0) flags |= SDL_RENDERER_PRESENTVSYNC;
    // A renderer named by SDL_RENDER_DRIVER may come without acceleration; the window's own
    // surface with our rasterizer then draws better (and faster) than SDL's software renderer.
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, flags);
    SDL_RendererInfo info;
    // Creating a renderer is not enough: its flags are read back, and one without acceleration is
    // given up for the window surface below.
    if (sdl.renderer && SDL_GetRendererInfo(sdl.renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_ACCELERATED)) {
        std::fprintf(stderr, "quorvane: drawing with the %s renderer\n", info.name);
        return true;
    }
    std::fprintf(stderr, "quorvane: no accelerated renderer (%s); drawing in software\n",
                 sdl.renderer ? "only a software one" : SDL_GetError());
    // SDL does not allow a window surface together with a renderer on the same window, so the
    // renderer must be destroyed first.
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    sdl.renderer = nullptr;
    sdl.windowSurface = SDL_GetWindowSurface(sdl.window);
    if (!sdl.windowSurface) {
        std::fprintf(stderr, "quorvane: cannot draw into the window (%s); running headless\n",
                     SDL_GetError());
        // Closed now, or an empty window would stay on the screen through the headless run.
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        return false;
    }
    return true;
}

// RGBA bytes in memory, the layout screenshots are read in.
bool OpenOffscreen(SdlRuntime& sdl, int w, int h) {
    sdl.offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    return sdl.offscreen != nullptr;
}

// Reads back what the renderer drew last, so a frame must have been drawn before the call. Both
// ways to fail are logged here, and the caller just turns false into an exit status.
bool WriteScreenshot(const SceneRenderer& renderer, const std::string& file) {
    RgbaImage image;
    std::string error;
    if (!renderer.ReadPixels(image)) {
        Debug::LogError("screenshot: the frame cannot be read back");
        return false;
    }
    if (!WritePng(file, image, &error)) {
        Debug::LogError("screenshot: " + error);
        return false;
    }
    Debug::Log("screenshot written to " + file);
    return true;
}

// Turns an SDL key into the engine's code by name and queues it; a key the engine has no code for
// is dropped.
void FeedKey(SDL_Keycode key, bool down) {
    const char* name = SDL_GetKeyName(key);
    KeyCode code = KeyCodeFromName(name);
    // A one-character name is tried again in upper case. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    if (code == KeyCode::None && std::strlen(name) == 1) {
        char upper[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))), 0};
        code = KeyCodeFromName(upper);
    }
    // These three are set by key, whatever the name lookup gave.
    if (key == SDLK_ESCAPE) code = KeyCode::Escape;
    if (key == SDLK_SPACE) code = KeyCode::Space;
    if (key == SDLK_RETURN) code = KeyCode::Return;
    if (code == KeyCode::None) return;
    if (down)
        InputQueue::KeyDown(code);
    else
        InputQueue::KeyUp(code);
}

// The name of a build scene: its file name without the folder and ".json".
std::string SceneName(int buildIndex) {
    return std::filesystem::path(SceneUtility::GetScenePathByBuildIndex(buildIndex))
        .stem()
        .string();
}

// Levels ("Level 3", "Level Boss 0", "Level Challenge 2") are loaded by the level controller on
// top of the main scene; alone they have no controller to run them.
bool IsLevelScene(const std::string& name) {
    // rfind from position 0 tests just the start of the name: "Level 3" matches, "Levels" does
    // not.
    return name.rfind("Level ", 0) == 0;
}

}  // namespace

// Returns 0 to go on, -1 after --help, and 2 after a bad option. It stops at the first error, so o
// then holds the options read before it; an option given twice keeps its last value.
int ParseCommandLine(int argc, char** argv, FrontEndOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* v = nullptr;
        // Takes the next argument as the value and moves i past it, whatever it looks like: after
        // --input, the text "--stats" is read as a file name.
        auto value = [&]() {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvane: %s needs a value\n%s", arg.c_str(), kUsage);
                return false;
            }
            v = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value()) return 2;
            int n = 0;
            if (!ParseNumber(v, n) || n < 0) return Bad("--frames wants a whole number >= 0", v);
            o.frames = n;
        } else if (arg == "--frame-time") {
            if (!value()) return 2;
            // The form !(x > 0) also turns away "nan", which from_chars accepts as a number.
            if (!ParseNumber(v, o.frameTime) || !(o.frameTime > 0) || o.frameTime > 1)
                return Bad("--frame-time wants seconds in (0, 1]", v);
        } else if (arg == "--size") {
            if (!value()) return 2;
            std::string s = v;
            size_t x = s.find('x');
            // Split at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is not a whole number.
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
                !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192)
                return Bad("--size wants WxH with sides from 16 to 8192", v);
        } else if (arg == "--data-dir") {
            if (!value()) return 2;
            // An empty text means "not given" to RunGame, so an empty value is refused here
            // instead of being silently ignored. The same holds for the other folder and file
            // options.
            if (!*v) return Bad("--data-dir wants a folder", v);
            o.dataDir = v;
        } else if (arg == "--assets") {
            if (!value()) return 2;
            if (!*v) return Bad("--assets wants a folder", v);
            o.assetsDir = v;
        } else if (arg == "--input") {
            if (!value()) return 2;
            if (!*v) return Bad("--input wants a file", v);
            o.inputScript = v;
        } else if (arg == "--screenshot") {
            if (!value()) return 2;
            if (!*v) return Bad("--screenshot wants a file", v);
            o.screenshot = v;
        } else if (arg == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--seed") {
            if (!value()) return 2;
            // Read into a local first, so o.seed is set just for a valid number; a seed of 0 still
            // counts as given.
            unsigned seed = 0;
            if (!ParseNumber(v, seed)) return Bad("--seed wants a whole number", v);
            o.seed = seed;
        } else if (arg == "--scene") {
            if (!value()) return 2;
            int scene = 0;
            if (!ParseNumber(v, scene) || scene < 0)
                return Bad("--scene wants a whole number >= 0", v);
            o.scene = scene;
        } else {
            std::fprintf(stderr, "quorvane: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    return 0;
}

// The handler stays installed after the first signal, so a second Ctrl-C also just sets the flag.
// Without SA_RESTART, a blocking system call may return early with EINTR.
void StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Returns the process's exit status. Options and files are checked first, then the drawing target,
// the engine and the scene are set up; each failure on the way prints or logs nothing further here
// than its own branch shows and returns at once.
int RunGame(const FrontEndOptions& options) {
    if (options.dataDir.empty() && Application::defaultDataPath().empty()) {
        std::fprintf(stderr,
                     "quorvane: no folder for saved data: neither XDG_DATA_HOME nor HOME is set "
                     "to an absolute path; pass --data-dir DIR\n");
        return kExitBadOptions;
    }
    if (!options.dataDir.empty()) {
        std::error_code ec;
        // The error_code form does not throw. A path that does not exist yet passes; an existing
        // one must be a folder.
        const auto status = std::filesystem::status(options.dataDir, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            std::fprintf(stderr, "quorvane: --data-dir %s is not a folder\n",
                         options.dataDir.c_str());
            return kExitBadOptions;
        }
    }
    // Read before a window opens, so a bad script ends the run with nothing on the screen.
    InputScript script;
    if (!options.inputScript.empty()) {
        std::string error;
        if (!InputScript::Load(options.inputScript, script, &error)) {
            std::fprintf(stderr, "quorvane: %s\n", error.c_str());
            return kExitBadOptions;
        }
    }

    // Declared before audio and drawing, so it is destroyed after them: the audio device and the
    // scene renderer are gone by the time SDL_Quit runs.
    SdlRuntime sdl;
    // False both for --headless and for a window that could not be opened; from here on the two
    // cases are treated alike.
    bool windowed = !options.headless && OpenWindow(sdl, options.width, options.height);
    if (!windowed && !OpenOffscreen(sdl, options.width, options.height)) {
        std::fprintf(stderr, "quorvane: cannot create an off-screen frame: %s\n", SDL_GetError());
        return kExitFailed;
    }

    Engine::Options engine;
    if (!options.assetsDir.empty()) engine.assetsDir = options.assetsDir;
    engine.dataDir = options.dataDir;
    if (!Engine::Init(engine)) {
        Engine::Shutdown();
        return kExitFailed;
    }
    Application::SetBatchMode(!windowed);
    Screen::SetResolution(options.width, options.height);
    // Seeded before the first scene loads, so random numbers drawn while it loads already follow
    // the seed.
    if (options.seed) Random::InitState(*options.seed);

    std::unique_ptr<AudioOut> audio;
    if (windowed) {
        audio = std::make_unique<AudioOut>();
        AudioOut* out = audio.get();
        AudioSource::SetOutput([out](const AudioSource& source, const AudioClip& clip,
                                     float volume) { out->Play(clip.file, volume, source.pitch); });
        Application::SetUrlOpener([](const std::string& url) { SDL_OpenURL(url.c_str()); });
    }

    std::unique_ptr<SceneRenderer> drawing;
    const SceneRenderer::Options look = RenderOptions::Read();
    if (sdl.renderer)
        drawing = std::make_unique<SceneRenderer>(sdl.renderer, look);
    else
        drawing =
            std::make_unique<SceneRenderer>(windowed ? sdl.windowSurface : sdl.offscreen, look);
    SceneRenderer& renderer = *drawing;
    // A window shows every frame; headless, only the frames read back are drawn.
    renderer.SetDrawPolicy(windowed || options.drawEveryFrame
                               ? SceneRenderer::DrawPolicy::EveryFrame
                               : SceneRenderer::DrawPolicy::OnRequest);
    // The renderer is a local, so every return below this point detaches it first.
    SceneRenderer::Attach(&renderer);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // One clock for the step, the present and the renderer's own draw time, so that these can be
    // subtracted from each other.
    auto seconds = [ticksPerSecond] {
        return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond;
    };
    FrameStats stats;
    stats.windowed = windowed;
    if (options.stats) renderer.SetDrawClock(seconds);
    if (!Engine::LoadFirstScene()) {
        SceneRenderer::Attach(nullptr);
        Engine::Shutdown();
        return kExitFailed;
    }

    if (options.scene) {
        const int count = SceneManager::sceneCountInBuildSettings();
        // Checked here because the build list is read once the engine is running. With 5 scenes, 0
        // to 4 are accepted.
        if (*options.scene >= count) {
            std::fprintf(stderr, "quorvane: --scene %d is not in the build list (%d scenes)\n",
                         *options.scene, count);
            SceneRenderer::Attach(nullptr);
            Engine::Shutdown();
            return kExitBadOptions;
        }
        // A level scene is refused, and the message lists the scenes that are accepted, each as
        // its index with its name in brackets.
        if (const std::string name = SceneName(*options.scene); IsLevelScene(name)) {
            std::string screens;
            for (int i = 0; i < count; ++i) {
                const std::string screen = SceneName(i);
                if (IsLevelScene(screen)) continue;
                screens += (screens.empty() ? "" : ", ") + std::to_string(i) + " (" + screen + ")";
            }
            std::fprintf(stderr,
                         "quorvane: --scene %d is the level scene \"%s\", which loads only on top "
                         "of the main scene; the screens are %s\n",
                         *options.scene, name.c_str(), screens.c_str());
            SceneRenderer::Attach(nullptr);
            Engine::Shutdown();
            return kExitBadOptions;
        }
    }

    // -1 stands for no limit. With 0 the loop body does not run at all, and a screenshot is then
    // drawn after it.
    const int frames = options.frames.value_or(windowed ? -1 : 300);
    size_t nextEvent = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    // All the reasons to stop are read here, between frames, so a frame once begun is finished,
    // along with its statistics.
    for (int frame = 0; running && (frames < 0 || frame < frames) &&
                        !Application::quitRequested() && stopSignal == 0;
         ++frame) {
        // Queues the events due by this frame ahead of Engine::Step, so the step can see them. The
        // list is walked in its stored order: an event waits until those before it are due.
        // Scripts play in a window too, next to the live input.
        for (; nextEvent < script.events.size() && script.events[nextEvent].frame <= frame;
             ++nextEvent) {
            const ScriptEvent& e = script.events[nextEvent];
            switch (e.kind) {
                case ScriptEvent::Kind::Down:
                    InputQueue::PointerDown(0, FromTop(e.x, e.y));
                    break;
                case ScriptEvent::Kind::Move:
                    InputQueue::PointerMove(FromTop(e.x, e.y));
                    break;
                case ScriptEvent::Kind::Up:
                    InputQueue::PointerUp(0, FromTop(e.x, e.y));
                    break;
                case ScriptEvent::Kind::Key: {
                    KeyCode code = KeyCodeFromName(e.key);
                    // The break leaves the switch, not the loop: an unknown key costs a warning
                    // and the script goes on.
                    if (code == KeyCode::None) {
                        Debug::LogWarning("input script: unknown key '" + e.key + "'");
                        break;
                    }
                    // Press and release are queued together, so a scripted key is a tap within one
                    // frame.
                    InputQueue::KeyDown(code);
                    InputQueue::KeyUp(code);
                    break;
                }
            }
        }
        // Headless, each frame advances by this fixed time however long it really takes; a window
        // replaces it with the measured time below.
        float frameTime = options.frameTime;
        if (windowed) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                switch (event.type) {
                    case SDL_QUIT:
                        // Takes effect at the loop's next test, so the current frame still runs to
                        // its end.
                        running = false;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        // The left button acts as pointer 0, the same one the script uses; other
                        // buttons are ignored.
                        if (event.button.button == SDL_BUTTON_LEFT)
                            InputQueue::PointerDown(0, FromTop(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT)
                            InputQueue::PointerUp(0, FromTop(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y)));
                        break;
                    case SDL_MOUSEMOTION:
                        InputQueue::PointerMove(FromTop(static_cast<float>(event.motion.x),
                                                        static_cast<float>(event.motion.y)));
                        break;
                    case SDL_KEYDOWN:
                        // The system's key repeats are dropped, so a held key gives one KeyDown.
                        if (!event.key.repeat) FeedKey(event.key.keysym.sym, true);
                        break;
                    case SDL_KEYUP:
                        FeedKey(event.key.keysym.sym, false);
                        break;
                    default:
                        break;
                }
            }
            Uint64 now = SDL_GetPerformanceCounter();
            // Capped at 0.1 s: after a stall of 2 s the game moves on by 0.1 s instead of jumping.
            frameTime = std::min(
                0.1f, static_cast<float>(static_cast<double>(now - last) /
                                         static_cast<double>(SDL_GetPerformanceFrequency())));
            // Also the start of this frame for the wait at the end of the loop.
            last = now;
        }
        // Asked for before the step, since a headless run draws just the requested frames. Without
        // a frame limit, frames - 1 is -2 and no frame matches.
        if (!options.screenshot.empty() && frame == frames - 1) FrameCapture::RequestFrame();
        const double stepStart = seconds();
        Engine::Step(frameTime);
        // Sounds hold while the game is paused behind a full-screen stand-in, as on a phone.
        if (audio) audio->SetPaused(GamePause::active());
        const double stepEnd = seconds();
        // After the main scene's first frame (and the level it loads alongside), the scene asked
        // for replaces them all, as the menu's buttons do.
        if (frame == 0 && options.scene) SceneManager::LoadScene(*options.scene);
        double presentEnd = stepEnd;
        if (windowed) {
            sdl.Present();
            presentEnd = seconds();
        }
        if (options.stats) {
            // The renderer's last drawn frame equals the current count when the step just made has
            // drawn; if not, lastDrawSeconds belongs to an earlier frame and is not used.
            const bool drawn = renderer.lastDrawnFrame() == Time::frameCount();
            const double drawSeconds = drawn ? renderer.lastDrawSeconds() : 0.0;
            ++stats.frames;
            // Drawing happens inside the step, so its time is taken out. A step call of 10 ms with
            // 4 ms of drawing, then 2 ms of present, is booked as step 6, draw 4, present 2 and
            // frame 12.
            stats.step.Add(stepEnd - stepStart - drawSeconds);
            if (drawn) stats.draw.Add(drawSeconds);
            if (windowed) stats.present.Add(presentEnd - stepEnd);
            stats.frame.Add(presentEnd - stepStart);
        }
        if (windowed) {
            // Present may already wait for the display; the delay keeps the target rate without it.
            int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
            // Counted from the start of this frame, so input, step and present are already paid
            // for. At 60 frames a second, 5 ms spent leaves 11.67 ms, and the cast makes that a
            // delay of 11 ms. A rest of 1 ms or less is not waited for.
            Uint64 spent = SDL_GetPerformanceCounter() - last;
            double wait = 1000.0 / target - 1000.0 * static_cast<double>(spent) /
                                                static_cast<double>(SDL_GetPerformanceFrequency());
            if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
        }
    }

    int code = kExitOk;
    if (!options.screenshot.empty()) {
        // The run may have ended before its last frame (a quit, no frames at all), and a window's
        // shown frame is gone after presenting: then the state as it stands is drawn once more.
        if (windowed || renderer.lastDrawnFrame() != Time::frameCount()) renderer.Draw();
        // A failed screenshot does not end the run here: the shutdown below must still save the
        // progress.
        if (!WriteScreenshot(renderer, options.screenshot)) code = kExitFailed;
    }
    // Detached once the last drawing is done and while the renderer still exists.
    SceneRenderer::Attach(nullptr);
    // The callback holds a bare pointer to the AudioOut, which is destroyed when this function
    // returns.
    AudioSource::SetOutput(nullptr);
    if (options.stats) {
        // Printed after the screenshot, so the peak memory includes a picture drawn for it. The
        // report goes to stdout, apart from the messages on stderr.
        std::fputs(FormatStats(stats, PeakResidentBytes()).c_str(), stdout);
        std::fflush(stdout);
    }
    std::string unsaved;
    // Lost progress outranks the other results: its status replaces even that of a failed
    // screenshot.
    if (!Engine::Shutdown(&unsaved)) {
        std::fprintf(stderr, "quorvane: the progress of this run was not saved: %s\n",
                     unsaved.c_str());
        code = kExitNotSaved;
    }
    return code;
}
