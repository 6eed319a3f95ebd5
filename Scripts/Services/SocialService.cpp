/*
 * Connects the game to the platform's game services and shares screenshots. Sign-in requests meet
 * in Login, which stores the outcome, answers the caller and then reports the best score; the
 * leaderboard and achievements screens pass through it when the player is not signed in. Sharing
 * either starts a coroutine that captures the end of the frame or first asks for the storage
 * permission. In the second case the permission events, subscribed while the component is enabled,
 * carry the flow on. The stored login flag decides whether the next start signs in by itself.
 */
#include "Services/SocialService.h"

#include <array>
#include <memory>

#include "Global/CONSTANT.h"
#include "Services/API/ShareAPI.h"
#include "Services/Localize/Messages.h"
#include "Services/NativeActivity.h"
#include "Services/PopUp.h"
#include "Services/ScoreManager.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Log.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/ScreenCapture.h"
#include "platform/Presentation/Texture2D.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/GameServices.h"
#include "platform/Services/ServiceSettings.h"

namespace {

const RegisterComponent<SocialService> registration("SocialService", 0, [](auto& t) {
    t.Field("isEnabled", &SocialService::isEnabled);
});

// The scores that reach an achievement; each one's id is the setting
// "gameServices.achievements.<score>".
constexpr std::array<int, 7> kAchievementScores = {5, 50, 75, 100, 200, 500, 1000};

GameServices& Social() {
    return GameServices::Current();
}

void Ignore(bool) {}

// The game's question dialog, as every caller opens it: no title, animated, a button for each
// label that is not empty.
void OpenDialog(const std::string& text, const std::string& submitLabel,
                const std::string& cancelLabel, PopUp::Callback onSubmit,
                PopUp::Callback onCancel) {
    // Without a dialog neither callback runs, so whatever waited for the answer simply ends here.
    if (!PopUp::Instance) {
        Debug::LogWarning("SocialService: no dialog to ask \"" + text + "\"");
        return;
    }
    PopUp::Instance->Open("", text, submitLabel, cancelLabel, false, std::move(onSubmit),
                          std::move(onCancel));
}

// The empty submit label leaves a single ok button, and neither answer has any effect.
void NetworkErrorDialog() {
    OpenDialog(Messages::there_was_a_problem_connecting_to_network, "", Messages::ok, Ignore,
               Ignore);
}

// The whole screen as drawn this frame, 24-bit RGB without mipmaps. The frame's drawing has to
// be asked for before rendering, and this runs at the end of the frame.
std::unique_ptr<Texture2D> TakeScreenshot() {
    const int width = Screen::width(), height = Screen::height();
    auto image = std::make_unique<Texture2D>(width, height, TextureFormat::RGB24, false);
    image->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    image->Apply();
    return image;
}

}  // namespace

SocialService::SocialService() {
    // A score whose setting is empty gets no map entry, so looking it up later finds nothing
    // instead of an empty id.
    for (int score : kAchievementScores) {
        const std::string id =
            ServiceSettings::Text("gameServices.achievements." + std::to_string(score));
        if (!id.empty()) ACHIEVEMENT_IDS[score] = id;
    }
}

void SocialService::Awake() {
    Instance.Claim(this);
    // A smaller map means some settings were empty: with five ids set, the warning reads 5 of the
    // 7.
    if (ACHIEVEMENT_IDS.size() != kAchievementScores.size())
        Debug::LogWarning("SocialService: gameServices.achievements sets " +
                          std::to_string(ACHIEVEMENT_IDS.size()) + " of the " +
                          std::to_string(kAchievementScores.size()) + " achievement ids");
}

void SocialService::OnEnable() {
    NativeActivity::OnPermissionGranted.Add(this, &SocialService::OnPermissionGranted);
    NativeActivity::OnPermissionDeniedOnce.Add(this, &SocialService::OnPermissionDeniedOnce);
    NativeActivity::OnPermissionDeniedForever.Add(this, &SocialService::OnPermissionDeniedForever);
}

// Removes the same three pairs OnEnable added. The two lists must stay in step, or a disabled
// component would go on answering permission events.
void SocialService::OnDisable() {
    NativeActivity::OnPermissionGranted.Remove(this, &SocialService::OnPermissionGranted);
    NativeActivity::OnPermissionDeniedOnce.Remove(this, &SocialService::OnPermissionDeniedOnce);
    NativeActivity::OnPermissionDeniedForever.Remove(this,
                                                     &SocialService::OnPermissionDeniedForever);
}

void SocialService::Start() {
    if (isEnabled) CheckLogin();
}

// ---- sign-in ----------------------------------------------------------------------------------

bool SocialService::IsAlreadyLoggedIn() {
    // A missing key reads as 0, so a first launch counts as logged in and CheckLogin tries to sign
    // in.
    return PlayerPrefs::GetInt(IS_LOGGED_IN) == 0;
}

void SocialService::SetLoginStatus(bool loggedIn) {
    PlayerPrefs::SetInt(IS_LOGGED_IN, loggedIn ? 0 : 1);
}

