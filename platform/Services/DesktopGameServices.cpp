/*
 * Plays the part of a platform game service on the desktop: a delayed sign-in, score and
 * achievement reports kept in a JSON record, and two full-screen views of that record. Reports and
 * views are refused until a sign-in succeeds. The record is read on first use, changed in memory
 * and written back after each accepted report, provided the data folder's lock is held. An open
 * view captures the pointer and pauses the game under the address of view_, so each path that ends
 * a view has to release both. A frame hook drives the view's self-close through the active
 * instance.
 */
#include "platform/Services/DesktopGameServices.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Core/Application.h"
#include "platform/Core/Clock.h"
#include "platform/Core/FrameSystems.h"
#include "platform/Core/GamePause.h"
#include "platform/Core/Log.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Files/SafeFile.h"
#include "platform/Input/Input.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/SdkTimers.h"
#include "platform/Services/ServiceSettings.h"
#include "platform/Services/StandInScreen.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

namespace {

constexpr const char* kSdk = "game_services";
// Save writes this number and Load demands it, so raising it makes existing records count as
// unreadable and the run starts empty.
constexpr int kFormat = 1;

// Defaults of the stand-in's behaviour, seconds of real time.
constexpr double kSignInDelay = 0.5;
constexpr double kHeadlessCloseAfter = 3.0;

// The instance the frame hook ticks: the one constructed last, or null when that one has been
// destroyed.
DesktopGameServices* active = nullptr;

// The hook is registered once, during static initialisation, and looks up active on each frame.
// Replacing the instance therefore needs no new registration, and frames without an instance do
// nothing.
const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::BeforeUpdate, [] {
        if (active) active->Tick();
    });
    return true;
}();

double Seconds(const char* name, double fallback) {
    return ServiceSettings::Seconds(std::string("standIns.gameServices.") + name, fallback);
}

// "12,345" for the score column.
std::string Grouped(int64_t value) {
    // The sign is removed in unsigned arithmetic because negating the lowest int64_t would
    // overflow, while 0 minus its unsigned value gives the right magnitude.
    const uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits left is a multiple of three. For -1234567
        // there are 7 digits, so commas come before index 1 and index 4, giving "-1,234,567"; the
        // i > 0 test stops 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// "2026-03-14 09:26" of a stored "2026-03-14 09:26:53.000".
std::string ShortDate(const std::string& date) {
    // The first 16 characters reach to the minutes. A shorter text, the empty one included, comes
    // back whole.
    return date.size() >= 16 ? date.substr(0, 16) : date;
}

void CloseButton(RectTransform* parent, std::function<void()> onClick) {
    RectTransform* close = StandInScreen::Box(parent, "Close", {1, 1}, {1, 1}, {76, 76}, {-56, -56},
                                              StandInScreen::kSlateLight);
    StandInScreen::Label(close, "Label", "\u00d7", 48, StandInScreen::kWhite, true);
    StandInScreen::MakeButton(close, std::move(onClick));
}

void Header(RectTransform* parent, const std::string& title, const std::string& subtitle) {
    RectTransform* header =
        StandInScreen::Box(parent, "Header", {0, 1}, {1, 1}, {0, 120}, {0, -150}, Color::clear);
    StandInScreen::Label(header, "Title", title, 36, StandInScreen::kWhite, true,
                         TextAnchor::MiddleCenter, {0, 20});
    StandInScreen::Label(header, "Subtitle", subtitle, 18, StandInScreen::kMuted, false,
                         TextAnchor::MiddleCenter, {0, -24});
    // The accent bar spans 219 to 225 below the top edge, just under the header, which ends at
    // 210. The lists start at 252 and 262, so moving the header or the bar means checking kTop in
    // both builders.
    StandInScreen::Box(parent, "Accent", {0.5f, 1}, {0.5f, 1}, {96, 6}, {0, -222},
                       StandInScreen::kTeal);
}

void Footer(RectTransform* parent) {
    RectTransform* footer =
        StandInScreen::Box(parent, "Footer", {0, 0}, {1, 0}, {0, 60}, {0, 56}, Color::clear);
    StandInScreen::Label(footer, "Label", "Desktop test mode: kept on this computer only", 16,
                         StandInScreen::kMuted, false);
}

}  // namespace

DesktopGameServices::DesktopGameServices() {
    active = this;
}

