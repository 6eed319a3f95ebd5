/*
 * Lists the shop's skins and switches a badge on when one can be bought. Start prepares the cells
 * and checks once; later changes of balance or ownership show only when CheckToShowNotification is
 * called again.
 */
#include "Views/UIViews/UIPurchase.h"

#include "Services/Shop/ItemInfo.h"
#include "Services/Shop/StoreManager.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<UIPurchase> registration("UIPurchase", 0, [](auto& t) {
    t.Field("notification", &UIPurchase::notification);
    t.Field("snakeNormalItems", &UIPurchase::snakeNormalItems);
    t.Method("CheckToShowNotification", &UIPurchase::CheckToShowNotification);
});
}  // namespace

void UIPurchase::Awake() {
    Instance.Claim(this);
}

void UIPurchase::Start() {
    // SetRef runs on each cell before the check below reads its name and price.
    for (const Ref<ItemInfo>& item : snakeNormalItems)
        if (item) item->SetRef();
    CheckToShowNotification();
}

void UIPurchase::CheckToShowNotification() {
    const int balance = StoreManager::GetBalance(StoreManager::DEFAULT_VIRTUAL_CURENCY);
    if (!notification) return;
    notification->SetActive(false);
    for (const Ref<ItemInfo>& item : snakeNormalItems) {
        if (!item) continue;
        // A price equal to the balance counts as affordable, and one such cell is enough.
        if (!StoreManager::IsPurchased(item->GetItemName()) && item->itemPrice <= balance) {
            notification->SetActive(true);
            return;
        }
    }
}

void UIPurchase::OnUIDisabling(const std::function<void(bool)>& isFinished) {
    if (isFinished) isFinished(true);
}
