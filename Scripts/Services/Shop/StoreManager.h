// StoreManager: the ledger of coins and owned items, and the coin catalogue.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Core/RunState.h"
#include "platform/Scene/Serialization.h"

// How a catalogue entry is priced; only VIRTUAL (coins) entries are sold.
enum class CurrencyType { REAL = 0, VIRTUAL = 1 };

// One currency id of the editor list; nothing reads it.
struct VirtualCurrency {
    std::string id;
};

// One catalogue entry. `id` is also the preference key of its ownership mark.
struct NonConsumableProduct {
    std::string id;
    CurrencyType currencyType = CurrencyType::REAL;
    int price = 0;
    std::string virtualCurrencyID;  // the currency whose balance pays
};

// Every balance and ownership mark is one integer in the preference store under its id (coins
// under "VIRTUAL_CURRENCY"), read and written at once; nothing is cached. The static operations
// need no store component, except Buy, which needs a live `instance` for its catalogue.
//
// Sums saturate at the 32-bit limits instead of wrapping. TakeBalance never leaves a balance
// below 0, and Buy never charges for an item that is owned already.
class StoreManager : public Component {
public:
    static inline const std::string DEFAULT_VIRTUAL_CURENCY = "VIRTUAL_CURRENCY";

    // (id, success): each change of a balance or ownership, and each coin purchase attempt.
    static inline Delegate<const std::string&, bool> OnPurchaseComplete;
    // The newest store manager.
    static inline StaticInstance<StoreManager, InstanceClaim::NewestWins> instance;

    std::vector<VirtualCurrency> currencies;
    // Walked in order by Buy; the first coin-priced entry with the id wins.
    std::vector<NonConsumableProduct> nonConsumableProducts;

    // The stored integer of `id`; 0 when absent.
    static int GetBalance(const std::string& id);
    // Stored value += amount (a negative amount subtracts), then OnPurchaseComplete(id, true).
    static void GiveProduct(const std::string& id, int amount);
    // Stored value -= balance, then OnPurchaseComplete(id, true). When the stored value is
    // smaller than `balance`, stores nothing and raises OnPurchaseComplete(id, false).
    static void TakeBalance(int balance, const std::string& virtualCurrencyID);
    // Stored value -= amount, then OnPurchaseComplete(id, true).
    static void TakeProduct(const std::string& id, int amount);
    // The stored value of `id` is above 0.
    static bool IsPurchased(const std::string& id);
    // Buys the first coin-priced catalogue entry named `id`, with the busy indicator up for the
    // call: too few coins raise (id, false) and store nothing; otherwise the mark is set to 1,
    // the price is paid and (id, true) is raised. An item owned already raises (id, true)
    // and is not charged. No entry, or no live store manager: nothing is stored or raised.
    static void Buy(const std::string& id);

protected:
    void Awake() override;
};

template <>
struct EnumNames<CurrencyType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"REAL", 0}, {"VIRTUAL", 1}};
    }
};