DesktopGameServices::~DesktopGameServices() {
    // A replacement may be constructed before this instance is destroyed. Then active already
    // points to the new one and clearing it would stop that one's ticks.
    if (active == this) active = nullptr;
    // Capture and pause are keyed by the address of a member, so they must be given up before that
    // member is gone.
    PointerCapture::Release(&view_);
    GamePause::Release(&view_);
}

// Brings the object back to its state before any sign-in or load. The file itself is left alone,
// so the next use reads the stored scores again.
void DesktopGameServices::ResetRun() {
    authenticated_ = false;
    signingIn_ = false;
    attempts_ = 0;
    waiting_.clear();
    // Makes the next Load read the file and take the folder lock anew, which is why the lock is
    // released here as well.
    loaded_ = false;
    writeFailureReported_ = false;
    lock_.Release();
    boards_.clear();
    achievements_.clear();
    screen_ = Screen::None;
    // Only the reference is dropped here; the view object is not destroyed by this method. The
    // releases below still match, since they go by the address of view_ and not by what it refers
    // to.
    view_.Reset();
    PointerCapture::Release(&view_);
    GamePause::Release(&view_);
}

void DesktopGameServices::Later(double seconds, std::function<void()> call) {
    // A stand-in replaced by Install while its calls are pending never gets them.
    SdkTimers::After(seconds, [life = std::weak_ptr<char>(life_), call = std::move(call)] {
        // The token expires with this object, so a call that captured a raw this is skipped after
        // destruction. ResetRun does not renew life_, so this check alone does not drop calls left
        // over from before a reset.
        if (!life.expired()) call();
    });
}

// ---- sign-in ----------------------------------------------------------------------------------

void DesktopGameServices::Authenticate(std::function<void(bool success)> callback) {
    SdkCallLog::Append(kSdk, "Authenticate");
    // Someone already signed in is answered with true without a new attempt, so attempts_ stays as
    // it is.
    if (authenticated_) {
        if (callback) Later(0, [callback] { callback(true); });
        return;
    }
    // Calls made while a sign-in is running join its waiting list. Two calls within the delay thus
    // start one timer, count as one attempt and get the same answer. An empty callback is queued
    // too and skipped when the answers go out.
    waiting_.push_back(std::move(callback));
    if (signingIn_) return;
    signingIn_ = true;
    Later(Seconds("signInDelay", kSignInDelay), [this] { FinishSignIn(); });
}

void DesktopGameServices::FinishSignIn() {
    // Cleared before the callbacks run, so that one of them can call Authenticate again after a
    // failure and start a fresh attempt.
    signingIn_ = false;
    ++attempts_;
    std::string mode = ServiceSettings::Text("standIns.gameServices.signIn", "success");
    if (mode != "success" && mode != "failure" && mode != "failFirst") {
        Debug::LogWarning("game_services: standIns.gameServices.signIn \"" + mode +
                          "\" is not success, failure or failFirst; signing in");
        mode = "success";
    }
    // With failFirst, the first attempt of a run sees attempts_ at 1 and fails; the second sees 2
    // and succeeds. The count starts over in ResetRun.
    const bool success = mode == "success" || (mode == "failFirst" && attempts_ > 1);
    authenticated_ = success;
    Debug::Log(
        success ? std::string("game_services: signed in as ") + kPlayerName + " (desktop test mode)"
                : std::string("game_services: sign-in failed (") + mode + " in the test settings)");
    std::vector<std::function<void(bool)>> callbacks;
    // The list is moved out before it is walked, because a callback may call Authenticate and push
    // onto waiting_, which would invalidate the loop's iterators. Such a new request then waits
    // for its own attempt.
    callbacks.swap(waiting_);
    for (auto& callback : callbacks)
        if (callback) callback(success);
}

// ---- reports ----------------------------------------------------------------------------------

void DesktopGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                      std::function<void(bool success)> callback) {
    // Recorded before the checks, so the call log also holds reports that are refused below.
    SdkCallLog::Append(
        kSdk, "ReportScore", {},
        {{"leaderboardId", leaderboardId}, {"score", static_cast<long long>(score)}});
    bool taken = false;
    if (!authenticated_) {
        Debug::LogWarning("game_services: ReportScore while signed out is refused");
    } else if (leaderboardId.empty()) {
        Debug::LogWarning("game_services: ReportScore without a leaderboard id is refused");
    } else {
        // The stored record has to be in memory before it is changed; otherwise the Save below
        // would replace earlier scores with this one alone.
        Load();
        Board& board = boards_[leaderboardId];
        // The first report sets the best score whatever its value, so a board whose only score is
        // -5 shows -5. After that only a higher score replaces it: 50 followed by 30 leaves best
        // 50, last 30 and reports 2.
        board.best = board.reports == 0 ? score : std::max(board.best, score);
        board.last = score;
        ++board.reports;
        board.updated = Clock::Now().ToString();
        Save();
        taken = true;
    }
    // Refused reports are answered too, with false. The result means the report was accepted in
    // memory, not that the file was written: Save returns nothing.
    if (callback) Later(0, [callback, taken] { callback(taken); });
}

