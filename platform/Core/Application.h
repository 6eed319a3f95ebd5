// Application: platform, identity, data folder, URL opening and quit, as plain settings.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

// Application-wide state. The front end fills in the settings and applies the stored ones
// (frame rate, vertical sync); nothing here touches a window or device. Game-thread use only.
struct Application {
    // Defaults to the desktop player of the build (LinuxPlayer on Linux). Set to Android or
    // IPhonePlayer so tests can take the mobile paths.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // True for Android and IPhonePlayer.
    static bool isMobilePlatform();
    // Always false: there is no editor.
    static bool isEditor();
    // True when no one watches: the front end runs headless. Stand-ins for outside SDKs finish
    // what a player would otherwise have to close (a test interstitial closes itself).
    static bool isBatchMode();
    static void SetBatchMode(bool value);

    // Reverse-domain application id, default "com.quorvane.game".
    static std::string identifier();
    static void SetIdentifier(std::string identifier);
    // Default "Quorvane".
    static std::string productName();
    static void SetProductName(std::string name);
    // Default "1.0".
    static std::string version();
    static void SetVersion(std::string version);

    // The folder for saved data: the one set, else defaultDataPath(). Empty when neither gives
    // one: there is no shared fallback (a folder under the temporary directory could be prepared
    // by another user). The folder is created on the first call after a change of path; a
    // creation failure is logged once per path and the path is returned all the same.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // $XDG_DATA_HOME/quorvane when that is an absolute path, else $HOME/.local/share/quorvane
    // when HOME is an absolute path, else empty. Creates nothing.
    static std::filesystem::path defaultDataPath();

    // Records the URL (see openedUrls), logs "OpenURL: " + url and passes it to the opener, if
    // one is set. The desktop front end installs an opener that hands it to the system.
    static void OpenURL(std::string_view url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Every URL opened since start or ResetForTests, oldest first. Valid until the next OpenURL
    // or ResetForTests.
    static const std::vector<std::string>& openedUrls();

    // Asks the front end to end the run after the current frame; quitRequested() then stays true.
    static void Quit();
    static bool quitRequested();

    // Stored setting in frames per second; -1 means the platform default.
    static inline int targetFrameRate = -1;

    // Every setting back to its default (QualitySettings too), URLs and quit request cleared,
    // no URL opener.
    static void ResetForTests();
};

struct QualitySettings {
    // Stored setting: 0 = no vertical sync, 1 = every vertical blank (default), 2 = every second.
    static inline int vSyncCount = 1;
};
