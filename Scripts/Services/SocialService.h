// SocialService: the game's side of the platform's game services and of the screenshot share.
//
// Game services: signs the player in at start (when isEnabled, unless the last attempt failed),
// reports the stored best score to the leaderboard after every successful sign-in, opens the
// leaderboard and achievements screens (signing in first when needed, with a network-error
// dialog when that fails) and reports achievements. "CS_IS_LOGGED_IN" mirrors the last attempt,
// stored inverted: 0 (or missing) = it did not fail, 1 = it failed or LogOut was called.
//
// Share: Share(true) tests the storage permission with the native plug-in and asks for it when
// missing; the plug-in's answer comes back through NativeActivity's events, to which this
// component is subscribed exactly while it is enabled (so one live social service gets each
// answer, however often the scene holding it loads). The screenshot is the frame drawn at the
// end of the frame the share starts in.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class SocialService : public Component {
public:
    // The live social service: the first live one.
    static inline StaticInstance<SocialService, InstanceClaim::FirstLiveWins> Instance;

    static constexpr const char* IS_LOGGED_IN = "CS_IS_LOGGED_IN";
    // Achievement id by the score that reaches it (5, 50, 75, 100, 200, 500, 1000), from the
    // setting "gameServices.achievements"; filled when the component is made.
    std::map<int, std::string> ACHIEVEMENT_IDS;
    // Scene value: enables the sign-in at start and the score reports.
    bool isEnabled = false;

    SocialService();

    // The leaderboard and achievements buttons.
    static void ShowLeaderBoard();
    static void ShowAchievement();
    // Reports `score` to the leaderboard when the live social service is enabled and the
    // player is signed in; otherwise nothing.
    static void SetScore(int score);
    // `success` gets the outcome once: at once when already signed in (nothing stored, no score
    // reported), otherwise when the platform answers.
    static void Login(std::function<void(bool)> success);
    // Stores the logged-out flag only. Called by nothing.
    static void LogOut();
    // 100 percent of achievement `id`, when signed in.
    static void UnlockAchievement(const std::string& id);
    // Do nothing; called by nothing.
    static void ShareOnSocialNetwork(const std::function<void(bool)>& success);
    static void InviteOnSocialNetwork(const std::function<void(bool)>& success);

    // The achievement keyed by the current score (ScoreManager::score), if any. Called by
    // nothing.
    void UnlockAchievement();

    // The share button's entry (with true): see the header comment.
    void Share(bool requestPermission);
    // Shares the screenshot of this frame with these texts. Called by nothing.
    void Share(const std::string& title, const std::string& message);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static bool IsAlreadyLoggedIn();
    static void SetLoginStatus(bool loggedIn);
    // Called by nothing.
    static bool IsAchievementAlreadyUnlocked(const std::string& id);

    void CheckLogin();
    Routine Sharing(std::string title, std::string message);
    // The plug-in's answers; the permission text is not read.
    void OnPermissionGranted(const std::string& permission);
    void OnPermissionDeniedOnce(const std::string& permission);
    void OnPermissionDeniedForever(const std::string& permission);
};