void DesktopGameServices::ReportProgress(const std::string& achievementId, double percent,
                                         std::function<void(bool success)> callback) {
    SdkCallLog::Append(kSdk, "ReportProgress", {},
                       {{"achievementId", achievementId}, {"percent", percent}});
    bool taken = false;
    if (!authenticated_) {
        // Infinities and NaN are refused here because clamp would let a NaN through and the stored
        // percent could then not be relied on.
        Debug::LogWarning("game_services: ReportProgress while signed out is refused");
    } else if (achievementId.empty() || !std::isfinite(percent)) {
        Debug::LogWarning("game_services: ReportProgress without an id or a percent is refused");
    } else {
        Load();
        Achievement& achievement = achievements_[achievementId];
        // Progress does not go backwards: 60 followed by 40 stays 60, and 150 is taken as 100.
        achievement.percent = std::max(achievement.percent, std::clamp(percent, 0.0, 100.0));
        // An empty unlocked text means still locked. Testing it keeps the date of the first unlock
        // when 100 percent is reported again.
        if (achievement.percent >= 100 && achievement.unlocked.empty()) {
            achievement.unlocked = Clock::Now().ToString();
            Debug::Log("game_services: achievement " + achievementId + " unlocked");
        }
        Save();
        taken = true;
    }
    if (callback) Later(0, [callback, taken] { callback(taken); });
}

// ---- the record in the data folder ------------------------------------------------------------

std::filesystem::path DesktopGameServices::path() {
    return Application::persistentDataPath() / kFileName;
}

// Reading through this accessor can be what first loads the record, including taking the folder
// lock. The reference is to the live map, which later reports change and ResetRun empties.
const std::map<std::string, DesktopGameServices::Board>& DesktopGameServices::boards() {
    Load();
    return boards_;
}

const std::map<std::string, DesktopGameServices::Achievement>& DesktopGameServices::achievements() {
    Load();
    return achievements_;
}

void DesktopGameServices::Load() {
    if (loaded_) return;
    // Set before anything can fail, so a missing or unreadable file is tried once per run and not
    // again at each report.
    loaded_ = true;
    boards_.clear();
    achievements_.clear();
    const std::filesystem::path file = path();
    // Taken before the read and kept in lock_ until ResetRun or destruction, so the record stays
    // this instance's for as long as it may save. Without the lock the file is still read, but
    // Save writes nothing.
    lock_ = platform::FolderLock::Acquire(file.parent_path());
    if (!lock_.held())
        Debug::LogWarning("game_services: " + lock_.failure() +
                          "; scores and achievements of this run stay in memory");
    std::string text, error;
    try {
        switch (
            platform::SafeFile::Read(file, platform::SafeFile::kMaxDataFileBytes, text, error)) {
            case platform::SafeFile::ReadResult::Missing:
                return;  // nothing stored yet
            case platform::SafeFile::ReadResult::Failed:
                throw std::runtime_error(error);
            case platform::SafeFile::ReadResult::Read:
                break;
        }
        // A parse error, a missing field or a field of the wrong type throws, and the handler
        // below treats all of them like a failed read.
        const nlohmann::json data = nlohmann::json::parse(text);
        if (!data.is_object() || data.value("format", 0) != kFormat)
            throw std::runtime_error("not a record of format 1");
        const nlohmann::json boards = data.value("leaderboards", nlohmann::json::object());
        const nlohmann::json achievements = data.value("achievements", nlohmann::json::object());
        if (!boards.is_object() || !achievements.is_object())
            throw std::runtime_error("leaderboards and achievements are not objects");
        for (const auto& [id, entry] : boards.items()) {
            Board board;
            board.best = entry.at("best").get<int64_t>();
            board.last = entry.at("last").get<int64_t>();
            board.reports = entry.at("reports").get<int64_t>();
            board.updated = entry.at("updated").get<std::string>();
            boards_[id] = board;
        }
        for (const auto& [id, entry] : achievements.items()) {
            Achievement achievement;
            achievement.percent = entry.at("percent").get<double>();
            achievement.unlocked = entry.at("unlocked").get<std::string>();
            achievements_[id] = achievement;
        }
    } catch (const std::exception& e) {
        // Entries read before the bad one are dropped as well: a record is taken whole or not at
        // all.
        boards_.clear();
        achievements_.clear();
        // Without the lock the file may belong to another running instance, so it is left where it
        // is.
        if (!lock_.held()) {
            Debug::LogWarning("game_services: " + file.string() + " is unreadable (" + e.what() +
                              "); starting empty");
            return;
        }
        std::filesystem::path aside;
        // The unreadable file is moved out of the way because the next Save writes to the same
        // path and would replace its contents.
        if (std::string renameError; !platform::SafeFile::SetAside(file, aside, renameError)) {
            Debug::LogWarning("game_services: " + file.string() + " is unreadable (" + e.what() +
                              "); it could not be set aside (" + renameError + "), starting empty");
            return;
        }
        Debug::LogWarning("game_services: " + file.string() + " is unreadable (" + e.what() +
                          "); set aside as " + aside.string() + ", starting empty");
    }
}

