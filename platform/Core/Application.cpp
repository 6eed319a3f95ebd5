// Application: the stored settings and the few services the front end carries out.
#include "platform/Core/Application.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/Core/Log.h"

namespace {

// Chosen at compile time. A target that is neither Windows nor Apple counts as LinuxPlayer, and
// the mobile values come only through SetPlatform.
constexpr RuntimePlatform kBuildPlatform =
#if defined(_WIN32)
    RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    RuntimePlatform::OSXPlayer;
#else
    RuntimePlatform::LinuxPlayer;
#endif

// The settings sit in one struct so that ResetForTests can restore them by assigning a fresh one;
// a field added here with a default is then reset as well.
struct AppState {
    RuntimePlatform platform = kBuildPlatform;
    std::string identifier = "com.quorvane.game";
    std::string productName = "Quorvane";
    std::string version = "1.0";
    std::filesystem::path dataPath;  // empty: the default, worked out on first use
    bool dataPathReady = false;      // created (or the failure logged) for dataPath
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> urlOpener;
    bool quitRequested = false;
    bool batchMode = false;
};

// Built on the first call, so it can be used from static initialisers in other source files
// whatever order they run in.
AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
bool Application::isMobilePlatform() {
    return State().platform == RuntimePlatform::Android ||
           State().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() {
    return false;
}
bool Application::isBatchMode() {
    return State().batchMode;
}
void Application::SetBatchMode(bool value) {
    State().batchMode = value;
}

std::string Application::identifier() {
    return State().identifier;
}
void Application::SetIdentifier(std::string identifier) {
    State().identifier = std::move(identifier);
}
std::string Application::productName() {
    return State().productName;
}
void Application::SetProductName(std::string name) {
    State().productName = std::move(name);
}
std::string Application::version() {
    return State().version;
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

std::filesystem::path Application::defaultDataPath() {
    // getenv gives null for an unset variable, so null and empty are ruled out before a path is
    // built from the value.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "quorvane";
    }
    const char* home = std::getenv("HOME");
    // With HOME=/home/u the result is /home/u/.local/share/quorvane.
    if (home != nullptr && *home != '\0' && std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / "quorvane";
    }
    return {};
}

std::filesystem::path Application::persistentDataPath() {
    AppState& s = State();
    // A default that was found is stored, so later changes to the environment have no effect until
    // the path is set to empty again. An empty default is not kept, and the next call looks once
    // more.
    if (s.dataPath.empty()) {
        s.dataPath = defaultDataPath();
        s.dataPathReady = false;
        if (s.dataPath.empty()) return {};
    }
    if (!s.dataPathReady) {
        s.dataPathReady = true;  // one attempt per path: a failure is logged once, not per call
        std::error_code ec;
        std::filesystem::create_directories(s.dataPath, ec);
        // ec is tested first because is_directory overwrites it, which would lose the reason that
        // create_directories gave.
        if (ec || !std::filesystem::is_directory(s.dataPath, ec)) {
            Debug::LogError("persistent data folder " + s.dataPath.string() +
                            " could not be created: " +
                            (ec ? ec.message() : std::string("a file is in the way")));
        }
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    State().dataPath = std::move(path);
    // Makes the next persistentDataPath() create the new folder; setting an empty path brings the
    // default back.
    State().dataPathReady = false;
}

void Application::OpenURL(std::string_view url) {
    AppState& s = State();
    // A copy, so an opener that opens another URL cannot invalidate what it was given.
    const std::string text(url);
    // Recorded before the opener runs, so the opener finds its own URL in the list and any URL it
    // opens in turn comes after it.
    s.openedUrls.push_back(text);
    Debug::Log("OpenURL: " + text);
    if (s.urlOpener) s.urlOpener(text);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

const std::vector<std::string>& Application::openedUrls() {
    return State().openedUrls;
}

void Application::Quit() {
    // Only raises a flag; of the functions here, ResetForTests alone lowers it.
    State().quitRequested = true;
}
bool Application::quitRequested() {
    return State().quitRequested;
}

void Application::ResetForTests() {
    // Assigns over the existing object, so the reference from State() stays valid. The frame rate
    // and vertical sync are static members outside AppState and need their own lines.
    State() = AppState{};
    targetFrameRate = -1;
    QualitySettings::vSyncCount = 1;
}
