// The shop's selection: what a tap on a cell does for each ownership and balance, the price a
// cell shows, the affordable-item badge, and the default skin.
#include <gtest/gtest.h>

#include "Services/Navigation.h"
#include "Services/Shop/ItemInfo.h"
#include "Services/Shop/PurchaseManager.h"
#include "Services/Shop/StoreManager.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// Builds a small shop from bare game objects, taps cells through the manager's Select, and
// compares the stored selection, the marks, the locks, the coins and the shortage event. Coins and
// ownership live in the preference store, which a restart keeps, so table-driven tests begin each
// case by wiping it and rebuilding the shop. Cells take their price from the store's catalogue
// once the engine steps, so a test creates its cells, steps, and only then overrides or taps them.
const std::string kCoins = StoreManager::DEFAULT_VIRTUAL_CURENCY;

class PurchaseManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // The store with its catalogue and the purchase manager, in a fresh application.
    void Fresh() {
        // Restart alone would keep the preferences, and the coins and skins of one case would leak
        // into the next.
        PlayerPrefs::DeleteAll();
        Restart();
        Build();
    }
    void Build() {
        // The fixture object outlives the restarts within a test, so its counter has to be zeroed
        // by hand for each rebuilt shop.
        shortRaised = 0;
        GameObject* store = GameObject::Create("Store");
        auto* s = store->AddComponent<StoreManager>();
        // rope2 is listed three times on purpose: a real-money entry first, then coins at 300 and
        // at 999. Only the 300 is right, so taking the first entry, or the last, would show up in
        // the tests.
        s->nonConsumableProducts = {{"rope1", CurrencyType::VIRTUAL, 0, kCoins},
                                    {"rope2", CurrencyType::REAL, 50, kCoins},
                                    {"rope2", CurrencyType::VIRTUAL, 300, kCoins},
                                    {"rope2", CurrencyType::VIRTUAL, 999, kCoins},
                                    {"rope3", CurrencyType::VIRTUAL, 500, kCoins}};
        manager = GameObject::Create("Purchase")->AddComponent<PurchaseManager>();
        PurchaseManager::OnNotEnoughCurrencyBalance.Add(this, [this] { ++shortRaised; });
    }
    ItemInfo* Cell(const std::string& name) {
        GameObject* g = GameObject::Create(name);
        // Kept inactive while the fields are filled in, since components are enabled when their
        // object becomes active; otherwise the cell could wake without its key, lock, mark and
        // label.
        g->SetActive(false);
        auto* cell = g->AddComponent<ItemInfo>();
        // The preference key under which the selected skin's id is stored, shared by the cells of
        // one group.
        cell->key = "rope";
        cell->locked = GameObject::Create(name + " lock");
        cell->selected = GameObject::Create(name + " mark");
        cell->price = g->AddComponent<Text>();
        g->SetActive(true);
        return cell;
    }
    PurchaseManager* manager = nullptr;
    int shortRaised = 0;
};

TEST_F(PurchaseManagerTest, ANewPlayerGetsTheDefaultSkinOnce) {
    Step();
    EXPECT_EQ(StoreManager::GetBalance("rope1"), 1);
    // The preferences survive this, so the manager meets a player who already owns rope1. Grants
    // add up, so a second one would make the balance 2.
    Restart();
    GameObject::Create("Purchase")->AddComponent<PurchaseManager>();
    Step();
    EXPECT_EQ(StoreManager::GetBalance("rope1"), 1) << "no second grant";
}

struct LastSelectedCase {
    const char* stored;  // nullptr: the key is absent
    const char* key;
    const char* fallback;
    const char* answer;
};

TEST_F(PurchaseManagerTest, TheLastSelectedSkinIsReadWithoutWritingTheDefault) {
    const LastSelectedCase cases[] = {
        {nullptr, "rope", "rope1", "rope1"},  // what the rope view asks a new player
        {"", "rope", "rope1", "rope1"},
        {"rope3", "rope", "rope1", "rope3"},
        {nullptr, "hat", "hat2", "hat2"},
    };
    for (const LastSelectedCase& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetString(c.key, c.stored);
        EXPECT_EQ(PurchaseManager::GetLastSelectedItem(c.key, c.fallback), c.answer) << c.key;
        // HasKey has to be the same after the read as before it, which shows that the fallback was
        // returned without being stored.
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.stored != nullptr) << "nothing stored";
        if (c.stored) {
            EXPECT_EQ(PlayerPrefs::GetString(c.key), c.stored);
        }
    }
}