void DesktopGameServices::Save() {
    if (!lock_.held()) return;  // another instance's folder, or none usable: memory only
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [id, b] : boards_)
        boards[id] = {
            {"best", b.best}, {"last", b.last}, {"reports", b.reports}, {"updated", b.updated}};
    nlohmann::json achievements = nlohmann::json::object();
    for (const auto& [id, a] : achievements_)
        achievements[id] = {{"percent", a.percent}, {"unlocked", a.unlocked}};
    const nlohmann::json data = {{"format", kFormat},
                                 {"player", kPlayerName},
                                 {"leaderboards", boards},
                                 {"achievements", achievements}};
    std::string error;
    // The replace handler matters when an id holds invalid UTF-8: the bad bytes become replacement
    // characters, where the default handler would throw out of the report.
    const std::string text =
        data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (platform::SafeFile::Write(path(), text, error)) {
        // A failing disk is logged once, not at each report. A successful write rearms the
        // message, so a later failure is logged again.
        writeFailureReported_ = false;
    } else if (!writeFailureReported_) {
        writeFailureReported_ = true;
        Debug::LogError("game_services: " + error);
    }
}

// ---- screens ----------------------------------------------------------------------------------

void DesktopGameServices::ShowLeaderboardUI() {
    // Recorded first, so a request refused for lack of a sign-in still appears in the call log.
    SdkCallLog::Append(kSdk, "ShowLeaderboardUI");
    if (!authenticated_) {
        Debug::LogWarning("game_services: the leaderboard needs a signed-in player; not shown");
        return;
    }
    Open(Screen::Leaderboard);
}

void DesktopGameServices::ShowAchievementsUI() {
    SdkCallLog::Append(kSdk, "ShowAchievementsUI");
    if (!authenticated_) {
        Debug::LogWarning("game_services: the achievements need a signed-in player; not shown");
        return;
    }
    Open(Screen::Achievements);
}

// Replaces whichever view is up. The old one is destroyed directly and not through CloseScreen, so
// no closing is logged, and capture and pause are simply requested again under the same key.
void DesktopGameServices::Open(Screen screen) {
    if (GameObject* old = view_.TryGet()) DestroyImmediate(old);
    // The builders read boards_ and achievements_ directly, so the record must be loaded before
    // they run.
    Load();
    const bool leaderboard = screen == Screen::Leaderboard;
    GameObject* root =
        StandInScreen::Create(leaderboard ? "Test Leaderboard" : "Test Achievements",
                              StandInScreen::kGameServicesOrder, StandInScreen::kSlate);
    if (leaderboard)
        BuildLeaderboard(root);
    else
        BuildAchievements(root);
    CloseButton(root->GetComponent<RectTransform>(), [this] { CloseScreen(); });
    Footer(root->GetComponent<RectTransform>());
    view_ = root;
    screen_ = screen;
    // Taken from the real-time clock, since the pause requested just below must not hold up the
    // self-close in Tick.
    shownAt_ = Time::realtimeAsDouble();
    PointerCapture::Acquire(&view_);
    GamePause::Hold(&view_);  // the game behind the platform's screen stands still
    Debug::Log(std::string("game_services: ") + (leaderboard ? "leaderboard" : "achievements") +
               " shown");
}

