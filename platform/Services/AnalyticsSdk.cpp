/*
 * Holds the one installed analytics SDK, makes the desktop one when Current finds none, and passes
 * each run reset on to it.
 */
#include "platform/Services/AnalyticsSdk.h"

#include "platform/Core/RunState.h"
#include "platform/Services/DesktopAnalytics.h"

namespace {
std::unique_ptr<AnalyticsSdk>& installed() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}
}  // namespace

struct AnalyticsSdkReset {
    static void Run() {
        // With nothing installed there is nothing to reset, and none is created for it.
        if (installed()) installed()->ResetRun();
    }
};

namespace {
const bool registered = [] {
    platform::RegisterRunReset(AnalyticsSdkReset::Run);
    return true;
}();
}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() {
    if (!installed()) installed() = std::make_unique<DesktopAnalytics>();
    return *installed();
}

void AnalyticsSdk::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    installed() = std::move(sdk);
}
