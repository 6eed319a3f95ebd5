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
    // Scene data may leave out the filter and renderer the combined mesh needs; they are added,
    // and the object goes through the same deactivation as one that carried them, so its other
    // components (a navigation source tag) see the new filter when it comes back on.
    MeshFilter* own = GetComponent<MeshFilter>();
    if (!own) {
        gameObject()->SetActive(false);
        own = gameObject()->AddComponent<MeshFilter>();
    }
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
    own->setMesh(combined);
    gameObject()->SetActive(true);
}
