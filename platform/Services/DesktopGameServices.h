// DesktopGameServices: the game services' desktop stand-in, behaving like a test mode.
//
// - Authenticate answers after "standIns.gameServices.signInDelay" seconds of real time
//   (default 0.5). "standIns.gameServices.signIn" decides the answer: "success" (the default),
//   "failure" (every attempt fails, as without a network) or "failFirst" (the first attempt of a
//   run fails, later ones succeed). A sign-in asked for while one runs gets the same answer.
//   Signed in, Authenticate answers true on the next frame. The sign-in lasts for the run.
// - Scores and achievement progress are kept in gameservices.json in the data folder, written
//   whole or not at all (platform::SafeFile): per leaderboard the best score (higher is better),
//   the last one, how many were reported and when; per achievement the highest percent reported and
//   when it reached 100. Reports while signed out, to an empty id, or with a percent that is not
//   a number are refused (callback false). A file that cannot be read is set aside as
//   gameservices.json.corrupt and the record starts empty. While another instance of the game
//   holds the data folder (FolderLock) the record is read but kept in memory only.
// - The leaderboard and achievements screens are full-screen overlays over the game listing
//   what is stored (the achievements also list every id of the "gameServices.achievements"
//   setting, reached or not), closed by their close button; in batch mode (headless) they close
//   themselves after "standIns.gameServices.headlessCloseAfter" seconds (default 3). Asked for
//   while signed out, a screen is refused with a warning, as the platform shows nothing then.
//   While one shows, the game below gets no pointer press and is paused (GamePause), as an app
//   behind the platform's own screen; the self-closing runs on real time.
// Every call is recorded with SdkCallLog (sdk "game_services"); callbacks come through
// SdkTimers, so always from the frame loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Core/GameObject.h"
#include "platform/Files/FolderLock.h"
#include "platform/Services/GameServices.h"

class DesktopGameServices final : public GameServices {
public:
    static constexpr const char* kFileName = "gameservices.json";
    static constexpr const char* kPlayerName = "Desktop Player";

    enum class Screen { None, Leaderboard, Achievements };

    struct Board {
        int64_t best = 0;
        int64_t last = 0;
        int64_t reports = 0;
        std::string updated;  // local time of the last report, as SdkCallLog writes dates
    };
    struct Achievement {
        double percent = 0;
        std::string unlocked;  // local time it reached 100; empty before
    };

    DesktopGameServices();
    ~DesktopGameServices() override;

    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(std::function<void(bool success)> callback) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> callback) override;
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool success)> callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // What is stored and on screen, for tests and tools.
    static std::filesystem::path path();
    const std::map<std::string, Board>& boards();
    const std::map<std::string, Achievement>& achievements();
    Screen screenShown() const { return screen_; }
    GameObject* screenView() const { return view_.TryGet(); }
    // What the overlays' close button does.
    void CloseScreen();

    // The per-frame step (self-closing headless), run by the frame loop.
    void Tick();

protected:
    void ResetRun() override;

private:
    void Later(double seconds, std::function<void()> call);
    void FinishSignIn();
    void Load();
    void Save();
    void Open(Screen screen);
    void BuildLeaderboard(GameObject* root);
    void BuildAchievements(GameObject* root);
    // The configured achievement ids, then the stored ones not configured.
    std::vector<std::string> AchievementIds();

    bool authenticated_ = false;
    bool signingIn_ = false;
    int attempts_ = 0;
    std::vector<std::function<void(bool)>> waiting_;
    bool loaded_ = false;
    bool writeFailureReported_ = false;
    platform::FolderLock lock_;  // taken with the first read of the run
    std::map<std::string, Board> boards_;
    std::map<std::string, Achievement> achievements_;
    Screen screen_ = Screen::None;
    Ref<GameObject> view_;
    double shownAt_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
