// AnalyticsSdk: the analytics SDK as the game sees it: initialisation, design events with custom
// fields, and (on iOS) the tracking-authorization request, answered through a listener. Answers
// arrive on the engine thread, from the frame loop. Swappable like AdMediation: the desktop
// stand-in (DesktopAnalytics) unless a port installs its own.
#pragma once

#include <memory>
#include <string>

#include "platform/Services/SdkRecord.h"

// The four answers to the tracking-authorization request.
class ITrackingConsentListener {
public:
    virtual ~ITrackingConsentListener() = default;
    virtual void TrackingConsentNotDetermined() = 0;
    virtual void TrackingConsentRestricted() = 0;
    virtual void TrackingConsentDenied() = 0;
    virtual void TrackingConsentAuthorized() = 0;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    static AnalyticsSdk& Current();
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);

    // The SDK's product name.
    virtual std::string name() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks the player; one of the listener's operations answers later, or none when the player
    // never answers. A listener that is an engine object destroyed before the answer gets none.
    virtual void RequestTrackingAuthorization(ITrackingConsentListener* listener) = 0;
    // mergeFields: whether the SDK's global fields join the custom ones.
    virtual void NewDesignEvent(const std::string& eventName, const SdkRecord& customFields,
                                bool mergeFields) = 0;

protected:
    // A fresh application (every Engine::Init).
    virtual void ResetRun() = 0;

private:
    friend struct AnalyticsSdkReset;
};
