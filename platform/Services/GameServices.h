// GameServices: the platform's game services as the game sees them through the engine's social
// API: the local player's sign-in, score reports to a leaderboard, achievement progress, and the
// leaderboard and achievements screens. Every callback arrives on the engine thread, from the
// frame loop, never inside the call that asked for it. Swappable like the other SDKs: the
// desktop stand-in (DesktopGameServices) unless a port installs its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GameServices {
public:
    virtual ~GameServices() = default;

    static GameServices& Current();
    static void Install(std::unique_ptr<GameServices> services);

    // Whether the local player is signed in.
    virtual bool IsAuthenticated() const = 0;
    // Signs the local player in; `callback` (may be empty) gets the outcome once.
    virtual void Authenticate(std::function<void(bool success)> callback) = 0;
    // Reports a score to the leaderboard `leaderboardId`; `callback` gets whether it was taken.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> callback) = 0;
    // Reports progress (percent, 0..100) of achievement `achievementId`.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> callback) = 0;
    // The platform's own screens, over the game.
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

protected:
    // A fresh application (every Engine::Init).
    virtual void ResetRun() = 0;

private:
    friend struct GameServicesReset;
};
