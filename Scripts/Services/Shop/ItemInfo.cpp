/*
 * Shows the state of one shop cell, using the lower-cased name of its object as the item id for
 * ownership, price and selection. Awake takes that id first because OnEnable compares it with the
 * group's stored choice; Start then fills in the price and sets the lock. A tap goes to
 * PurchaseManager, whose OnSelectItem event makes the enabled cells check their marks again.
 */
#include "Services/Shop/ItemInfo.h"

#include <algorithm>
#include <cctype>

#include "Services/Helper.h"
#include "Services/Shop/PurchaseManager.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Core/Log.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<ItemInfo> registration("ItemInfo", 0, [](auto& t) {
    t.Field("key", &ItemInfo::key);
    t.Field("buyable", &ItemInfo::buyable);
    t.Field("selected", &ItemInfo::selected);
    t.Field("locked", &ItemInfo::locked);
    t.Field("price", &ItemInfo::price);
    t.Field("canBuy", &ItemInfo::canBuy);
    t.Field("special", &ItemInfo::special);
    t.Method("Select", &ItemInfo::Select);
    t.Method("Unlock", &ItemInfo::Unlock);
    t.Method("Locked", &ItemInfo::Locked);
});

}  // namespace

void ItemInfo::Awake() {
    itemName = GetItemName();
}

void ItemInfo::OnEnable() {
    PurchaseManager::OnSelectItem.Add(this, &ItemInfo::OnSelectItem);
    // While disabled the cell hears no selection events, so it catches up with the stored choice
    // here.
    CheckSelected();
}

void ItemInfo::OnDisable() {
    PurchaseManager::OnSelectItem.Remove(this, &ItemInfo::OnSelectItem);
}

void ItemInfo::Start() {
    SetRef();
    if (StoreManager::IsPurchased(GetItemName()))
        Unlock();
    else
        Locked();
}

void ItemInfo::Select() {
    if (PurchaseManager::Instance) PurchaseManager::Instance->Select(this, canBuy);
}

void ItemInfo::SetRef() {
    itemName = GetItemName();
    if (!StoreManager::instance) return;
    for (const NonConsumableProduct& p : StoreManager::instance->nonConsumableProducts) {
        // The id must match the lower-cased name exactly: an object named "Rope3" finds the entry
        // "rope3". Without a match itemPrice and the label keep their earlier values.
        if (p.id != itemName || p.currencyType != CurrencyType::VIRTUAL) continue;
        itemPrice = p.price;
        if (price) price->text = std::to_string(p.price);
        return;
    }
}

void ItemInfo::CheckSelected() {
    // Awake has taken the object's name already; Start takes it again with the price.
    Helper::SetActive(selected, PurchaseManager::GetCurrentItemId(
                                    key, PurchaseManager::DEFAULT_ITEM) == itemName);
}

void ItemInfo::OnSelectItem(ItemInfo* /*info*/, bool /*notEnoughCurrency*/) {
    // The arguments are not needed, since the stored choice decides. That also lets the cell that
    // lost the selection drop its mark, provided the choice is stored before the event is raised.
    CheckSelected();
}

void ItemInfo::Unlock() {
    Helper::SetActive(locked, false);
}

void ItemInfo::Locked() {
    Helper::SetActive(locked, true);
}

std::string ItemInfo::GetItemName() const {
    std::string name = gameObject()->name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void ItemInfo::BuyCharacter(ItemInfo* itemInfo) {
    if (itemInfo && StoreManager::IsPurchased(itemInfo->GetItemName()))
        Debug::Log("_________ Already Purchesed! _________");
}
