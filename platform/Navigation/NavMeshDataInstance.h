// NavMeshDataInstance: the registration of a NavMeshData with the navigation service, as
// NavMesh::AddNavMeshData returns it. A value: copies name the same registration.
#pragma once

#include <memory>

class NavMeshData;

class NavMeshDataInstance {
public:
    NavMeshDataInstance() = default;  // no registration

    // True while the registration stands (not removed, not cleared by Engine::Init).
    bool valid() const;
    // The registered data, or nullptr once removed.
    std::shared_ptr<NavMeshData> data() const;
    // Ends the registration: queries stop seeing the data. Safe to call again or on an empty one.
    void Remove();

    int id() const { return id_; }
    explicit NavMeshDataInstance(int id) : id_(id) {}

private:
    int id_ = 0;  // 0: none
};
