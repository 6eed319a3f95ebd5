// XMove: walks its object to and fro along its local x, turning at `maxX` and `minX`.
// A `moveDuration` of 0 is a scene fault: logged once, and the object stands still.
#pragma once

#include "platform/Core/Component.h"

class XMove : public Component {
public:
    float moveDuration = 1;  // seconds of game time per unit of x
    float maxX = 2;
    float minX = 2;  // equal to maxX by default: the object then settles at x 2
    int moveDirection = 1;
    bool randomDirection = true;

protected:
    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};
