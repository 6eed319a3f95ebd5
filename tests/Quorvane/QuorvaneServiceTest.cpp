// The service root: the first one keeps the services across loads; every later copy is gone
// before anything under it wakes. With the shipped main scene: reloads start nothing twice.
#include <gtest/gtest.h>

#include "Quorvane/QuorvaneService.h"
#include "Services/AdService/AdService.h"
#include "platform/Core/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/AdMediation.h"
#include "support/EngineTest.h"
#include "support/SdkCalls.h"

namespace {

using test_support::CountSdkCalls;

int probesAwake = 0;

class AwakeProbe : public Component {
protected:
    void Awake() override { ++probesAwake; }
};
const RegisterComponent<AwakeProbe> probeRegistration("Test.AwakeProbe");

int CountObjects(const std::string& name) {
    int n = 0;
    for (GameObject* g : AllSceneObjects(true)) n += g->name() == name ? 1 : 0;
    return n;
}

class QuorvaneServiceTest : public EngineTest {};

TEST_F(QuorvaneServiceTest, ALaterRootDestroysItselfBeforeAnythingUnderItWakes) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Root", "components": [{"type": "QuorvaneService"}],
         "children": [{"name": "Probe", "components": [{"type": "Test.AwakeProbe"}]}]}]})");
    Restart();
    probesAwake = 0;
    ASSERT_TRUE(Engine::LoadFirstScene());
    Ref<QuorvaneService> first = QuorvaneService::Instance.ref();
    ASSERT_TRUE(first);
    for (int reload = 0; reload < 3; ++reload) {
        SceneManager::LoadScene(0);
        Step();
    }
    EXPECT_EQ(probesAwake, 1);
    EXPECT_EQ(CountObjects("Root"), 1);
    EXPECT_EQ(CountObjects("Probe"), 1);
    EXPECT_EQ(QuorvaneService::Instance.TryGet(), first.TryGet());
}

// With the shipped main scene, frames of 0.125 s.
class ShippedServicesTest : public EngineTest {};

TEST_F(ShippedServicesTest, ThreeReloadsThenOneRewardedVideoCallsBackOnceAndStartedEverythingOnce) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Ref<AdService> ads = AdService::Instance.ref();
    ASSERT_TRUE(ads);
    for (int reload = 0; reload < 3; ++reload) {
        Step(12);  // reloads during the staged start, at 1.5, 3 and 4.5 s
        SceneManager::LoadScene(0);
    }
    Step(24);  // 7.5 s: every stage is done
    ASSERT_EQ(AdService::Instance.TryGet(), ads.TryGet()) << "the first service stays";
    ASSERT_TRUE(ads->IsVideoAvailable());
    int calls = 0, rewards = 0;
    ads->ShowVideoAd([&](bool rewarded) {
        ++calls;
        rewards += rewarded ? 1 : 0;
    });
    Step(48);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rewards, 1);

    EXPECT_EQ(CountObjects("QuorvaneService"), 1);
    EXPECT_EQ(FindObjectsOfType<AdService>().size(), 1u);
    EXPECT_EQ(AdMediation::Current().Rewarded.OnAdReceivedRewardEvent.count(), 1);
    EXPECT_EQ(CountSdkCalls("social_network Init"), 1);
    EXPECT_EQ(CountSdkCalls("social_network ActivateApp"), 1);
    EXPECT_EQ(CountSdkCalls("ad_mediation InitializeSdk"), 1);
    EXPECT_EQ(LoggedCount("social_network: ActivateApp"), 1);
    EXPECT_EQ(LoggedCount("ad_mediation: InitializeSdk"), 1);
    EXPECT_EQ(LoggedCount("ad_mediation: LoadRewardedAd"), 2) << "the first, and the reload";
}

TEST_F(ShippedServicesTest, AFreshHeadlessRunRecordsValidCallsShowsTheBannerAndLogsNoError) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    Step(480, 1.0f / 60);
    const auto calls = test_support::SdkCalls();
    ASSERT_GE(calls.size(), 8u);
    for (const auto& c : calls)
        for (const char* field : {"time", "date", "sdk", "call", "event", "params"})
            EXPECT_TRUE(c.contains(field)) << c.dump();
    EXPECT_EQ(calls.back()["call"], "ShowBanner");
    auto* banner = FindGameObject("Test Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    for (const auto& line : LogCapture::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
