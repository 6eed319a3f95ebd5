// LevelInfoView: the level-info panel; for now the two environment pictures that the
// environment controller fills. The label and progress dots come with the HUD work.
#pragma once

#include "platform/Core/Component.h"

class Image;

class LevelInfoView : public Component {
public:
    Ref<Image> currentLevelImage;
    Ref<Image> nextLevelImage;
};
