/*
 * Turns taps on shop cells into purchases and selections, and offers lookups for items and their
 * resources. Ownership and coins are held by StoreManager, while each group's choice is a
 * PlayerPrefs string under the group's key. Select joins the two: it buys an unowned item,
 * confirms ownership, stores the choice and then notifies the cells. Completed purchases come back
 * through StoreManager's event, which refreshes the currency display.
 */
#include "Services/Shop/PurchaseManager.h"

#include "Components/Helper/ScrollRectSnap/ScrollRectSnap.h"
#include "Services/Navigation.h"
#include "Services/Shop/ItemInfo.h"
#include "Services/Shop/StoreManager.h"
#include "Services/SoundManager.h"
#include "Services/UI/UIGamePlayCurrency.h"
#include "Views/UIViews/UIPurchase.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<PurchaseManager> registration("PurchaseManager", 100);
const RunStatics resets{PurchaseManager::OnSelectItem, PurchaseManager::OnCurrencyBalanceChanged,
                        PurchaseManager::OnNotEnoughCurrencyBalance};

int Coins() {
    return StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
}

template <class T>
T* LoadResource(const std::string& path) {
    // The cast gives null both for a null load result and for an object of another type, so
    // callers have one case to check.
    return dynamic_cast<T*>(Resources::TryLoad(path, typeid(T), nullptr));
}
}  // namespace

void PurchaseManager::Awake() {
    Instance.Claim(this);
}

void PurchaseManager::OnEnable() {
    StoreManager::OnPurchaseComplete.Add(this, &PurchaseManager::OnPurchaseComplete);
}

void PurchaseManager::OnDisable() {
    StoreManager::OnPurchaseComplete.Remove(this, &PurchaseManager::OnPurchaseComplete);
}

void PurchaseManager::Start() {
    GiveDefaultItem();
}

void PurchaseManager::Select(ItemInfo* itemInfo, bool canBuy) {
    if (!itemInfo) return;
    // An item already owned skips the whole payment block and is simply selected.
    const std::string id = itemInfo->GetItemName();
    if (!StoreManager::IsPurchased(id)) {
        // A second tap during the fade would otherwise pay twice for one reload.
        if (!canBuy || Navigation::IsLoading()) return;
        // Having exactly the price is enough: at a price of 100, 100 coins go on, while 80 raise
        // the event and leave ownership and selection alone.
        if (Coins() < itemInfo->itemPrice) {
            OnNotEnoughCurrencyBalance.Invoke();
            return;
        }
        StoreManager::Buy(id);
        // The cell changes only for a purchase that went through (a catalogue without a coin
        // entry for the id, or one dearer than the cell says, leaves it as it was).
        if (!StoreManager::IsPurchased(id)) return;
        SoundManager::Play(&SoundManager::celebrate);
    }
    Unlock(itemInfo);
    // Must come before the event, because the cells read the stored choice in their handlers; the
    // other way round they would mark the previous item.
    SetLastSelectedItem(itemInfo);
    if (!OnSelectItem.empty()) OnSelectItem.Invoke(itemInfo, false);
}

// An empty string counts as no choice. The default is then written to the preferences as well as
// returned, unlike in GetLastSelectedItem, which leaves them untouched.
std::string PurchaseManager::GetCurrentItemId(const std::string& key,
                                              const std::string& defaultItem) {
    const std::string stored = PlayerPrefs::GetString(key);
    Debug::Log("ITEM ID " + stored);
    if (!stored.empty()) return stored;
    PlayerPrefs::SetString(key, defaultItem);
    return defaultItem;
}

std::string PurchaseManager::GetLastSelectedItem(const std::string& key,
                                                 const std::string& defaultItem) {
    std::string stored = PlayerPrefs::GetString(key);
    return stored.empty() ? defaultItem : stored;
}

// Finds the cell whose name equals the stored id and falls back to the first entry. Null entries
// are skipped in the search, but a null first entry can still be returned as the fallback.
ItemInfo* PurchaseManager::GetLastSelectedItem(const std::vector<ItemInfo*>& infos,
                                               const std::string& key) {
    if (infos.empty()) return nullptr;
    const std::string stored = PlayerPrefs::GetString(key);
    for (ItemInfo* info : infos)
        if (info && info->GetItemName() == stored) return info;
    return infos.front();
}

// Stores the choice without checking ownership or raising OnSelectItem; Select does both around
// this call.
void PurchaseManager::SetLastSelectedItem(ItemInfo* info) {
    if (!info) return;
    PlayerPrefs::SetString(info->key, info->GetItemName());
    Debug::Log(info->key + " item name " + info->GetItemName());
}

void PurchaseManager::Unlock(ItemInfo* info) {
    Debug::Log("++++++++++++++++++++++++++++++++++++");
    if (info) info->Unlock();
}

