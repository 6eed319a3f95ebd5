/*
 * Switches the score keeper's gem counter, doing nothing while the keeper is absent.
 */
#include "Services/Incentive/GiftPanel.h"

#include "Services/ScoreManager.h"

namespace gift_panel {

void ShowGems(bool shown) {
    if (ScoreManager::Instance && ScoreManager::Instance->rubyParent)
        ScoreManager::Instance->rubyParent->SetActive(shown);
}

}  // namespace gift_panel
