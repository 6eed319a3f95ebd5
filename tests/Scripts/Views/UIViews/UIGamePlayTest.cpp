// The in-play HUD page: the game counts as in play once it starts, the page manager's hide
// message is answered at once, the health bar is clamped, and every enabling takes the slot.
#include <gtest/gtest.h>

#include <vector>

#include "Global/GlobalData.h"
#include "Views/UIViews/UIGamePlay.h"
#include "platform/Platform.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

class UIGamePlayTest : public EngineTest {};

TEST_F(UIGamePlayTest, MarksTheGameInPlayAnswersHidingAndClampsTheHealthBar) {
    auto* page = GameObject::Create("HUD")->AddComponent<UIGamePlay>();
    EXPECT_FALSE(GlobalData::isInGamePlay);
    Step();
    EXPECT_TRUE(GlobalData::isInGamePlay) << "set when the page starts";

    int answers = 0;
    page->OnUIDisabling([&](bool finished) { answers += finished ? 1 : 0; });
    EXPECT_EQ(answers, 1);
    page->OnExit();  // nothing stored: nothing to call, and the page stays
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_TRUE(GlobalData::isInGamePlay);
    std::vector<bool> exits;
    page->isFinished = [&](bool finished) { exits.push_back(finished); };
    page->OnExit();
    EXPECT_EQ(exits, std::vector<bool>{true}) << "a stored answer is called once, with true";
    EXPECT_EQ(answers, 1) << "leaving is not another hide answer";

    page->playerHpFill = GameObject::Create("Hp")->AddComponent<Image>();
    const std::pair<int, float> hp[] = {{150, 1}, {-5, 0}, {42, 0.42f}, {100, 1}};
    for (const auto& [value, fill] : hp) {
        page->UpdateHp(value);
        EXPECT_FLOAT_EQ(page->playerHpFill->fillAmount, fill) << value;
    }
}

TEST_F(UIGamePlayTest, EveryEnablingTakesTheSlot) {
    auto* first = GameObject::Create("First")->AddComponent<UIGamePlay>();
    auto* second = GameObject::Create("Second")->AddComponent<UIGamePlay>();
    EXPECT_EQ(UIGamePlay::Instance.TryGet(), second);
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(UIGamePlay::Instance.TryGet(), first);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(UIGamePlay::Instance.TryGet(), first) << "disabling lets go of nothing";
}

}  // namespace
