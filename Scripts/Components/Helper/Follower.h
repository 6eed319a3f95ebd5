// Follower: keeps its object at `target`'s position plus `offset`, every frame.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class Follower : public Component {
public:
    Ref<Transform> target;
    Vector3 offset;

protected:
    void Update() override;
};
