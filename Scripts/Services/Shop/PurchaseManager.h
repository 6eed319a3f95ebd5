// PurchaseManager: the rope-skin catalogue and the selected skin; for now the selected-skin read.
#pragma once

#include <string>

#include "platform/Core/Component.h"

// The economy work adds the catalogue, buying and selecting.
class PurchaseManager : public Component {
public:
    // The text stored under `key` (such as "rope"), or `defaultItem` when it is absent or empty.
    // Writes nothing.
    static std::string GetLastSelectedItem(const std::string& key, const std::string& defaultItem);
};
