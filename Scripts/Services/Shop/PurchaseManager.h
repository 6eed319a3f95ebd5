// PurchaseManager: the rope-skin catalogue and the selected skin; for now the selected-skin read
// and the two balance events that the balance labels follow.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"

// The economy work adds the catalogue, buying and selecting.
class PurchaseManager : public Component {
public:
    // After every balance or ownership change of the store.
    static inline Delegate<> OnCurrencyBalanceChanged;
    // When a tapped skin costs more than the balance.
    static inline Delegate<> OnNotEnoughCurrencyBalance;

    // The text stored under `key` (such as "rope"), or `defaultItem` when it is absent or empty.
    // Writes nothing.
    static std::string GetLastSelectedItem(const std::string& key, const std::string& defaultItem);
};
