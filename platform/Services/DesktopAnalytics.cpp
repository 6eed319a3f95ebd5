/*
 * Logs analytics calls and acts out the tracking-consent prompt. A consent request settles its
 * reply first, as a pointer to one of the listener's methods, and hands it to a timer that calls
 * it once the configured delay is over.
 */
#include "platform/Services/DesktopAnalytics.h"

#include <memory>

#include "platform/Core/Log.h"
#include "platform/Core/Object.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/SdkTimers.h"
#include "platform/Services/ServiceSettings.h"

namespace {
constexpr const char* kSdk = "analytics";
constexpr double kConsentDelay = 0.3;
}  // namespace

void DesktopAnalytics::Initialize() {
    SdkCallLog::Append(kSdk, "Initialize");
    initialised_ = true;
}

void DesktopAnalytics::RequestTrackingAuthorization(ITrackingConsentListener* listener) {
    SdkCallLog::Append(kSdk, "RequestTrackingAuthorization");
    if (!listener) return;
    const std::string answer =
        ServiceSettings::Text("standIns.trackingConsent.answer", "authorized");
    // Null after the chain below only for "none", which ends the request without a timer. An
    // unknown answer warns and counts as not determined.
    void (ITrackingConsentListener::*reply)() = nullptr;
    if (answer == "notDetermined")
        reply = &ITrackingConsentListener::TrackingConsentNotDetermined;
    else if (answer == "restricted")
        reply = &ITrackingConsentListener::TrackingConsentRestricted;
    else if (answer == "denied")
        reply = &ITrackingConsentListener::TrackingConsentDenied;
    else if (answer == "authorized")
        reply = &ITrackingConsentListener::TrackingConsentAuthorized;
    else if (answer != "none") {
        Debug::LogWarning("service settings: standIns.trackingConsent.answer '" + answer +
                          "' is not an answer; not determined is given");
        reply = &ITrackingConsentListener::TrackingConsentNotDetermined;
    }
    if (!reply) return;
    // An engine object as listener may be gone by the time the player answers.
    std::shared_ptr<platform::detail::Life> life;
    // Only a listener that is also an Object has a token to check. For any other, life stays null,
    // the check in the timer is skipped, and the listener has to outlive the delay.
    if (auto* object = dynamic_cast<Object*>(listener)) life = object->LifeToken();
    const double delay =
        ServiceSettings::SecondsOrFallback("standIns.trackingConsent.delay", kConsentDelay);
    // The reply is captured by value, so changing the setting while the request is pending does
    // not alter it.
    SdkTimers::After(delay, [listener, life, reply, answer] {
        if (life && !life->alive) return;
        Debug::Log("analytics: tracking consent answered: " + answer);
        (listener->*reply)();
    });
}

void DesktopAnalytics::NewDesignEvent(const std::string& eventName, const SdkRecord& customFields,
                                      bool /*mergeFields*/) {
    // The stand-in keeps no global fields, so there is nothing to merge.
    SdkCallLog::Append(kSdk, "NewDesignEvent", eventName, customFields);
}
