// The balance and score labels: which form each writes, which instance the static updates
// reach, and the balance label that follows the purchase events.
#include <gtest/gtest.h>

#include "Services/Shop/PurchaseManager.h"
#include "Services/Shop/StoreManager.h"
#include "Services/UI/UIGameCurrencyBalance.h"
#include "Services/UI/UIGameOverScore.h"
#include "Services/UI/UIGamePlayCurrency.h"
#include "Services/UI/UIGamePlayScore.h"
#include "Services/UI/UIGameplayGemsCurrency.h"
#include "Services/UI/UIPurchasePageCurrency.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Animation.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Builds labels in code, without a scene, calls their static update methods and reads the texts
// they wrote. An update takes no label: it reaches the one instance in the static slot of its
// class, and which label that is depends on the order of creation. The balance label works
// differently, as it subscribes to the purchase events while enabled and reads the stored balance
// itself. Every label is put together on an inactive object and activated last, so that its fields
// are set before its own code runs.
class BalanceLabelsTest : public EngineTest {
protected:
    // A label component of type T whose text fields point at fresh Text components.
    template <class T>
    T* Label(const std::string& name, std::vector<Ref<Text> T::*> texts) {
        GameObject* g = GameObject::Create(name);
        g->SetActive(false);
        auto* label = g->AddComponent<T>();
        // Each member pointer gets a Text of its own, so a label with four fields shows separately
        // what was written to each.
        for (auto member : texts) label->*member = g->AddComponent<Text>();
        g->SetActive(true);
        return label;
    }
};

TEST_F(BalanceLabelsTest, TheInPlayCoinsAreShortenedAndTheShopPageShowsDigits) {
    auto* hud = Label<UIGamePlayCurrency>("HUD", {&UIGamePlayCurrency::currencyText});
    auto* shop = Label<UIPurchasePageCurrency>("Shop", {&UIPurchasePageCurrency::currencyText});
    auto* gems = Label<UIGameplayGemsCurrency>("Gems", {&UIGameplayGemsCurrency::currencyText});
    // The same 1500 becomes "1.5K" in play and stays "1500" in the shop; the gems label writes a
    // negative number with its sign.
    UIGamePlayCurrency::UpdateCurrency(1500);
    UIPurchasePageCurrency::UpdateCurrency(1500);
    UIGameplayGemsCurrency::UpdateCurrency(-7);
    EXPECT_EQ(hud->currencyText->text, "1.5K");
    EXPECT_EQ(shop->currencyText->text, "1500");
    EXPECT_EQ(gems->currencyText->text, "-7");
}

TEST_F(BalanceLabelsTest, ScoresGoToEveryLabelOfTheSet) {
    auto* play = Label<UIGamePlayScore>(
        "Play", {&UIGamePlayScore::currentScoreText, &UIGamePlayScore::bestScoreText});
    auto* over = Label<UIGameOverScore>(
        "Over", {&UIGameOverScore::currentScoreText, &UIGameOverScore::currentScoreText2,
                 &UIGameOverScore::bestScoreText, &UIGameOverScore::bestScoreText2});
    // The update writes both best-score texts but returns only the first of them.
    EXPECT_EQ(UIGameOverScore::UpdateBestScore(7), over->bestScoreText.TryGet());
    EXPECT_EQ(over->bestScoreText->text, "BEST 7");
    EXPECT_EQ(over->bestScoreText2->text, "BEST 7");
    UIGameOverScore::UpdateCurrentScore(12.5);
    EXPECT_EQ(over->currentScoreText2->text, "12.5");
    // The sum 0.1 + 0.2 is slightly more than 0.3 as a double, and the label must not show the
    // stray digits. A very large score changes to exponent form.
    for (auto [score, text] : std::vector<std::pair<double, std::string>>{
             {3, "3"}, {0.1 + 0.2, "0.3"}, {-2.25, "-2.25"}, {1e20, "1E+20"}}) {
        EXPECT_EQ(UIGamePlayScore::UpdateCurrentScore(score), play->currentScoreText.TryGet());
        EXPECT_EQ(play->currentScoreText->text, text);
    }
}

