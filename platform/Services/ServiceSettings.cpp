/*
 * Keeps one JSON tree in memory and answers each lookup by walking a dotted path through it. A
 * startup hook calls Load, which empties the state, reads the file and checks the kinds of the
 * known members. The typed readers then share Find and return the fallback when it gives nullptr
 * or the kind does not fit. Set writes into the same tree, so a read cannot tell a set value from
 * one of the file.
 */
#include "platform/Services/ServiceSettings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Files/JsonFile.h"
#include "platform/Files/SafeFile.h"

namespace {

struct State {
    // Must stay an object at the root: Find takes start - 1 when it meets a node that is not one,
    // and start is still 0 there. Load and Set both keep to this.
    nlohmann::json values = nlohmann::json::object();
    // WrongKind and NotASection share the set, so a path gets one warning in all between two
    // Loads, whichever of them comes first.
    std::set<std::string> reported;  // paths already warned about
};

// Built on first use, so a call made while other files' statics are still being constructed finds
// it ready.
State& state() {
    static State s;
    return s;
}

const bool registered = [] {
    platform::RegisterStartup([] { ServiceSettings::Load(platform::AssetsDir()); });
    return true;
}();

void WrongKind(std::string_view path, const char* wanted) {
    if (state().reported.insert(std::string(path)).second)
        Debug::LogWarning("service settings: " + std::string(path) + " is not " + wanted +
                          "; its default is used");
}

void NotASection(std::string_view path) {
    if (state().reported.insert(std::string(path)).second)
        Debug::LogWarning("service settings: " + std::string(path) +
                          " is not an object; the defaults of its members are used");
}

// The member at the dotted path, or nullptr. A section on the way that is not an object is
// reported once, as its members all read as their defaults.
const nlohmann::json* Find(std::string_view path) {
    // For "advertising.sdkKey" the first round looks up "advertising", the second "sdkKey"; dot is
    // then the path's length, start goes one past it and the loop ends. The result points into the
    // tree, so it must not be kept over a Set or Load.
    const nlohmann::json* node = &state().values;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        const std::string key(path.substr(start, dot - start));
        if (!node->is_object()) {
            // Cuts the path before the dot that led here: with a number at standIns.adMediation, a
            // lookup of its initDelay has start at 21 and reports the first 20 characters,
            // "standIns.adMediation".
            NotASection(path.substr(0, start - 1));
            return nullptr;
        }
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        start = dot + 1;
    }
    return node;
}

// Texts is an object with keys of any name and a text under each; the other kinds are single
// values.
enum class Kind { Text, Number, Flag, Texts };

// The members the game and its stand-ins read, with their kinds: checked when the file is read,
// so a member of the wrong kind is reported at the start, not first when it is used.
struct Member {
    const char* path;
    Kind kind;
};
constexpr Member kMembers[] = {
    {"advertising.sdkKey", Kind::Text},
    {"advertising.android.interstitial", Kind::Text},
    {"advertising.android.rewarded", Kind::Text},
    {"advertising.android.banner", Kind::Text},
    {"advertising.ios.interstitial", Kind::Text},
    {"advertising.ios.rewarded", Kind::Text},
    {"advertising.ios.banner", Kind::Text},
    {"analytics.attributionDevKey", Kind::Text},
    {"analytics.appStoreId", Kind::Text},
    {"push.appId", Kind::Text},
    {"standIns.adMediation.initDelay", Kind::Number},
    {"standIns.adMediation.interstitial.loadDelay", Kind::Number},
    {"standIns.adMediation.interstitial.fillRate", Kind::Number},
    {"standIns.adMediation.interstitial.forceLoadFailure", Kind::Flag},
    {"standIns.adMediation.interstitial.forceDisplayFailure", Kind::Flag},
    {"standIns.adMediation.interstitial.closeButtonAfter", Kind::Number},
    {"standIns.adMediation.interstitial.headlessCloseAfter", Kind::Number},
    {"standIns.adMediation.rewarded.loadDelay", Kind::Number},
    {"standIns.adMediation.rewarded.fillRate", Kind::Number},
    {"standIns.adMediation.rewarded.forceLoadFailure", Kind::Flag},
    {"standIns.adMediation.rewarded.forceDisplayFailure", Kind::Flag},
    {"standIns.adMediation.rewarded.duration", Kind::Number},
    {"standIns.adMediation.banner.loadDelay", Kind::Number},
    {"standIns.adMediation.banner.fillRate", Kind::Number},
    {"standIns.adMediation.banner.forceLoadFailure", Kind::Flag},
    {"standIns.socialNetwork.initDelay", Kind::Number},
    {"standIns.socialNetwork.autoLogAppActivation", Kind::Flag},
    {"standIns.trackingConsent.answer", Kind::Text},
    {"standIns.trackingConsent.delay", Kind::Number},
    {"standIns.gameServices.signIn", Kind::Text},
    {"standIns.gameServices.signInDelay", Kind::Number},
    {"standIns.gameServices.headlessCloseAfter", Kind::Number},
    {"standIns.nativePlugin.permission", Kind::Text},
    {"standIns.nativePlugin.replyDelay", Kind::Number},
    {"standIns.callLog.maxBytes", Kind::Number},
    {"gameServices.leaderboard", Kind::Text},
    {"gameServices.achievements", Kind::Texts},
    {"store.linkPrefix", Kind::Text},
    {"links.ratePage", Kind::Text},
    {"links.socialPage", Kind::Text},
    {"links.morePage", Kind::Text},
    {"debug.testCurrency", Kind::Flag},
};

