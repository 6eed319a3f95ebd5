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

void MeshCombine::Awake() {
    if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

void MeshCombine::Start() {
    const std::vector<MeshFilter*> meshFilters = GetComponentsInChildren<MeshFilter>();
    Debug::Log("Total mesh found " + std::to_string(meshFilters.size()));

    std::vector<CombineInstance> combine;
    combine.reserve(meshFilters.size());
    for (MeshFilter* filter : meshFilters) {
        CombineInstance entry;
        entry.mesh = filter->sharedMesh();
        entry.transform = filter->transform()->localToWorldMatrix();
        combine.push_back(entry);
        filter->gameObject()->SetActive(false);
    }

    // Combined before it is handed over, so the filter's old mesh (one of the entries) is read
    // while it is certainly still there.
    Mesh* combined = Mesh::Create();
    combined->CombineMeshes(combine, true, true);
    if (auto* own = GetComponent<MeshFilter>()) own->setMesh(combined);
    gameObject()->SetActive(true);
}
