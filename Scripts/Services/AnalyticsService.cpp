#include "Services/AnalyticsService.h"

#include "platform/Core/Log.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<AnalyticsService> registration("AnalyticsService", 0);

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

void AnalyticsService::ReportToSocialNetwork(const std::string& eventName) {
    Debug::Log("social_network: app event " + eventName);
}

void AnalyticsService::LevelStart(const std::string& levelName, bool levelRandom) {
    const int count = SaturatingAdd(PlayerPrefs::GetInt("level_count"), 1);
    PlayerPrefs::SetInt("level_count", count);
    Debug::Log("analytics_service: LevelStart: levelName: " + levelName +
               " level_random: " + TrueFalse(levelRandom) + " count " + std::to_string(count));
}

void AnalyticsService::LevelFinish(bool /*win*/, const std::string& levelName, int /*time*/,
                                   bool levelRandom) {
    const int count = PlayerPrefs::GetInt("level_count");
    Debug::Log("analytics_service: LevelFinish: levelName: " + levelName +
               " level_random: " + TrueFalse(levelRandom) + " count " + std::to_string(count));
}
