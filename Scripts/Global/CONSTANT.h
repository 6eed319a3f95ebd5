// CONSTANT: fixed texts shared by the score keeper, game services and the Like button.
#pragma once

class CONSTANT {
public:
    CONSTANT() = delete;

    static constexpr const char* BEST_SCORE_KEY = "best_score_key";
    static constexpr const char* LAST_SCORE_KEY = "last_score_key";
    // Placeholders until these come from the settings: the real identifiers and addresses are
    // per-release values, not code.
    static constexpr const char* LEADERBOARD_ID = "leaderboard_id_placeholder";
    static constexpr const char* RATE_URL = "https://example.invalid/store/quorvane";
    static constexpr const char* FB_PAGE = "https://example.invalid/social/quorvane";
    static constexpr const char* MORE = "https://example.invalid/store/developer";
};
