#include "Components/Helper/MeshCombine.h"

#include <string>
#include <vector>

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<MeshCombine> registration("MeshCombine");
}

void MeshCombine::Start() {
    const std::vector<MeshFilter*> meshFilters = GetComponentsInChildren<MeshFilter>();
    Debug::Log("Total mesh found " + std::to_string(meshFilters.size()));

    std::vector<CombineInstance> combine;
    combine.reserve(meshFilters.size());
    for (MeshFilter* filter : meshFilters) {
        // A filter without a mesh (the parent's own, before it gets one) adds nothing.
        if (Mesh* mesh = filter->sharedMesh()) {
            CombineInstance entry;
            entry.mesh = mesh;
            entry.transform = filter->transform()->localToWorldMatrix();
            combine.push_back(entry);
        }
        filter->gameObject()->SetActive(false);
    }

    // Combined before it is handed over, so the filter's old mesh (one of the entries) is read
    // while it is certainly still there.
    Mesh* combined = Mesh::Create();
    combined->CombineMeshes(combine, true, true);
    // Scene data may leave out the filter and renderer the combined mesh needs; they are added.
    MeshFilter* own = GetComponent<MeshFilter>();
    if (!own) own = gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
    own->setMesh(combined);
    gameObject()->SetActive(true);
}
