#include "Services/Incentive/GiftPanel.h"

#include "Services/ScoreManager.h"
#include "Services/SoundManager.h"

namespace gift_panel {

void ShowGems(bool shown) {
    if (ScoreManager::Instance && ScoreManager::Instance->rubyParent)
        ScoreManager::Instance->rubyParent->SetActive(shown);
}

void Play(Ref<AudioSource> SoundManager::*role) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound((*SoundManager::Instance).*role);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace gift_panel
