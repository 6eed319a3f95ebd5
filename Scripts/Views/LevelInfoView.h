// LevelInfoView: the level label ("LEVEL " and the level's number) with its progress dots, one
// per level of the current group of five, and the two environment pictures that the environment
// controller fills.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

class Image;
class Text;

class LevelInfoView : public Component {
public:
    // Levels per group of dots.
    static constexpr int kGroupSize = 5;

    Ref<Image> currentLevelImage;
    Ref<Image> nextLevelImage;
    std::vector<Ref<Image>> dots;
    Color completedColor{1, 1, 1, 1};
    Color uncompltedColor{1, 1, 1, 0.3f};  // read by nothing: the others keep their scene colour
    Ref<Text> levelText;

protected:
    // The label shows the number of normal levels won plus 1; dots 0 to that count modulo 5 take
    // completedColor.
    void Start() override;
};
