// MeshCombine: when the scene starts, merges the meshes of its object and of all its active
// descendants into one mesh on its own filter, in world coordinates, and deactivates the objects
// that carried them (its own object comes back on). Meant for an object at the origin with no
// rotation and unit scale, since its own transform applies on top of the world coordinates. A
// filter and a renderer are added to its object when scene data left them out.
#pragma once

#include "platform/Core/Component.h"

class MeshCombine : public Component {
protected:
    void Start() override;
};
