// The coin ledger: balances and marks in the preference store, the purchase event, buying from
// the catalogue, and the mended cases (no balance below 0, no charge for an owned item, sums
// that saturate).
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "Services/LoaderService.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// Calls the static store functions and checks both sides of each result: the number left in the
// preference store and the events that subscribers heard, recorded in order as text. Tests that
// need a catalogue build one with a busy indicator attached, while grants and takes work without a
// store object. Since the indicator rises and falls within a single Buy, a counting component and
// a probe inside the event handler record what can no longer be seen afterwards.
const std::string kCoins = "VIRTUAL_CURRENCY";

// Counts how often the busy indicator came up: Buy is one call, so "shown" is only seen there.
class ShownCounter : public Component {
public:
    int shown = 0;

protected:
    void OnEnable() override { ++shown; }
};
// Runs during static initialisation, so the type is known to the engine before a test adds the
// component.
const RegisterComponent<ShownCounter> shownCounterType("TestShownCounter", 0);

class StoreManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Subscribed before the test body runs, so the list starts with the test's first call and
        // can be compared whole, which also catches surplus events.
        StoreManager::OnPurchaseComplete.Add(this, [this](const std::string& id, bool success) {
            events.push_back(id + (success ? " ok" : " failed"));
            // Tests that never call Store have no indicator, so the null check comes first.
            // Sampling inside the handler is the only way to see the order of hiding and
            // notifying.
            loaderShownDuringEvent = loader && loader->activeSelf();
        });
    }
    // A store manager whose catalogue sells (id, price) in coins, and a busy indicator.
    StoreManager* Store(std::vector<std::pair<std::string, int>> items) {
        GameObject* g = GameObject::Create("Store");
        auto* store = g->AddComponent<StoreManager>();
        for (auto& [id, price] : items)
            store->nonConsumableProducts.push_back({id, CurrencyType::VIRTUAL, price, kCoins});
        loader = GameObject::Create("Spinner");
        // Switched off before the counter is added; on an active object the component would be
        // enabled at once and the count would start at 1, not 0.
        loader->SetActive(false);
        shownCounter = loader->AddComponent<ShownCounter>();
        GameObject::Create("Loader")->AddComponent<LoaderService>()->loader = loader;
        return store;
    }
    std::vector<std::string> events;
    GameObject* loader = nullptr;
    ShownCounter* shownCounter = nullptr;
    bool loaderShownDuringEvent = false;
};

TEST_F(StoreManagerTest, AFreshInstallOwnsNothingAndGrantsAddUp) {
    EXPECT_EQ(StoreManager::GetBalance(kCoins), 0);
    EXPECT_FALSE(StoreManager::IsPurchased("rope1"));
    StoreManager::GiveProduct("rope1", 1);
    EXPECT_TRUE(StoreManager::IsPurchased("rope1"));
    StoreManager::GiveProduct("rope1", 1);
    // The mark is a count, not a flag: two grants make 2. An item counts as purchased while the
    // count is above zero, so taking both back ends ownership.
    EXPECT_EQ(PlayerPrefs::GetInt("rope1"), 2);
    StoreManager::GiveProduct(kCoins, 40);
    StoreManager::TakeProduct("rope1", 2);
    EXPECT_FALSE(StoreManager::IsPurchased("rope1"));
    EXPECT_EQ(events,
              (std::vector<std::string>{"rope1 ok", "rope1 ok", kCoins + " ok", "rope1 ok"}));
}

struct Purchase {
    const char* name;
    int balance;
    int owned;  // the item's mark before
    int balanceAfter, ownedAfter;
    const char* event;
};
// Lets the test framework print a failing case by its name; without it the parameter would appear
// as a dump of raw bytes.
std::ostream& operator<<(std::ostream& os, const Purchase& c) {
    return os << c.name;
}

class StoreBuyTest : public StoreManagerTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(StoreBuyTest, PaysOutOfTheBalanceWithTheIndicatorUpForTheCall) {
    const Purchase& c = GetParam();
    Store({{"rope2", 100}});
    // Written straight to the preferences because GiveProduct would raise an event of its own and
    // spoil the exact list checked below.
    PlayerPrefs::SetInt(kCoins, c.balance);
    // An unowned item keeps no key at all, as for a new player, instead of a stored 0.
    if (c.owned) PlayerPrefs::SetInt("rope2", c.owned);
    StoreManager::Buy("rope2");
    EXPECT_EQ(StoreManager::GetBalance(kCoins), c.balanceAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("rope2"), c.ownedAfter);
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    // Once for every row, the refused purchase and the already owned item included.
    EXPECT_EQ(shownCounter->shown, 1) << "up while the purchase runs";
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_FALSE(loaderShownDuringEvent) << "hidden before the event";
}