void DesktopGameServices::CloseScreen() {
    // Makes a second close harmless, for example one that comes after Tick has already noticed the
    // view is gone.
    if (screen_ == Screen::None) return;
    // Noted before screen_ is cleared, because the log line at the end still needs to know which
    // view it was.
    const bool leaderboard = screen_ == Screen::Leaderboard;
    if (GameObject* view = view_.TryGet()) DestroyImmediate(view);
    view_.Reset();
    screen_ = Screen::None;
    PointerCapture::Release(&view_);
    GamePause::Release(&view_);
    Debug::Log(std::string("game_services: ") + (leaderboard ? "leaderboard" : "achievements") +
               " closed");
}

void DesktopGameServices::BuildLeaderboard(GameObject* root) {
    auto* r = root->GetComponent<RectTransform>();
    Header(r, "LEADERBOARD", std::string("Signed in as ") + kPlayerName);
    constexpr float kTop = 262, kHeight = 168, kGap = 14;
    if (boards_.empty()) {
        RectTransform* row = StandInScreen::Box(r, "Empty", {0, 1}, {1, 1}, {-48, 96},
                                                {0, -kTop - 48}, StandInScreen::kSlateLight);
        StandInScreen::Label(row, "Label", "No score reported yet", 22, StandInScreen::kMuted,
                             false);
        return;
    }
    int i = 0;
    for (const auto& [id, board] : boards_) {
        // Rows are placed by their centre, measured down from the top. The first sits at -262 - 84
        // = -346, and each further one 182 lower, so the second is at -528.
        const float y = -kTop - kHeight / 2 - static_cast<float>(i) * (kHeight + kGap);
        RectTransform* row = StandInScreen::Box(r, "Board " + std::to_string(i), {0, 1}, {1, 1},
                                                {-48, kHeight}, {0, y}, StandInScreen::kSlateLight);
        RectTransform* inner =
            StandInScreen::Box(row, "Inner", {0, 0}, {1, 1}, {-40, -32}, {0, 0}, Color::clear);
        // The board's id and the best score on top, the player below with the whole width.
        RectTransform* top =
            StandInScreen::Box(inner, "Top", {0, 1}, {1, 1}, {0, 52}, {0, -26}, Color::clear);
        StandInScreen::Label(top, "Board", id, 18, StandInScreen::kMuted, false,
                             TextAnchor::MiddleLeft);
        StandInScreen::Label(top, "Best", Grouped(board.best), 36, StandInScreen::kTeal, true,
                             TextAnchor::MiddleRight);
        RectTransform* rank = StandInScreen::Box(inner, "Rank", {0, 0}, {0, 0}, {64, 64}, {32, 32},
                                                 StandInScreen::kTeal);
        // The record holds a single player, so the rank is a fixed 1 on each board.
        StandInScreen::Label(rank, "Label", "1", 30, StandInScreen::kWhite, true);
        // The 84 narrower width and the shift of 42 put the left edge at 84, which is 20 past the
        // 64 wide rank badge, while the right edge stays at the row's inner edge.
        RectTransform* who =
            StandInScreen::Box(inner, "Player", {0, 0}, {1, 0}, {-84, 64}, {42, 32}, Color::clear);
        StandInScreen::Label(who, "Name", kPlayerName, 24, StandInScreen::kWhite, true,
                             TextAnchor::UpperLeft);
        const std::string reports = board.reports == 1
                                        ? std::string("1 score reported")
                                        : std::to_string(board.reports) + " scores reported";
        StandInScreen::Label(who, "Reports", reports + " \u00b7 " + ShortDate(board.updated), 16,
                             StandInScreen::kMuted, false, TextAnchor::LowerLeft);
        ++i;
    }
}

