// NavMeshSourceTag: marks its object's mesh or terrain as ground for the local navigation mesh
// (LocalNavMeshBuilder); enabled tags are listed, disabled ones drop out of the next build.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Navigation/NavMeshBuildSource.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Terrain.h"

class NavMeshSourceTag : public Component {
public:
    // The filters and terrains of the enabled tags, in enabling order. Handles: an entry whose
    // object is gone tests false and is skipped.
    static std::vector<Ref<MeshFilter>> m_Meshes;
    static std::vector<Ref<Terrain>> m_Terrains;

    // Clears `sources` and fills it: each live filter with a mesh (its local-to-world matrix),
    // then each live terrain with data (moved to its position only); area 0.
    static void Collect(std::vector<NavMeshBuildSource>& sources);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
