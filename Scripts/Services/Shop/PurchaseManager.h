// PurchaseManager: the rope-skin catalogue's selection: which skin of a group is chosen (stored as
// text under the group key, "rope" for the rope skins), buying a skin with coins from its cell,
// the default skin every player owns, and the three static events the shop's labels and cells
// follow.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Core/RunState.h"

class ItemInfo;
class ScrollRectSnap;
class Texture;

class PurchaseManager : public Component {
public:
    static inline const std::string DEFAULT_ITEM = "rope1";
    static inline const std::string ITEM = "item_";  // read by nothing

    // The first live purchase manager.
    static inline StaticInstance<PurchaseManager, InstanceClaim::FirstLiveWins> Instance;
    // (info, notEnoughCurrency): after a cell was selected or bought; the flag is always false.
    static inline Delegate<ItemInfo*, bool> OnSelectItem;
    // After every balance or ownership change of the store.
    static inline Delegate<> OnCurrencyBalanceChanged;
    // When a tapped skin costs more than the balance.
    static inline Delegate<> OnNotEnoughCurrencyBalance;

    // Scratch list of UnlockRandomCharacter.
    std::vector<std::string> notPurchasedItemList;

    // The shop's tap. Owned: selected. Not owned and `canBuy`: bought with coins when the balance
    // covers the cell's price, and selected only when the purchase went through; short of coins:
    // OnNotEnoughCurrencyBalance. A purchase asked for while a scene change runs is ignored.
    void Select(ItemInfo* itemInfo, bool canBuy);
    // The text stored under `key`, logged; when empty, stores and returns `defaultItem`.
    static std::string GetCurrentItemId(const std::string& key, const std::string& defaultItem);
    // The text stored under `key` (such as "rope"), or `defaultItem` when it is absent or empty.
    // Writes nothing.
    static std::string GetLastSelectedItem(const std::string& key, const std::string& defaultItem);
    // The first cell whose id is the one stored under `key`, else the first cell; null when empty.
    static ItemInfo* GetLastSelectedItem(const std::vector<ItemInfo*>& infos,
                                         const std::string& key);
    // Stores the cell's id under its key.
    static void SetLastSelectedItem(ItemInfo* info);
    // Hides (Unlock) or shows (Lock) the cell's lock overlay.
    static void Unlock(ItemInfo* info);
    static void Lock(ItemInfo* info);
    // Unlock for each owned cell among the objects, the lock overlay for the others.
    static void CheckLockUnlock(const std::vector<GameObject*>& infos);
    // A player who does not own "rope1" gets it.
    static void GiveDefaultItem();
    // The store's event: refreshes the shop badge and the in-play coin label, then raises
    // OnCurrencyBalanceChanged.
    void OnPurchaseComplete(const std::string& id, bool success);

    // Resource look-ups at `path` followed by an item id; null when missing or of another kind.
    static Object* GetCurrentItemInfo(const std::string& path, const std::string& key,
                                      const std::string& defaultItem);
    static GameObject* GetItemInfo(const std::string& path, const std::string& itemId,
                                   const std::string& key);
    static GameObject* GetSceneObjectFromResource(const std::string& path, const std::string& key,
                                                  const std::string& itemId);
    static Texture* GetTextureFromResource(const std::string& path, const std::string& key,
                                           const std::string& itemId);
    // The x offset of the snap's item named `id`: its index times -padding.x; 0 when none.
    static float GetItemXPos(const ScrollRectSnap* scrollRectSnap, const std::string& id);
    // Some catalogue entry is affordable and not owned.
    static bool IsCharacterAvailable();
    // Buys a random unowned catalogue entry and returns the cell of the template at `path`
    // followed by its id; null when every entry is owned or there is no template.
    ItemInfo* UnlockRandomCharacter(const std::string& path, const std::string& key);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
