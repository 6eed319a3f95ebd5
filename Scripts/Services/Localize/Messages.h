// Messages: the fixed texts of the game's dialogs.
#pragma once

#include <string>

struct Messages {
    // The quit question of the Back chain and its buttons.
    static inline const std::string are_you_sure_you_want_to_exit =
        "ARE YOU SURE YOU WANT TO EXIT??";
    static inline const std::string yes = "YES";
    static inline const std::string no = "NO";
    // The network-error dialog and the reward boxes.
    static inline const std::string ok = "OK";
    static inline const std::string there_was_a_problem_connecting_to_network =
        "THERE WAS A PROBLEM CONNECTING TO NETWORK!";
    // The permission question of sharing and its buttons.
    static inline const std::string need_write_permission =
        "TO SHARE SCREENSHOT WE NEED READ AND WRITE PERMISSION!";
    static inline const std::string accept = "ACCEPT";
    static inline const std::string share_anyway = "SHARE ANYWAY";
    // Title and text of a shared screenshot.
    static inline const std::string game_hash_tag = "#QuorvaneGame";
    static inline const std::string share_message =
        "Hey!! Download this awesome game now!! #QuorvaneGame";
    // No dialog shows these.
    static inline const std::string resume_game = "RESUME GAME??";
    static inline const std::string resume = "RESUME";
    static inline const std::string share = "SHARE";
};