// Lists the ids from the settings first, then those that were reported but are not configured, so
// progress on an unknown id still shows up.
std::vector<std::string> DesktopGameServices::AchievementIds() {
    std::vector<std::string> ids;
    const nlohmann::json configured = ServiceSettings::Value("gameServices.achievements");
    std::vector<std::pair<double, std::string>> keyed;
    if (configured.is_object()) {
        // Keyed by the score that reaches them: list them in score order.
        for (const auto& [key, value] : configured.items()) {
            if (!value.is_string()) continue;
            char* end = nullptr;
            const double order = std::strtod(key.c_str(), &end);
            // A key counts as a number only if strtod consumes all of it. "20" sorts before "100",
            // which text order would reverse; a key such as "20x" gets 1e300 and goes behind
            // ordinary scores.
            keyed.emplace_back(end && *end == '\0' ? order : 1e300, value.get<std::string>());
        }
        // The stable sort keeps keys of equal order, such as the non-numeric ones, in the sequence
        // the settings gave them.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const auto& [order, id] : keyed) ids.push_back(id);
    for (const auto& [id, achievement] : achievements_)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

void DesktopGameServices::BuildAchievements(GameObject* root) {
    auto* r = root->GetComponent<RectTransform>();
    const std::vector<std::string> ids = AchievementIds();
    int unlocked = 0;
    for (const auto& id : ids) {
        // Looked up with find because operator[] would add an empty entry for each configured id,
        // and the next Save would store it.
        auto it = achievements_.find(id);
        unlocked += it != achievements_.end() && !it->second.unlocked.empty() ? 1 : 0;
    }
    Header(r, "ACHIEVEMENTS",
           std::to_string(unlocked) + " of " + std::to_string(ids.size()) + " unlocked");
    constexpr float kTop = 252, kHeight = 80, kGap = 10;
    if (ids.empty()) {
        RectTransform* row = StandInScreen::Box(r, "Empty", {0, 1}, {1, 1}, {-48, 96},
                                                {0, -kTop - 48}, StandInScreen::kSlateLight);
        StandInScreen::Label(row, "Label", "No achievement is set up", 22, StandInScreen::kMuted,
                             false);
        return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        auto it = achievements_.find(ids[i]);
        // An id that has no report yet uses a default Achievement and is drawn as locked if that
        // has no unlock date.
        const Achievement reached = it != achievements_.end() ? it->second : Achievement{};
        const bool done = !reached.unlocked.empty();
        // The first row's centre is at -252 - 40 = -292, and each further row is 90 lower.
        const float y = -kTop - kHeight / 2 - static_cast<float>(i) * (kHeight + kGap);
        RectTransform* row =
            StandInScreen::Box(r, "Achievement " + std::to_string(i), {0, 1}, {1, 1},
                               {-48, kHeight}, {0, y}, StandInScreen::kSlateLight);
        RectTransform* badge =
            StandInScreen::Box(row, "Badge", {0, 0.5f}, {0, 0.5f}, {52, 52}, {40, 0},
                               done ? StandInScreen::kTeal : StandInScreen::kSlate);
        StandInScreen::Label(badge, "Label", done ? "\u2714" : "\u2022", 28,
                             done ? StandInScreen::kWhite : StandInScreen::kMuted, true);
        RectTransform* text =
            StandInScreen::Box(row, "Text", {0, 0}, {1, 1}, {-180, -24}, {-10, 0}, Color::clear);
        StandInScreen::Label(text, "Id", ids[i], 22, StandInScreen::kWhite, true,
                             TextAnchor::UpperLeft);
        StandInScreen::Label(
            text, "State", done ? "Unlocked " + ShortDate(reached.unlocked) : "Locked", 16,
            done ? StandInScreen::kTeal : StandInScreen::kMuted, false, TextAnchor::LowerLeft);
        RectTransform* percent =
            StandInScreen::Box(row, "Percent", {1, 0}, {1, 1}, {90, 0}, {-61, 0}, Color::clear);
        // Rounded down, so that 99.9 shows as 99% and a locked achievement does not read 100%.
        StandInScreen::Label(
            percent, "Label", std::to_string(static_cast<int>(std::floor(reached.percent))) + "%",
            22, done ? StandInScreen::kTeal : StandInScreen::kMuted, true, TextAnchor::MiddleRight);
    }
}

// ---- per frame --------------------------------------------------------------------------------

void DesktopGameServices::Tick() {
    if (screen_ == Screen::None) return;
    // The view can vanish while screen_ still names it. Without the releases here the pointer
    // would stay captured and the game paused with nothing left to close.
    if (!view_) {
        // Destroyed from outside (a test, a scene reset): the screen counts as closed.
        screen_ = Screen::None;
        PointerCapture::Release(&view_);
        GamePause::Release(&view_);
        return;
    }
    // The self-close applies to batch mode only, where no one can press the button. The 1e-9
    // absorbs rounding, so a difference that comes out a hair under 3 seconds still counts as 3.
    if (Application::isBatchMode() && Time::realtimeAsDouble() - shownAt_ + 1e-9 >=
                                          Seconds("headlessCloseAfter", kHeadlessCloseAfter))
        CloseScreen();
}
