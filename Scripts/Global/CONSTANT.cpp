/*
 * Looks each text up in the service settings at every call and keeps no copy, so nothing is read
 * during static initialisation.
 */
#include "Global/CONSTANT.h"

#include "platform/Services/ServiceSettings.h"

std::string CONSTANT::LEADERBOARD_ID() {
    return ServiceSettings::Text("gameServices.leaderboard");
}

std::string CONSTANT::RATE_URL() {
    return ServiceSettings::Text("links.ratePage");
}

std::string CONSTANT::FB_PAGE() {
    return ServiceSettings::Text("links.socialPage");
}

std::string CONSTANT::MORE() {
    return ServiceSettings::Text("links.morePage");
}