TEST_F(PurchaseManagerTest, ACellShowsThePriceTheStoreCharges) {
    ItemInfo* cell = Cell("Rope2");  // a capital in the object's name
    Step();
    // The id is the object's name in lower case. The catalogue is case-sensitive, so "Rope2"
    // unchanged would find no entry and no price.
    EXPECT_EQ(cell->GetItemName(), "rope2");
    EXPECT_EQ(cell->itemPrice, 300) << "the first coin-priced entry, the one Buy takes";
    EXPECT_EQ(cell->price->text, "300");
    EXPECT_TRUE(cell->locked->activeSelf());
}

TEST_F(PurchaseManagerTest, ATapSelectsOwnedSkinsAndBuysOthersOnlyWhenThePurchaseGoesThrough) {
    struct Case {
        const char* name;
        int coins;
        bool owned, canBuy, loading;
        int cellPrice;  // -1: the catalogue's
        bool selected;
        int coinsAfter, shortRaised;
    };
    // The least obvious row is the cheaper cell: 200 coins cover the cell's 100, so no shortage is
    // raised, but the store asks 300 and the purchase fails. Nothing may be selected or charged
    // then. In the first row 40 coins are enough because rope2 is already owned, and a skin that
    // may not be bought raises no shortage event either.
    const Case cases[] = {
        {"owned: chosen for free", 40, true, true, false, -1, true, 40, 0},
        {"may not be bought", 900, false, false, false, -1, false, 900, 0},
        {"one coin short", 299, false, true, false, -1, false, 299, 1},
        {"exactly enough", 300, false, true, false, -1, true, 0, 0},
        {"cell cheaper than the store", 200, false, true, false, 100, false, 200, 0},
        {"during a scene change", 900, false, true, true, -1, false, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StoreManager::GiveProduct(kCoins, c.coins);
        if (c.owned) StoreManager::GiveProduct("rope2", 1);
        // rope1 is the default skin, so its cell carries the mark whenever the tap does not move
        // the selection to rope2.
        ItemInfo* first = Cell("rope1");
        ItemInfo* cell = Cell("rope2");
        Step();
        // Must follow the step, which fills in the catalogue's price and would overwrite an
        // earlier value.
        if (c.cellPrice >= 0) cell->itemPrice = c.cellPrice;
        if (c.loading) {
            // Select consults the current navigation, so a bare one with the flag set is enough to
            // stand for a scene change.
            auto* nav = GameObject::Create("Nav")->AddComponent<Navigation>();
            nav->isLoading = true;
        }
        manager->Select(cell, c.canBuy);
        EXPECT_EQ(PlayerPrefs::GetString("rope") == "rope2", c.selected);
        EXPECT_EQ(cell->selected->activeSelf(), c.selected);
        EXPECT_EQ(first->selected->activeSelf(), !c.selected);
        // The lock follows ownership, not selection. Comparing it with the selection works because
        // in each of these cases rope2 ends up either both owned and selected or neither.
        EXPECT_EQ(cell->locked->activeSelf(), !c.selected);
        EXPECT_EQ(StoreManager::GetBalance(kCoins), c.coinsAfter);
        EXPECT_EQ(shortRaised, c.shortRaised);
    }
}

TEST_F(PurchaseManagerTest, TheBadgeShowsWhileAnUnownedSkinIsAffordable) {
    struct Case {
        int coins;
        bool owned, shown;
    };
    // rope3 costs 500, so these are exactly enough, one coin short, and enough but already owned.
    for (const Case& c :
         {Case{500, false, true}, Case{499, false, false}, Case{500, true, false}}) {
        Fresh();
        // rope1 costs 0 and would count as affordable at any balance; marking it owned leaves
        // rope3 alone to decide the badge.
        PlayerPrefs::SetInt("rope1", 1);
        StoreManager::GiveProduct(kCoins, c.coins);
        if (c.owned) StoreManager::GiveProduct("rope3", 1);
        GameObject* page = GameObject::Create("Shop");
        page->SetActive(false);
        auto* shop = page->AddComponent<UIPurchase>();
        shop->notification = GameObject::Create("Badge");
        shop->snakeNormalItems = {Cell("rope1"), Cell("rope3")};
        page->SetActive(true);
        Step();
        EXPECT_EQ(shop->notification->activeSelf(), c.shown) << c.coins << " " << c.owned;
        // Crosses the limit the other way: 500 - 1 = 499 puts the badge out, and 499 + 1000 = 1499
        // lights it, unless rope3 is owned. No step follows, so the refresh has to happen within
        // the call itself.
        StoreManager::GiveProduct(kCoins, c.shown ? -1 : 1000);
        EXPECT_EQ(shop->notification->activeSelf(), !c.shown && !c.owned)
            << "every balance change refreshes it";
    }
}

}  // namespace