void SocialService::CheckLogin() {
    // After a failed attempt the flag is 1 and later starts stay quiet, until a Login from one of
    // the screens succeeds and stores 0 again.
    if (IsAlreadyLoggedIn()) Login(Ignore);
}

// The callback may be empty; both paths test it. It can run before this call returns, when the
// player is already signed in, so callers must not count on a delay.
void SocialService::Login(std::function<void(bool)> success) {
    if (Social().IsAuthenticated()) {
        if (success) success(true);
        return;
    }
    // The lambda owns the callback and captures no component. The answer may come after a scene
    // change, so the score keeper is looked up only then.
    Social().Authenticate([success = std::move(success)](bool authenticated) {
        // The flag is stored first, so the callback already sees the new status; the score report
        // follows the callback.
        SetLoginStatus(authenticated);
        if (success) success(authenticated);
        if (!authenticated) return;
        if (ScoreManager::Instance)
            SetScore(ScoreManager::Instance->GetBestScore());
        else
            Debug::LogWarning("SocialService: signed in with no score keeper to report from");
    });
}

void SocialService::LogOut() {
    SetLoginStatus(false);
}

void SocialService::SetScore(int score) {
    // The instance test comes first because isEnabled is read through it. The remaining test keeps
    // reports from being sent while signed out.
    if (!Instance || !Instance->isEnabled || !Social().IsAuthenticated()) return;
    Social().ReportScore(score, CONSTANT::LEADERBOARD_ID(), Ignore);
}

void SocialService::ShowLeaderBoard() {
    if (Social().IsAuthenticated()) {
        Social().ShowLeaderboardUI();
        return;
    }
    // Opening the screen waits for the sign-in's answer, since the check above found no
    // authenticated player.
    Login([](bool success) {
        if (success)
            Social().ShowLeaderboardUI();
        else
            NetworkErrorDialog();
    });
}

void SocialService::ShowAchievement() {
    if (Social().IsAuthenticated()) {
        Social().ShowAchievementsUI();
        return;
    }
    Login([](bool success) {
        if (success)
            Social().ShowAchievementsUI();
        else
            NetworkErrorDialog();
    });
}

// ---- achievements -----------------------------------------------------------------------------

void SocialService::UnlockAchievement(const std::string& id) {
    if (Social().IsAuthenticated()) Social().ReportProgress(id, 100.0, Ignore);
}

void SocialService::UnlockAchievement() {
    // Only an exact score matches: 50 finds its entry, 51 finds none.
    auto it = ACHIEVEMENT_IDS.find(ScoreManager::score);
    if (it != ACHIEVEMENT_IDS.end()) UnlockAchievement(it->second);
}

bool SocialService::IsAchievementAlreadyUnlocked(const std::string& id) {
    return PlayerPrefs::GetInt(id) == 1;
}

void SocialService::ShareOnSocialNetwork(const std::function<void(bool)>& /*success*/) {}
void SocialService::InviteOnSocialNetwork(const std::function<void(bool)>& /*success*/) {}

// ---- share ------------------------------------------------------------------------------------

void SocialService::Share(bool requestPermission) {
    // With false the permission is not even tested and the share starts at once. The event
    // handlers rely on this to finish without asking again.
    if (!requestPermission ||
        NativeActivity::IsPermitted(AndroidPermission::WRITE_EXTERNAL_STORAGE)) {
        StartCoroutine(Sharing(Messages::game_hash_tag, Messages::share_message));
        return;
    }
    // Nothing is shared yet. The request's answer arrives as one of the three permission events,
    // and its handler calls Share again or opens a dialog.
    NativeActivity::RequestPremission(AndroidPermission::WRITE_EXTERNAL_STORAGE);
}

void SocialService::Share(const std::string& title, const std::string& message) {
    StartCoroutine(Sharing(title, message));
}

// The texts are taken by value because the coroutine suspends before using them, when the caller's
// strings may be gone.
Routine SocialService::Sharing(std::string title, std::string message) {
    ScreenCapture::RequestFrame();  // a headless run draws only the frames asked for
    co_await WaitForEndOfFrame{};
    // The routine owns the image and lends it to ShareImage; it is freed when the routine ends.
    const std::unique_ptr<Texture2D> screenshot = TakeScreenshot();
    Services::API::ShareAPI::ShareImage(title, message, *screenshot);
}

void SocialService::OnPermissionGranted(const std::string& /*permission*/) {
    Share(false);
}

void SocialService::OnPermissionDeniedOnce(const std::string& /*permission*/) {
    // The dialog can be answered after this component is destroyed, so the callbacks hold a
    // checked reference instead of a bare this.
    Ref<SocialService> self(this);
    OpenDialog(
        Messages::need_write_permission, Messages::accept, Messages::share_anyway,
        [self](bool) {
            // Accepting goes through the permission test again and so repeats the request if it is
            // still missing.
            if (self) self->Share(true);
        },
        [self](bool) {
            // Sharing anyway skips the permission and goes straight to the capture.
            if (self) self->Share(false);
        });
}

void SocialService::OnPermissionDeniedForever(const std::string& /*permission*/) {
    // Goes on without the permission and without a dialog, so a permanent refusal does not stop
    // the share.
    Share(false);
}
