#include "Services/Incentive/IncentiveService.h"

#include "Services/Incentive/Timestamp.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<IncentiveService> registration("IncentiveService", 0);
}  // namespace

void IncentiveService::SaveCurrentTime(const std::string& key) {
    PlayerPrefs::SetString(key, Timestamp::Now());
}

void IncentiveService::SetFlagToFirstTimeOffer() {
    PlayerPrefs::SetInt(FIRST_TIME_OFFER, 1);
}
