// The analytics stand-in's tracking request: each setting gives its answer, after its delay, to
// a listener that is still there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Core/SceneObjects.h"
#include "platform/Services/DesktopAnalytics.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"

namespace {

// Writes down each callback under the name its answer has in the settings, so that setting and
// outcome compare directly. Being a component, it goes when its GameObject is destroyed, which
// lets a test remove it while an answer is still pending.
class Listener : public Component, public ITrackingConsentListener {
public:
    std::vector<std::string> answers;
    void TrackingConsentNotDetermined() override { answers.push_back("notDetermined"); }
    void TrackingConsentRestricted() override { answers.push_back("restricted"); }
    void TrackingConsentDenied() override { answers.push_back("denied"); }
    void TrackingConsentAuthorized() override { answers.push_back("authorized"); }
};

class DesktopAnalyticsTest : public EngineTest {};

TEST_F(DesktopAnalyticsTest, TheConfiguredAnswerComesAfterItsDelay) {
    // The setting, then the callback expected. An empty text means that no callback comes at all;
    // an unknown word such as "maybe" is answered as notDetermined and logged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"notDetermined", "notDetermined"},
        {"restricted", "restricted"},
        {"denied", "denied"},
        {"authorized", "authorized"},
        {"none", ""},
        {"maybe", "notDetermined"}};
    ServiceSettings::Set("standIns.trackingConsent.delay", 0.25);
    for (const auto& [setting, expected] : cases) {
        SCOPED_TRACE(setting);
        ServiceSettings::Set("standIns.trackingConsent.answer", setting);
        auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
        AnalyticsSdk::Current().RequestTrackingAuthorization(listener);
        // One frame, 0.125 s, is short of the 0.25 s delay. The four after it run well past it, so
        // a second answer would be noticed too.
        Step();
        EXPECT_TRUE(listener->answers.empty());
        Step(4);
        EXPECT_EQ(listener->answers, expected.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{expected});
    }
    EXPECT_TRUE(Logged("'maybe' is not an answer"));
}

TEST_F(DesktopAnalyticsTest, AListenerGoneBeforeTheAnswerGetsNone) {
    auto* listener = GameObject::Create("Listener")->AddComponent<Listener>();
    AnalyticsSdk::Current().RequestTrackingAuthorization(listener);
    DestroyImmediate(listener->gameObject());
    Step(8);  // would crash (under the sanitizer: report) if the answer reached it
    // The listener can no longer be asked, so the log has to show that no answer was given.
    EXPECT_FALSE(Logged("tracking consent answered"));
}

}  // namespace
