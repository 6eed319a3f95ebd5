// Direction: the unit direction of its object's recent motion, smoothed over `delay` seconds of
// real time (so it keeps smoothing in slow motion). A `delay` of 0 is logged once and the
// smoothing is skipped.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class Direction : public Component {
public:
    Vector3 direction;
    float delay = 1;
    Vector3 newpos;
    Vector3 oldpos;

protected:
    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};