void CheckKinds() {
    for (const Member& m : kMembers) {
        const nlohmann::json* v = Find(m.path);
        if (!v) continue;
        switch (m.kind) {
            case Kind::Text:
                if (!v->is_string()) WrongKind(m.path, "a text");
                break;
            case Kind::Number:
                if (!v->is_number()) WrongKind(m.path, "a number");
                break;
            case Kind::Flag:
                if (!v->is_boolean()) WrongKind(m.path, "true or false");
                break;
            case Kind::Texts:
                if (!v->is_object()) {
                    NotASection(m.path);
                    break;
                }
                // A wrong entry is reported under its own path, the key added after a dot, but
                // stays in the tree, so a caller of Value still receives it.
                for (const auto& [key, value] : v->items())
                    if (!value.is_string()) WrongKind(std::string(m.path) + "." + key, "a text");
                break;
        }
    }
}

}  // namespace

std::string ServiceSettings::Text(std::string_view path, std::string_view fallback) {
    const nlohmann::json* v = Find(path);
    if (!v) return std::string(fallback);
    // A JSON null counts as a wrong kind, not as missing: Find returns a pointer to it, so the
    // warning comes before the fallback.
    if (!v->is_string()) {
        WrongKind(path, "a text");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

double ServiceSettings::Number(std::string_view path, double fallback) {
    const nlohmann::json* v = Find(path);
    if (!v) return fallback;
    if (!v->is_number()) {
        WrongKind(path, "a number");
        return fallback;
    }
    return v->get<double>();
}

double ServiceSettings::Seconds(std::string_view path, double fallback) {
    const double v = Number(path, fallback);
    // -2 gives 0, an infinite value gives the fallback. A missing member takes the same way, so a
    // negative fallback comes out as 0 too.
    return std::isfinite(v) ? std::max(0.0, v) : fallback;
}

double ServiceSettings::SecondsOrFallback(std::string_view path, double fallback) {
    const double v = Number(path, fallback);
    // The fallback is returned unclamped, so a caller can pass a negative one to learn that no
    // usable time was set.
    return !std::isfinite(v) || v < 0 ? fallback : v;
}

bool ServiceSettings::Flag(std::string_view path, bool fallback) {
    const nlohmann::json* v = Find(path);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        WrongKind(path, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

nlohmann::json ServiceSettings::Value(std::string_view path) {
    const nlohmann::json* v = Find(path);
    return v ? *v : nlohmann::json();
}

void ServiceSettings::Set(std::string_view path, nlohmann::json value) {
    nlohmann::json* node = &state().values;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        const std::string key(
            path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        // A value in the way is replaced by an object: setting "a.b" while "a" holds 5 drops the
        // 5. A member just created by [key] is null and becomes an object here in the next round.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    *node = std::move(value);
}

void ServiceSettings::Load(const std::filesystem::path& assetsDir) {
    State& s = state();
    // Reset before reading, so each early return below leaves an empty tree, not the values of the
    // previous load, and warnings can be logged afresh.
    s = State{};
    const std::filesystem::path file = assetsDir / kFile;
    nlohmann::json data;
    std::string error;
    switch (platform::JsonFile::Read(file, platform::SafeFile::kMaxDataFileBytes, data, error)) {
        case platform::SafeFile::ReadResult::Missing:
            // A content folder without services (small test projects) is fine: no ad unit is set.
            Debug::Log("service settings " + file.string() +
                       " are missing; no advertising unit or SDK key is set");
            return;
        case platform::SafeFile::ReadResult::Failed:
            Debug::LogWarning("service settings are unreadable (" + error +
                              "); no advertising unit or SDK key is set");
            return;
        case platform::SafeFile::ReadResult::Read:
            break;
    }
    if (!data.is_object()) {
        Debug::LogWarning("service settings are unreadable (" + file.string() +
                          ": is not a JSON object); no advertising unit or SDK key is set");
        return;
    }
    // Stored only once known to be an object, and before CheckKinds, which reads through Find and
    // not from data.
    s.values = std::move(data);
    CheckKinds();
}
