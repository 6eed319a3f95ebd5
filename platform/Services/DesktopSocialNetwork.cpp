/*
 * Plays a social-network SDK's start-up and app events, writing the calls to SdkCallLog. Init
 * queues its callback in waiting_, and a timer set through Later marks the SDK initialised and
 * lets Complete empty the queue. ActivateApp and LogAppEvent are turned away until that has
 * happened.
 */
#include "platform/Services/DesktopSocialNetwork.h"

#include "platform/Core/Log.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/SdkTimers.h"
#include "platform/Services/ServiceSettings.h"

namespace {
constexpr const char* kSdk = "social_network";
constexpr double kInitDelay = 0.3;
}  // namespace

void DesktopSocialNetwork::ResetRun() {
    initialised_ = false;
    initialising_ = false;
    waiting_.clear();
}

void DesktopSocialNetwork::Init(std::function<void()> onInitComplete,
                                std::function<void(bool)> /*onHideUnity*/) {
    SdkCallLog::Append(kSdk, "Init");
    if (onInitComplete) waiting_.push_back(std::move(onInitComplete));
    if (initialised_) {
        // Goes through the timer even with nothing to wait for, so the callback does not run
        // inside Init.
        Later(0, [this] { Complete(); });
        return;
    }
    // A second Init during the delay only adds its callback; the timer already running answers
    // both.
    if (initialising_) return;
    initialising_ = true;
    const double delay =
        ServiceSettings::SecondsOrFallback("standIns.socialNetwork.initDelay", kInitDelay);
    Later(delay, [this] {
        const bool first = !initialised_;
        initialised_ = true;
        initialising_ = false;
        if (first) {
            Debug::Log("social_network: initialised (desktop test mode)");
            if (ServiceSettings::Flag("standIns.socialNetwork.autoLogAppActivation", true))
                SdkCallLog::Append(kSdk, "ActivateApp", {}, {{"automatic", true}});
        }
        Complete();
    });
}

void DesktopSocialNetwork::Later(double seconds, std::function<void()> call) {
    // A stand-in replaced by Install while its calls are pending never gets them.
    SdkTimers::After(seconds, [life = std::weak_ptr<char>(life_), call = std::move(call)] {
        // `call` holds a raw `this`, which is good only as long as life_, a member of the same
        // object, exists.
        if (!life.expired()) call();
    });
}

void DesktopSocialNetwork::Complete() {
    std::vector<std::function<void()>> callbacks;
    // Emptied before the calls, so a callback may call Init again and add to waiting_ without
    // upsetting this loop.
    callbacks.swap(waiting_);
    for (auto& callback : callbacks) callback();
}

void DesktopSocialNetwork::ActivateApp() {
    if (!initialised_) {
        Debug::LogWarning("social_network: ActivateApp before Init is refused");
        return;
    }
    SdkCallLog::Append(kSdk, "ActivateApp");
}

void DesktopSocialNetwork::LogAppEvent(const std::string& eventName,
                                       std::optional<float> valueToSum,
                                       const SdkRecord& parameters) {
    if (!initialised_) {
        Debug::LogWarning("social_network: LogAppEvent " + eventName + " before Init is refused");
        return;
    }
    // A copy, since the caller's record is const. Set overwrites a parameter already named
    // valueToSum; without a value no such key is added.
    SdkRecord params = parameters;
    if (valueToSum) params.Set("valueToSum", static_cast<double>(*valueToSum));
    SdkCallLog::Append(kSdk, "LogAppEvent", eventName, params);
}
