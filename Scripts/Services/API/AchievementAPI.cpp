/*
 * Registers AchievementAPI under its namespaced name; UnlockAchievement ignores both arguments and
 * returns without effect.
 */
#include "Services/API/AchievementAPI.h"

#include "platform/Scene/TypeRegistry.h"

namespace Services::API {

namespace {
const RegisterComponent<AchievementAPI> registration("Services.API.AchievementAPI");
}  // namespace

void AchievementAPI::UnlockAchievement(const std::string& /*achievementID*/, float /*progress*/) {}

}  // namespace Services::API
