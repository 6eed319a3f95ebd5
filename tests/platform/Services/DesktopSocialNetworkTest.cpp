// The social-network stand-in: up after its delay, one automatic app activation, nothing
// accepted before it is up.
#include <gtest/gtest.h>

#include "platform/Services/DesktopSocialNetwork.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using test_support::SdkCallNames;

// Drives the SDK through its static accessor in game time, then reads back the recorded calls and
// the engine log. Frames last 0.125 s, so Step(n) moves the clock on by n eighths of a second. The
// first test follows one start from a refused event to an accepted one; the second turns the
// automatic activation off by a setting, which has to be in place before Init.
class DesktopSocialNetworkTest : public EngineTest {
protected:
    static SocialNetworkSdk& sdk() { return SocialNetworkSdk::Current(); }
};

TEST_F(DesktopSocialNetworkTest, InitCompletesAfterItsDelayAndRecordsOneActivation) {
    int completions = 0;
    sdk().LogAppEvent("early", std::nullopt, {});
    sdk().Init([&] { ++completions; }, nullptr);
    sdk().Init([&] { ++completions; }, nullptr);  // while starting: waits for the same start
    Step(2);                                      // 0.25 s
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_EQ(completions, 0);
    Step();  // 0.375 s
    EXPECT_TRUE(sdk().IsInitialized());
    EXPECT_EQ(completions, 2);
    sdk().Init([&] { ++completions; }, nullptr);  // already up: completes next frame
    Step();
    EXPECT_EQ(completions, 3);
    sdk().LogAppEvent("rate_clicked", 2.5f, {{"from", std::string("menu")}});
    // A refused event leaves no entry, while a repeated Init does; two Inits before the start
    // yield a single ActivateApp.
    EXPECT_EQ(SdkCallNames(),
              (std::vector<std::string>{"social_network Init", "social_network Init",
                                        "social_network ActivateApp", "social_network Init",
                                        "social_network LogAppEvent rate_clicked"}));
    EXPECT_TRUE(Logged("social_network: LogAppEvent early before Init is refused"));
    const auto last = test_support::SdkCalls().back();
    // The separate 2.5 value ends up beside the caller's parameters, under valueToSum.
    EXPECT_EQ(last["params"], (nlohmann::json{{"from", "menu"}, {"valueToSum", 2.5}}));
}

TEST_F(DesktopSocialNetworkTest, TheAutomaticActivationCanBeSwitchedOff) {
    ServiceSettings::Set("standIns.socialNetwork.autoLogAppActivation", false);
    sdk().Init(nullptr, nullptr);
    Step(3);
    EXPECT_EQ(SdkCallNames(), std::vector<std::string>{"social_network Init"});
    Restart();
    EXPECT_FALSE(sdk().IsInitialized()) << "every run starts the SDK anew";
}

}  // namespace
