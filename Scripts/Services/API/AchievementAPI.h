// AchievementAPI: an achievement front end whose one operation does nothing.
#pragma once

#include <string>

#include "platform/Core/Component.h"

namespace Services::API {

class AchievementAPI : public Component {
public:
    // Does nothing; called by nothing.
    static void UnlockAchievement(const std::string& achievementID, float progress);
};

}  // namespace Services::API
