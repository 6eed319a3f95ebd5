// MeshCombine: when the scene starts, merges the meshes of its object and of all its active
// descendants into one mesh on its own filter, in world coordinates, and deactivates the objects
// that carried them (its own object comes back on). Meant for an object at the origin with no
// rotation and unit scale, since its own transform applies on top of the world coordinates.
#pragma once

#include "platform/Core/Component.h"

class MeshCombine : public Component {
protected:
    // Gives the object the filter and renderer the combined mesh needs, when scene data left
    // them out.
    void Awake() override;
    void Start() override;
};
