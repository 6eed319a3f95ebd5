// LevelView: the root of a level scene; hands its ropes, posts and budget to the level controller.
#pragma once

#include <vector>

#include "Controller/RopeController.h"
#include "platform/Core/Component.h"

class RopeView;
class StaticColliderView;

class LevelView : public Component {
public:
    CircleDimension circleDimension = CircleDimension::D4_6;
    // The ropes still tangled; freed ropes leave it, and empty means the level is complete.
    // Filled when the root starts (the scene data leaves it empty).
    std::vector<Ref<RopeView>> ropeViews;
    // The fixed posts; replaced by the active ones under the root when it starts.
    std::vector<Ref<StaticColliderView>> staticColliderViews;
    int moves = 0;
    // Seconds; 0 or less means no countdown.
    int time = 0;

protected:
    void Start() override;
};
