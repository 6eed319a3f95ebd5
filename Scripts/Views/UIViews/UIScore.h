// UIScore: keeps an icon just left of a number that grows to the left.
#pragma once

#include "platform/Core/Component.h"

class Text;

class UIScore : public Component {
public:
    Ref<Transform> icon;
    Ref<Text> text;
    // Width of one character, in the icon's parent units.
    float textSize = 0;
    float xOffset = 0;
    float x = 0;
    // The character count last placed for.
    int length = 0;

protected:
    // On a changed character count n: x = -(n + 1) * textSize and the icon at (x - xOffset, its
    // own y, 0).
    void Update() override;
};
