#include "Services/Shop/PurchaseManager.h"

#include "platform/Core/RunState.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PurchaseManager> registration("PurchaseManager", 100);
const RunStatics resets{PurchaseManager::OnCurrencyBalanceChanged,
                        PurchaseManager::OnNotEnoughCurrencyBalance};
}  // namespace

std::string PurchaseManager::GetLastSelectedItem(const std::string& key,
                                                 const std::string& defaultItem) {
    std::string stored = PlayerPrefs::GetString(key);
    return stored.empty() ? defaultItem : stored;
}