void PurchaseManager::Lock(ItemInfo* info) {
    if (info) info->Locked();
}

// Brings the lock overlays in line with ownership and changes neither purchases nor the selection.
// Null entries and objects without an ItemInfo are passed over.
void PurchaseManager::CheckLockUnlock(const std::vector<GameObject*>& infos) {
    for (GameObject* g : infos) {
        ItemInfo* info = g ? g->GetComponent<ItemInfo>() : nullptr;
        if (!info) continue;
        if (StoreManager::IsPurchased(info->GetItemName()))
            Unlock(info);
        else
            info->Locked();
    }
}

void PurchaseManager::GiveDefaultItem() {
    // The default item is what a group without a choice falls back to, so it has to be owned. The
    // check keeps it from being granted again at each start.
    if (!StoreManager::IsPurchased(DEFAULT_ITEM)) StoreManager::GiveProduct(DEFAULT_ITEM, 1);
}

void PurchaseManager::OnPurchaseComplete(const std::string& /*id*/, bool /*success*/) {
    if (UIPurchase::Instance) UIPurchase::Instance->CheckToShowNotification();
    // The label gets the balance read now, not an amount worked out from the purchase, so id and
    // success are not needed.
    UIGamePlayCurrency::UpdateCurrency(Coins());
    OnCurrencyBalanceChanged.Invoke();
}

// Uses the default for this lookup only and does not store it. Path and id are joined without a
// separator, so path must bring its own: "Items/" and "rope1" give "Items/rope1".
Object* PurchaseManager::GetCurrentItemInfo(const std::string& path, const std::string& key,
                                            const std::string& defaultItem) {
    std::string id = PlayerPrefs::GetString(key);
    Debug::Log("ITEM ID " + id);
    if (id.empty()) {
        id = defaultItem;
        Debug::Log(id);
    }
    return LoadResource<GameObject>(path + id);
}

GameObject* PurchaseManager::GetItemInfo(const std::string& path, const std::string& itemId,
                                         const std::string& /*key*/) {
    return LoadResource<GameObject>(path + itemId);
}

GameObject* PurchaseManager::GetSceneObjectFromResource(const std::string& path,
                                                        const std::string& /*key*/,
                                                        const std::string& itemId) {
    return LoadResource<GameObject>(path + itemId);
}

Texture* PurchaseManager::GetTextureFromResource(const std::string& path,
                                                 const std::string& /*key*/,
                                                 const std::string& itemId) {
    return LoadResource<Texture>(path + itemId);
}

float PurchaseManager::GetItemXPos(const ScrollRectSnap* scrollRectSnap, const std::string& id) {
    if (!scrollRectSnap) return 0;
    for (size_t i = 0; i < scrollRectSnap->items.size(); ++i) {
        const GameObject* item = scrollRectSnap->items[i].TryGet();
        // The offset is negative and grows with the index: item 3 with a padding of 200 gives
        // -600. Null entries still count as positions. The first item and an unknown id both give
        // 0, so the result cannot tell them apart.
        if (item && item->name() == id) return static_cast<float>(i) * -scrollRectSnap->padding.x;
    }
    return 0;
}

bool PurchaseManager::IsCharacterAvailable() {
    if (!StoreManager::instance) return false;
    const int coins = Coins();
    // Stops at the first unowned entry whose price the balance covers; an equal price counts.
    for (const NonConsumableProduct& p : StoreManager::instance->nonConsumableProducts)
        if (p.price <= coins && !StoreManager::IsPurchased(p.id)) return true;
    return false;
}

ItemInfo* PurchaseManager::UnlockRandomCharacter(const std::string& path,
                                                 const std::string& /*key*/) {
    // The list is a member, so ids from the previous call have to be cleared before it is filled
    // again.
    notPurchasedItemList.clear();
    if (StoreManager::instance)
        for (const NonConsumableProduct& p : StoreManager::instance->nonConsumableProducts)
            if (!StoreManager::IsPurchased(p.id)) notPurchasedItemList.push_back(p.id);
    // Has to precede the draw, because an empty list has no valid index.
    if (notPurchasedItemList.empty()) return nullptr;
    const std::string id = notPurchasedItemList[static_cast<size_t>(
        Random::Range(0, static_cast<int>(notPurchasedItemList.size())))];
    StoreManager::Buy(id);
    Debug::Log(id);
    GameObject* cell = LoadResource<GameObject>(path + id);
    // The component belongs to the loaded resource, not to a cell in the scene. Null can mean that
    // nothing was left to buy, but also that the resource or its ItemInfo was not found after Buy
    // had been called.
    return cell ? cell->GetComponent<ItemInfo>() : nullptr;
}
