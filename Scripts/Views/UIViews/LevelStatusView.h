// LevelStatusView: a strip of five level numbers, the group of five that holds the current level,
// the levels up to the current one shown.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"

class LevelStatusView : public Component {
public:
    // The object name of each entry's number label.
    static inline const std::string kLabelName = "Number";

    // A level number from 1.
    int currentLevelIndex = 1;
    std::vector<Ref<GameObject>> levels;

    // Numbers the entries from the first level of the current group; an entry is shown exactly
    // when its number is at most currentLevelIndex.
    void Init();
};