// A price of 100 leaves 0 out of 100 and 150 out of 250, while 99 stays untouched. Buying an owned
// item reports success but changes neither coins nor mark. The names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoreBuyTest,
                         ::testing::Values(Purchase{"ExactBalance", 100, 0, 0, 1, "rope2 ok"},
                                           Purchase{"OneShort", 99, 0, 99, 0, "rope2 failed"},
                                           Purchase{"Plenty", 250, 0, 150, 1, "rope2 ok"},
                                           Purchase{"OwnedIsNotChargedAgain", 250, 2, 250, 2,
                                                    "rope2 ok"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreManagerTest, TheFirstCoinPricedEntryOfAnIdWins) {
    StoreManager* store = Store({{"rope3", 500}, {"rope3", 10}});
    // The catalogue now reads 1 in real money, 500 coins, 10 coins. From 600 the right entry
    // leaves 100; the others would leave 599 or 590.
    store->nonConsumableProducts.insert(store->nonConsumableProducts.begin(),
                                        {"rope3", CurrencyType::REAL, 1, kCoins});
    PlayerPrefs::SetInt(kCoins, 600);
    StoreManager::Buy("rope3");
    EXPECT_EQ(StoreManager::GetBalance(kCoins), 100) << "the real-money entry is skipped";
}

TEST_F(StoreManagerTest, AnUnknownIdOrNoStoreBuysNothingAndSaysNothing) {
    PlayerPrefs::SetInt(kCoins, 1000);
    StoreManager::Buy("rope2");  // no store manager yet
    Store({{"rope2", 100}});
    // rope2 is on sale and affordable at this point, so only the capital letter keeps the purchase
    // from happening.
    StoreManager::Buy("Rope2");  // ids are case-sensitive
    EXPECT_EQ(StoreManager::GetBalance(kCoins), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("rope2"));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(loader->activeSelf());
}

TEST_F(StoreManagerTest, TheNewestStoreManagerHoldsTheCatalogue) {
    Store({{"rope2", 100}});
    // Both stores are alive at the same time; the later one takes the shared slot without the
    // first being destroyed.
    StoreManager* second = Store({{"rope2", 10}});
    EXPECT_EQ(StoreManager::instance.TryGet(), second);
}

TEST_F(StoreManagerTest, TakeBalanceNeverGoesBelowZero) {
    PlayerPrefs::SetInt(kCoins, 20);
    // Refused as a whole, not cut down to what is there: the 20 coins stay. Taking exactly the
    // balance is allowed and leaves 0.
    StoreManager::TakeBalance(50, kCoins);
    EXPECT_EQ(StoreManager::GetBalance(kCoins), 20);
    StoreManager::TakeBalance(20, kCoins);
    EXPECT_EQ(StoreManager::GetBalance(kCoins), 0);
    EXPECT_EQ(events, (std::vector<std::string>{kCoins + " failed", kCoins + " ok"}));
}

TEST_F(StoreManagerTest, SumsSaturateAtTheIntegerLimits) {
    StoreManager::GiveProduct(kCoins, INT_MAX);
    // Plain int addition would overflow here, which is undefined behaviour in C++, so the sum has
    // to be limited before it is stored.
    StoreManager::GiveProduct(kCoins, 5);
    EXPECT_EQ(StoreManager::GetBalance(kCoins), INT_MAX);
    // A grant may be negative and is not held at zero, unlike the result of TakeBalance. Taking
    // one more then meets the lower limit and stays at INT_MIN.
    StoreManager::GiveProduct("debt", INT_MIN);
    StoreManager::TakeProduct("debt", 1);
    EXPECT_EQ(StoreManager::GetBalance("debt"), INT_MIN);
    // Taking -10 means adding 10 to a balance already at INT_MAX, so the upper limit has to hold
    // on this path too.
    StoreManager::TakeBalance(-10, kCoins);
    EXPECT_EQ(StoreManager::GetBalance(kCoins), INT_MAX) << "a negative take adds, also saturated";
}

TEST_F(StoreManagerTest, TheEventAndTheInstanceStartEmptyInEveryRun) {
    Store({});
    // SetUp subscribed this fixture and the line above created a store, so both had something to
    // lose; the restart has to drop them, or a new run would call into objects of the old one.
    Restart();
    EXPECT_FALSE(StoreManager::instance);
    EXPECT_TRUE(StoreManager::OnPurchaseComplete.empty());
}

}  // namespace
