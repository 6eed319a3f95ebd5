// Scene changes behind the fade: the cover, the drop of requests while loading, the end-of-load
// fade after every load, and the cover around the level load.
#include <gtest/gtest.h>

#include "Services/Navigation.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// 0.125 is exact in binary, so frame times add up without rounding. Against the 0.6 s fade, four
// frames (0.5 s) fall short and five (0.625 s) overrun it.
constexpr float kFrame = 0.125f;

// Two scenes, each with a navigation whose fade canvas starts shown and opaque, as a scene
// that is entered from behind the cover.
std::string SceneWithNavigation(bool autoHide) {
    return std::string(R"({"objects": [
        {"name": "Navigation", "components": [{"type": "Navigation", "canvas": "fade",
            "panel": "panel", "autoHideLoadingPanel": )") +
           (autoHide ? "true" : "false") + R"(}]},
        {"name": "Fade", "id": "fade", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "id": "panel", "components": [
                {"type": "Image", "color": [0, 0, 0, 1]}]}]}]})";
}

// Each test starts right after Main has loaded and before any frame, so the cover is still up.
// Tests about a later change first step six frames to let that opening fade finish.
class NavigationTest : public EngineTest {
protected:
    // The files must exist before the load reads them. Scenes are later asked for by their
    // position in this list: 0 is Main, 1 is Other and 2 is Manual.
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json",
                   R"({"scenes": ["Assets/Scenes/Main.json", "Assets/Scenes/Other.json",
                                  "Assets/Scenes/Manual.json"]})");
        WriteAsset("Scenes/Main.json", SceneWithNavigation(true));
        WriteAsset("Scenes/Other.json", SceneWithNavigation(true));
        WriteAsset("Scenes/Manual.json", SceneWithNavigation(false));
        Restart();
        ASSERT_TRUE(Engine::LoadFirstScene());
    }

    // Looks up the current instance on every call, so after a scene change the helpers below read
    // the new scene's navigation. Don't keep the reference across a step that may replace the
    // scene.
    static Navigation& nav() { return *Navigation::Instance; }
    static float alpha() { return nav().panel->color.a; }
    static bool covered() { return nav().canvas->gameObject()->activeSelf(); }
    static std::string active() { return SceneManager::GetActiveScene().name(); }
};

TEST_F(NavigationTest, EveryLoadEndsWithTheCoverFadingOutByItself) {
    EXPECT_TRUE(covered());
    Step(4, kFrame);  // 0.6 s: progress 0.2083 per frame (the load itself came before any frame)
    EXPECT_GT(alpha(), 0.0f);
    Step(1, kFrame);
    // The fifth frame takes progress to 5 x 0.2083 = 1.04, which is clamped, so the alpha is
    // exactly 0. The canvas is switched off only on the frame after that.
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(covered());
    Step(1, kFrame);
    EXPECT_FALSE(covered());
    EXPECT_FALSE(nav().isLoading);
}

TEST_F(NavigationTest, AnimatedChangeFadesInFromTransparentThenReplacesTheScene) {
    Step(6, kFrame);
    // Makes the panel opaque first. Otherwise its alpha would already be 0 from the opening fade,
    // and the check below couldn't show that LoadScene resets it.
    nav().FullFade();
    ASSERT_EQ(alpha(), 1.0f);
    nav().LoadScene(1, true, 0);
    EXPECT_TRUE(nav().isLoading);
    EXPECT_TRUE(covered());
    // The first fade step is taken inside LoadScene itself, so one frame's share shows before any
    // Step.
    EXPECT_NEAR(alpha(), 0.125f / 0.6f, 1e-6) << "starts again from transparent";
    std::vector<float> seen;
    // The limit of 20 samples ends the loop if the scene is never replaced.
    while (active() == "Main" && seen.size() < 20) {
        // Sampled before the step, so the last entry is the alpha just before Main goes. The
        // values run 0.208, 0.417, 0.625, 0.833 and 1, hence at least five.
        seen.push_back(alpha());
        Step(1, kFrame);
    }
    ASSERT_EQ(active(), "Other");
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.back(), 1.0f) << "the scene is replaced only behind a full cover";
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(NavigationTest, ASecondRequestWhileLoadingIsDropped) {
    for (bool animate : {true, false}) {
        const std::string from = active();
        const int other = from == "Main" ? 1 : 0;
        // The fade after the previous load has to end first. While isLoading is still set, even
        // the first request of this round would be dropped.
        Step(6, kFrame);
        nav().LoadScene(other, animate, 0);
        nav().LoadScene(2, animate, 0);
        Step(10, kFrame);
        EXPECT_EQ(active(), other == 1 ? "Other" : "Main") << "animate " << animate;
    }
}

