// DesktopAnalytics: the analytics SDK's desktop stand-in. Every call is recorded with SdkCallLog
// (sdk "analytics"). Initialisation takes effect at once. The tracking-authorization request is
// answered after "standIns.trackingConsent.delay" seconds of real time (default 0.3) with
// "standIns.trackingConsent.answer": "notDetermined", "restricted", "denied", "authorized" (the
// default) or "none" (never answered). Desktop is not iOS, so the game only asks in tests that
// take the iOS path.
#pragma once

#include "platform/Services/AnalyticsSdk.h"

class DesktopAnalytics final : public AnalyticsSdk {
public:
    std::string name() const override { return "DesktopAnalytics"; }
    void Initialize() override;
    bool IsInitialized() const override { return initialised_; }
    void RequestTrackingAuthorization(ITrackingConsentListener* listener) override;
    void NewDesignEvent(const std::string& eventName, const SdkRecord& customFields,
                        bool mergeFields) override;

protected:
    void ResetRun() override { initialised_ = false; }

private:
    bool initialised_ = false;
};