TEST_F(BalanceLabelsTest, TheInPlayLabelsTakeTheSlotAndTheOthersKeepTheFirst) {
    auto* firstCoins = Label<UIGamePlayCurrency>("A", {&UIGamePlayCurrency::currencyText});
    auto* newestCoins = Label<UIGamePlayCurrency>("B", {&UIGamePlayCurrency::currencyText});
    auto* firstShop = Label<UIPurchasePageCurrency>("C", {&UIPurchasePageCurrency::currencyText});
    // Only the creation matters here: this second shop label must not push the first one out of
    // the slot.
    Label<UIPurchasePageCurrency>("D", {&UIPurchasePageCurrency::currencyText});
    UIGamePlayCurrency::UpdateCurrency(5);
    UIPurchasePageCurrency::UpdateCurrency(5);
    EXPECT_EQ(newestCoins->currencyText->text, "5");
    EXPECT_EQ(firstCoins->currencyText->text, "");
    EXPECT_EQ(firstShop->currencyText->text, "5");

    // The older label is still alive but does not get the slot back, so the next update reaches
    // nobody and its text stays empty.
    DestroyImmediate(newestCoins->gameObject());
    UIGamePlayCurrency::UpdateCurrency(6);  // a dead label: nothing
    EXPECT_EQ(firstCoins->currencyText->text, "");
    EXPECT_EQ(UIGamePlayScore::UpdateBestScore(3), nullptr) << "no score label at all";
}

// Adds the label that follows the balance through events, with an animation it can shake.
class BalanceFollowerTest : public BalanceLabelsTest {
protected:
    UIGameCurrencyBalance* Follower(bool active = true) {
        GameObject* g = GameObject::Create("Balance");
        g->SetActive(false);
        auto* label = g->AddComponent<UIGameCurrencyBalance>();
        label->currencyText = g->AddComponent<Text>();
        label->animator = g->AddComponent<Animation>();
        label->animator->clips = {{"Shake", 0.4f, false}};
        // With automatic play off, a running "Shake" can only have been started by the event.
        label->animator->playAutomatically = false;
        g->SetActive(active);
        return label;
    }
};

TEST_F(BalanceFollowerTest, ShowsTheStoredBalanceAfterEachChangeAndShakesWhenShort) {
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 1500);
    UIGameCurrencyBalance* label = Follower();
    EXPECT_EQ(label->currencyText->text, "") << "no store yet: nothing until it starts";
    Step();
    EXPECT_EQ(label->currencyText->text, "1500");
    // Changing the stored value does not touch the label; it reads the store again when the event
    // comes. The event itself carries no amount.
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 20);
    PurchaseManager::OnCurrencyBalanceChanged.Invoke();
    EXPECT_EQ(label->currencyText->text, "20");
    PurchaseManager::OnNotEnoughCurrencyBalance.Invoke();
    // The handler runs inside Invoke, so no frame is needed before the check.
    EXPECT_TRUE(label->animator->IsPlaying("Shake"));
}

TEST_F(BalanceFollowerTest, WithAStoreItShowsTheBalanceWhenEnabled) {
    GameObject::Create("Store")->AddComponent<StoreManager>();
    PlayerPrefs::SetInt("VIRTUAL_CURRENCY", 42);
    // With a store present the text is there as soon as the label is activated, without a frame in
    // between.
    EXPECT_EQ(Follower()->currencyText->text, "42");
}

TEST_F(BalanceFollowerTest, EachEnabledLabelHasOneHandlerAndADisabledOneNone) {
    UIGameCurrencyBalance* label = Follower();
    // Two rounds of off and on. If disabling left its handler behind, the count would end at 1 + 2
    // = 3 instead of 1.
    for (int i = 0; i < 2; ++i) {
        label->gameObject()->SetActive(false);
        EXPECT_EQ(PurchaseManager::OnCurrencyBalanceChanged.count(), 0);
        label->gameObject()->SetActive(true);
    }
    EXPECT_EQ(PurchaseManager::OnCurrencyBalanceChanged.count(), 1);
    EXPECT_EQ(PurchaseManager::OnNotEnoughCurrencyBalance.count(), 1);
    // Destroying an enabled label has to unsubscribe it too, or the static event would keep a
    // handler for a dead object.
    DestroyImmediate(label->gameObject());
    EXPECT_EQ(PurchaseManager::OnCurrencyBalanceChanged.count(), 0);
}

}  // namespace