TEST_F(NavigationTest, UnanimatedChangeLoadsAtOnceAndLeavesTheCanvasAlone) {
    Step(6, kFrame);
    ASSERT_FALSE(covered());
    nav().LoadScene(1, false, 0);
    // The flag is set within the call, but the scene is replaced only on the next frame.
    EXPECT_TRUE(nav().isLoading);
    EXPECT_FALSE(covered());
    EXPECT_EQ(alpha(), 0.0f);
    Step(1, kFrame);
    EXPECT_EQ(active(), "Other");
}

TEST_F(NavigationTest, DelayWaitsAfterTheFullCover) {
    Step(6, kFrame);
    nav().LoadScene(1, true, 0.5f);
    Step(5, kFrame);  // the fade has finished
    ASSERT_EQ(alpha(), 1.0f);
    // Three frames give 0.375 s and two more 0.625 s, past the 0.5 s delay. A delay that ran
    // alongside the fade would have been over by now.
    Step(3, kFrame);
    EXPECT_EQ(active(), "Main") << "0.375 s of the 0.5 s delay";
    Step(2, kFrame);
    EXPECT_EQ(active(), "Other");
}

TEST_F(NavigationTest, FullFadeThenEndLoadCoversAtOnceAndUncoversOverLoadingTime) {
    Step(6, kFrame);
    nav().isLoading = true;  // as during a change
    nav().FullFade();
    EXPECT_TRUE(nav().isLoading) << "FullFade leaves the flag alone";
    nav().EndLoad();
    EXPECT_TRUE(covered());
    // EndLoad also takes its first step inside the call: 1 - 0.2083 = 0.7917. Four more frames
    // bring the alpha to 0, and the fifth hides the canvas and clears the flag.
    EXPECT_NEAR(alpha(), 1 - 0.125f / 0.6f, 1e-6);
    Step(4, kFrame);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(nav().isLoading);
    Step(1, kFrame);
    EXPECT_FALSE(covered());
    EXPECT_FALSE(nav().isLoading);
}

// A change accepted while the end-of-load fade still runs (a timer, a stand-in's overlay above
// the cover) keeps the cover and the flag when that fade ends: a second change is still dropped.
TEST_F(NavigationTest, AChangeAcceptedDuringTheEndOfLoadFadeKeepsItsCoverAndStaysLoading) {
    Step(2, kFrame);  // the end-of-load fade is under way
    ASSERT_TRUE(covered());
    ASSERT_FALSE(nav().isLoading);
    nav().LoadScene(1, true, 0);
    ASSERT_TRUE(nav().isLoading);
    Step(4, kFrame);  // the end-of-load fade has finished, the change's own fade has not
    ASSERT_EQ(active(), "Main");
    EXPECT_TRUE(nav().isLoading);
    EXPECT_TRUE(Navigation::IsLoading());
    EXPECT_TRUE(covered());
    nav().LoadScene(2, true, 0);  // dropped
    std::vector<float> seen;
    while (active() == "Main" && seen.size() < 20) {
        EXPECT_TRUE(covered());
        seen.push_back(alpha());
        Step(1, kFrame);
    }
    EXPECT_EQ(active(), "Other");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f) << "replaced behind a full cover";
    Step(10, kFrame);
    EXPECT_EQ(active(), "Other") << "the dropped request never loads";
    EXPECT_FALSE(covered()) << "the new scene's own end-of-load fade uncovers it";
    EXPECT_FALSE(nav().isLoading);
}

TEST_F(NavigationTest, TheNextScenesNavigationTakesTheSlotAndStartsIdle) {
    Step(6, kFrame);
    // Kept only to compare addresses. The load replaces the scene this object belongs to, so it
    // must not be dereferenced afterwards.
    Navigation* old = &nav();
    nav().LoadScene(2, false, 0);
    Step(1, kFrame);
    ASSERT_TRUE(Navigation::Instance);
    EXPECT_NE(Navigation::Instance.get(), old);
    EXPECT_FALSE(nav().isLoading);
    // Ten frames are twice what a fade needs, so one that had started by itself would be finished.
    Step(10, kFrame);
    EXPECT_TRUE(covered()) << "without autoHideLoadingPanel the cover stays";
    EXPECT_EQ(alpha(), 1.0f);
    nav().EndLoad();
    Step(5, kFrame);
    EXPECT_FALSE(covered());
}

}  // namespace
