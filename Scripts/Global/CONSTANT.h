// CONSTANT: fixed texts shared by the score keeper, game services and the Like button.
#pragma once

#include <string>

class CONSTANT {
public:
    CONSTANT() = delete;

    static constexpr const char* BEST_SCORE_KEY = "best_score_key";
    static constexpr const char* LAST_SCORE_KEY = "last_score_key";
    // The game-services leaderboard the best score goes to: the setting
    // "gameServices.leaderboard" of the service settings.
    static std::string LEADERBOARD_ID();
    // The game's store page, the maker's social-network page (the Like button) and the maker's
    // store page: the settings "links.ratePage", "links.socialPage" and "links.morePage".
    static std::string RATE_URL();
    static std::string FB_PAGE();
    static std::string MORE();
};
