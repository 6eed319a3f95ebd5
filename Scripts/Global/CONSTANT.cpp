#include "Global/CONSTANT.h"

#include "platform/Services/ServiceSettings.h"

std::string CONSTANT::LEADERBOARD_ID() {
    return ServiceSettings::Text("gameServices.leaderboard");
}
