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
    // Placeholders until these come from the settings: the real addresses are per-release
    // values, not code.
    static constexpr const char* RATE_URL = "https://example.invalid/store/quorvane";
    static constexpr const char* FB_PAGE = "https://example.invalid/social/quorvane";
    static constexpr const char* MORE = "https://example.invalid/store/developer";
};
