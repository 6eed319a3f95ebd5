/*
 * Keeps two lists that registration fills, frame systems and startups, and runs each in
 * registration order. A run of one phase walks the whole system list and skips entries of other
 * phases.
 */
#include "platform/Core/FrameSystems.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/Core/Log.h"

namespace platform {
namespace {
struct SystemEntry {
    FramePhase phase;
    std::function<void()> run;
};
// Function-local so that registrations from other units' static initialisers work.
std::vector<SystemEntry>& Systems() {
    static std::vector<SystemEntry> systems;
    return systems;
}
std::vector<std::function<void()>>& Startups() {
    static std::vector<std::function<void()>> startups;
    return startups;
}
}  // namespace

void RegisterFrameSystem(FramePhase phase, std::function<void()> run) {
    Systems().push_back({phase, std::move(run)});
}

void RegisterStartup(std::function<void()> startup) {
    Startups().push_back(std::move(startup));
}

namespace detail {

void RunFrameSystems(FramePhase phase) {
    // The loop iterates the live vector, so a system must not register another while it runs:
    // growth would invalidate the iteration.
    for (auto& s : Systems()) {
        if (s.phase != phase) continue;
        try {
            s.run();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("system failed: ") + e.what());
        } catch (...) {
            Debug::LogError("system failed: unknown exception");
        }
    }
}

void RunStartups() {
    // Unlike systems, startups are unguarded: an exception skips the remaining ones and reaches
    // the caller.
    for (auto& startup : Startups()) startup();
}

}  // namespace detail
}  // namespace platform
