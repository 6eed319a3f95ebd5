/*
 * Holds the installed game services, makes the desktop ones when Current finds none, and passes
 * each run reset on to whichever are installed at that time.
 */
#include "platform/Services/GameServices.h"

#include "platform/Core/RunState.h"
#include "platform/Services/DesktopGameServices.h"

namespace {
std::unique_ptr<GameServices>& installed() {
    static std::unique_ptr<GameServices> services;
    return services;
}
}  // namespace

struct GameServicesReset {
    static void Run() {
        if (installed()) installed()->ResetRun();
    }
};

namespace {
const bool registered = [] {
    platform::RegisterRunReset(GameServicesReset::Run);
    return true;
}();
}  // namespace

GameServices& GameServices::Current() {
    if (!installed()) installed() = std::make_unique<DesktopGameServices>();
    return *installed();
}

// Destroys the former services, ending references obtained from Current. After a null, the next
// Current makes the desktop ones.
void GameServices::Install(std::unique_ptr<GameServices> services) {
    installed() = std::move(services);
}
