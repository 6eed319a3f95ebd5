// ItemInfo: one shop cell of a skin group: its lock overlay while not owned, its selected mark
// while it is the group's choice, and the price the store charges for it.
#pragma once

#include <string>

#include "platform/Core/Component.h"

class Text;

class ItemInfo : public Component {
public:
    // The selection group and its preference key, "rope" for the rope skins.
    std::string key;
    // The lower-case name of the cell's object.
    std::string itemName;
    bool buyable = true;  // read by nothing
    Ref<GameObject> selected;
    Ref<GameObject> locked;
    Ref<Text> price;
    // Whether a tap on the unowned cell may buy it.
    bool canBuy = true;
    // Coins, from the catalogue.
    int itemPrice = 0;
    bool special = false;  // read by nothing

    // The cell's button: PurchaseManager::Select(this, canBuy).
    void Select();
    // itemName from the object's name; itemPrice and the price label from the first coin-priced
    // catalogue entry of that id, the one the store charges.
    void SetRef();
    // The selected mark shows exactly when this cell is its group's stored choice (a group with no
    // choice stores "rope1").
    void CheckSelected();
    void OnSelectItem(ItemInfo* info, bool notEnoughCurrency);
    void Unlock();
    void Locked();
    std::string GetItemName() const;
    int GetItemPrice() const { return itemPrice; }
    // Logs when that cell's item is owned already; nothing else.
    void BuyCharacter(ItemInfo* itemInfo);
    void OnPurchaseAllItem() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
