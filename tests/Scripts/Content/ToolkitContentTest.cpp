// The toolkit's shipped content: every screen title carries the outline with its glint, and the
// connectivity test has a plain-HTTP page and a bounded time-out to read.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Components/CustomOutline.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Works on the shipped assets instead of a scene built by the test. One test walks the first scene
// and then loads the scene at index 1 to look at the outlines on title texts, while the other
// parses the network settings file on its own.
class ToolkitContentTest : public EngineTest {};

TEST_F(ToolkitContentTest, EveryScreenTitleIsOutlinedWithAGlint) {
    ASSERT_TRUE(Engine::LoadFirstScene());
    int titles = 0;
    for (GameObject* g : AllSceneObjects(true)) {
        const std::string& name = g->name();
        if (name != "Title" && name != "Win Label" && name != "Fail Label" && name != "Boss Win" &&
            name != "Boss Fail")
            continue;
        // A matching name is not enough: an object without a Text is passed over and does not
        // count as a title.
        if (!g->GetComponent<Text>()) continue;
        ++titles;
        auto* outline = g->GetComponent<CustomOutline>();
        ASSERT_NE(outline, nullptr) << name;
        EXPECT_TRUE(outline->glintEffect) << name;
        EXPECT_GT(outline->m_size, 0) << name;
        EXPECT_GT(outline->effectColor.a, 0) << name;
    }
    // Guards the loop above: if the titles were renamed, each object would be skipped and the
    // outline checks would pass without having run.
    EXPECT_GE(titles, 5) << "the game-over headlines and the dialog titles";

    SceneManager::LoadScene(1);
    Step();
    GameObject* menuTitle = FindGameObject("Title");
    ASSERT_NE(menuTitle, nullptr);
    EXPECT_NE(menuTitle->GetComponent<CustomOutline>(), nullptr);
}

TEST_F(ToolkitContentTest, TheConnectivityPageIsAPlainHttpAddressWithAFiveSecondTimeOut) {
    std::ifstream in(assetsDir / "Settings/network.json");
    const nlohmann::json settings = nlohmann::json::parse(in);
    const std::string url = settings.at("connectivity").at("url").get<std::string>();
    // A search from position 0 backwards can match only at the start, so an https address gives
    // npos, not 0.
    EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
    EXPECT_EQ(settings.at("connectivity").at("timeoutSeconds").get<double>(), 5);
}

}  // namespace
