/*
 * Keeps coin balances and ownership marks as integers in the preference store and sells catalogue
 * entries for coins. The give and take calls read the stored value, compute in 64 bits and write
 * back through one clamping helper, then raise OnPurchaseComplete. Buy looks its entry up in the
 * live component's catalogue, settles ownership and balance, and writes both results before it
 * announces them. Listeners therefore read the new values from the store.
 */
#include "Services/Shop/StoreManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Services/LoaderService.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterStruct<VirtualCurrency> currencyType("VirtualCurrency", [](auto& s) {
    s.Field("id", &VirtualCurrency::id);
});
const RegisterStruct<NonConsumableProduct> productType("NonConsumableProduct", [](auto& s) {
    s.Field("id", &NonConsumableProduct::id);
    s.Field("currencyType", &NonConsumableProduct::currencyType);
    s.Field("price", &NonConsumableProduct::price);
    s.Field("virtualCurrencyID", &NonConsumableProduct::virtualCurrencyID);
});
const RegisterComponent<StoreManager> registration("StoreManager", 0, [](auto& t) {
    t.Field("currencies", &StoreManager::currencies);
    t.Field("nonConsumableProducts", &StoreManager::nonConsumableProducts);
});
const RunStatics resets{StoreManager::OnPurchaseComplete};

// The sum must arrive already widened: 2147483600 + 100 comes in as 2147483700 and leaves as
// 2147483647.
int Saturated(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void Store(const std::string& id, int64_t value) {
    PlayerPrefs::SetInt(id, Saturated(value));
}

void ShowLoader(bool shown) {
    if (!LoaderService::Instance) return;
    if (shown)
        LoaderService::Instance->Show();
    else
        LoaderService::Instance->Hide();
}
}  // namespace

void StoreManager::Awake() {
    instance.Claim(this);
}

int StoreManager::GetBalance(const std::string& id) {
    return PlayerPrefs::GetInt(id);
}

void StoreManager::GiveProduct(const std::string& id, int amount) {
    // The braces widen the stored value first, so the addition itself cannot overflow an int.
    Store(id, int64_t{GetBalance(id)} + amount);
    OnPurchaseComplete.Invoke(id, true);
}

void StoreManager::TakeBalance(int balance, const std::string& virtualCurrencyID) {
    const int stored = GetBalance(virtualCurrencyID);
    if (stored < balance) {
        OnPurchaseComplete.Invoke(virtualCurrencyID, false);
        return;
    }
    Store(virtualCurrencyID, int64_t{stored} - balance);
    OnPurchaseComplete.Invoke(virtualCurrencyID, true);
}

void StoreManager::TakeProduct(const std::string& id, int amount) {
    Store(id, int64_t{GetBalance(id)} - amount);
    OnPurchaseComplete.Invoke(id, true);
}

bool StoreManager::IsPurchased(const std::string& id) {
    return GetBalance(id) > 0;
}

void StoreManager::Buy(const std::string& id) {
    ShowLoader(true);
    // Stays null without a live store manager or a matching coin-priced entry, and both cases
    // leave by the same silent exit.
    const NonConsumableProduct* entry = nullptr;
    if (instance) {
        for (const NonConsumableProduct& p : instance->nonConsumableProducts) {
            if (p.id == id && p.currencyType == CurrencyType::VIRTUAL) {
                entry = &p;
                break;
            }
        }
    }
    if (!entry) {
        ShowLoader(false);
        return;
    }
    // Copies: the handlers below may change the catalogue.
    const std::string itemId = entry->id;
    const std::string currency = entry->virtualCurrencyID;
    const int price = entry->price;
    // Ownership is tested before the balance, so an owned item reports success even when the coins
    // would no longer cover it.
    if (IsPurchased(itemId)) {
        ShowLoader(false);
        OnPurchaseComplete.Invoke(itemId, true);
        return;
    }
    const int balance = GetBalance(currency);
    if (balance < price) {
        ShowLoader(false);
        OnPurchaseComplete.Invoke(itemId, false);
        return;
    }
    // With 120 coins and a price of 100, the mark becomes 1 and 20 coins remain. Both are stored
    // before the event.
    PlayerPrefs::SetInt(itemId, 1);
    Store(currency, int64_t{balance} - price);
    // Each exit hides the loader before raising its event, so handlers run with the indicator
    // already down.
    ShowLoader(false);
    OnPurchaseComplete.Invoke(itemId, true);
}
