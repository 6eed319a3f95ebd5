// AnalyticsService: the static facade through which the game reports level starts and finishes
// and app events.
#pragma once

#include <string>

#include "platform/Core/Component.h"

// Keeps no instance: callers use the static operations. Level starts are counted in the
// preference store under "level_count" (missing reads 0).
class AnalyticsService : public Component {
public:
    // Sends a named app event to the social network. No SDK is linked here, so the event is
    // only written to the log.
    static void ReportToSocialNetwork(const std::string& eventName);
    // Adds 1 to "level_count", then logs
    // "analytics_service: LevelStart: levelName: <name> level_random: <True|False> count <n>".
    static void LevelStart(const std::string& levelName, bool levelRandom);
    // Logs the finish line with the current "level_count", unchanged. time: whole seconds.
    static void LevelFinish(bool win, const std::string& levelName, int time, bool levelRandom);
};
