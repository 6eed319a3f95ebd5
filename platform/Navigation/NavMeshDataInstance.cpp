/*
 * Each method asks NavMesh by id, so a removal through one copy shows in all the others.
 */
#include "platform/Navigation/NavMeshDataInstance.h"

#include "platform/Navigation/NavMesh.h"

bool NavMeshDataInstance::valid() const {
    return NavMesh::RegisteredData(*this) != nullptr;
}

std::shared_ptr<NavMeshData> NavMeshDataInstance::data() const {
    return NavMesh::RegisteredData(*this);
}

void NavMeshDataInstance::Remove() {
    NavMesh::RemoveNavMeshData(*this);
}
