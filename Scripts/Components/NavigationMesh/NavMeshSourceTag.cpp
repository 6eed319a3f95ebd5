/*
 * Keeps static lists of mesh filters and terrains, which tags join when enabled and leave when
 * disabled, and turns them into build sources on request. Collect leaves the lists as they are and
 * skips entries it cannot use; handles to destroyed objects are removed whenever a tag is
 * disabled.
 */
#include "Components/NavigationMesh/NavMeshSourceTag.h"

#include <algorithm>

#include "platform/Core/RunState.h"
#include "platform/Core/Transform.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Scene/TypeRegistry.h"

std::vector<Ref<MeshFilter>> NavMeshSourceTag::m_Meshes;
std::vector<Ref<Terrain>> NavMeshSourceTag::m_Terrains;

namespace {
const RunStatics resets{NavMeshSourceTag::m_Meshes, NavMeshSourceTag::m_Terrains};
const RegisterComponent<NavMeshSourceTag> registration("NavMeshSourceTag", -200);

// Drops `target` and every entry whose object is gone.
template <class T>
void Drop(std::vector<Ref<T>>& list, const T* target) {
    // With a null target only the dead entries go, since a live one never equals null.
    std::erase_if(list, [target](const Ref<T>& r) { return !r || r.TryGet() == target; });
}
}  // namespace

void NavMeshSourceTag::OnEnable() {
    // An object with both components enters both lists; one with neither adds nothing.
    if (auto* filter = GetComponent<MeshFilter>()) m_Meshes.emplace_back(filter);
    if (auto* terrain = GetComponent<Terrain>()) m_Terrains.emplace_back(terrain);
}

void NavMeshSourceTag::OnDisable() {
    // Dropped by object, so a filter destroyed before this tag leaves nothing behind either.
    Drop<MeshFilter>(m_Meshes, GetComponent<MeshFilter>());
    Drop<Terrain>(m_Terrains, GetComponent<Terrain>());
}

void NavMeshSourceTag::Collect(std::vector<NavMeshBuildSource>& sources) {
    // Clearing keeps the vector's capacity, so a caller that reuses it avoids allocating anew for
    // each build.
    sources.clear();
    for (const Ref<MeshFilter>& ref : m_Meshes) {
        MeshFilter* filter = ref.TryGet();
        Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        // A filter without a mesh stays listed and is taken up by a later build once it has one.
        if (!mesh) continue;
        NavMeshBuildSource source;
        source.shape = NavMeshBuildSourceShape::Mesh;
        source.sourceObject = mesh;
        // The full matrix carries rotation and scale into the build as well as position.
        source.transform = filter->transform()->localToWorldMatrix();
        source.area = 0;
        sources.push_back(source);
    }
    for (const Ref<Terrain>& ref : m_Terrains) {
        Terrain* terrain = ref.TryGet();
        TerrainData* data = terrain ? terrain->terrainData() : nullptr;
        if (!data) continue;
        NavMeshBuildSource source;
        source.shape = NavMeshBuildSourceShape::Terrain;
        source.sourceObject = data;
        source.transform = Matrix4x4::Translate(terrain->transform()->position());
        source.area = 0;
        sources.push_back(source);
    }
}
