/*
 * One JSON tree holds the settings: Load replaces it at startup, Set edits it in place, and the
 * readers search it by dotted path through Find. Text, Number and Flag check the kind of the node
 * found and otherwise return the caller's fallback.
 */
#include "platform/Services/ServiceSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "platform/Core/AssetsDir.h"
#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"

namespace {

struct State {
    nlohmann::json values = nlohmann::json::object();
    std::set<std::string> reported;  // paths already warned about
};

State& state() {
    static State s;
    return s;
}

const bool registered = [] {
    platform::RegisterStartup([] { ServiceSettings::Load(platform::AssetsDir()); });
    return true;
}();

// The member at the dotted path, or nullptr.
const nlohmann::json* Find(std::string_view path) {
    // The result points into the shared tree, so a later Set or Load can leave it dangling; the
    // readers copy the value out at once.
    const nlohmann::json* node = &state().values;
    size_t start = 0;
    // For "a.b" (size 3) start goes 0, 2, 4 and the loop ends. The equal case makes a trailing dot
    // look up an empty key instead of being ignored.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        const std::string key(path.substr(start, dot - start));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        start = dot + 1;
    }
    return node;
}

void WrongKind(std::string_view path, const char* wanted) {
    // insert reports true only for a new path, so each path warns once until Load empties the set.
    if (state().reported.insert(std::string(path)).second)
        Debug::LogWarning("service settings: " + std::string(path) + " is not " + wanted +
                          "; its default is used");
}

}  // namespace

std::string ServiceSettings::Text(std::string_view path, std::string_view fallback) {
    const nlohmann::json* v = Find(path);
    if (!v) return std::string(fallback);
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
    // A fallback that Number returns is clamped as well: a missing member with fallback -1 gives
    // 0.
    return std::isfinite(v) ? std::max(0.0, v) : fallback;
}

double ServiceSettings::SecondsOrFallback(std::string_view path, double fallback) {
    const double v = Number(path, fallback);
    // Here a negative fallback comes back unchanged, so a caller can use one to tell that no time
    // is set.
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
        // A value in the way is replaced: setting "a.b" while a is 5 drops the 5. A member just
        // created by the key lookup is null and becomes an object here too.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[key];
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    *node = std::move(value);
}

void ServiceSettings::Load(const std::filesystem::path& assetsDir) {
    State& s = state();
    // Cleared before the file is opened, so a missing or unreadable one leaves no values of the
    // previous run.
    s = State{};
    const std::filesystem::path file = assetsDir / kFile;
    std::ifstream in(file);
    if (!in) {
        // A content folder without services (small test projects) is fine: no ad unit is set.
        Debug::Log("service settings " + file.string() +
                   " are missing; no advertising unit or SDK key is set");
        return;
    }
    try {
        nlohmann::json data = nlohmann::json::parse(in);
        if (!data.is_object()) throw std::runtime_error("the file is not a JSON object");
        // Assigned only after the parse and the object check have passed, so a failure never
        // leaves half a tree.
        s.values = std::move(data);
    } catch (const std::exception& e) {
        Debug::LogWarning("service settings " + file.string() + " are unreadable (" + e.what() +
                          "); no advertising unit or SDK key is set");
    }
}
