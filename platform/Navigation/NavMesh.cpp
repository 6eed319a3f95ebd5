/*
 * Keeps the list of registered meshes and answers path and nearest-point queries by walking it.
 * AddNavMeshData hands out an id, and the instance methods come back with that id to look up or
 * remove the entry. The list order matters, since it settles which mesh wins when several give
 * equally good answers.
 */
#include "platform/Navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Core/RunState.h"
#include "platform/Navigation/detail/NavMeshTile.h"

namespace {
struct Registration {
    int id;
    std::shared_ptr<NavMeshData> data;
};

std::vector<Registration> registrations;
// Incremented before use, so the first registration gets id 1 and 0 stays free to mean no
// registration.
int lastId = 0;

const bool resetHook = [] {
    platform::RegisterRunReset([] {
        registrations.clear();
        lastId = 0;
    });
    return true;
}();

std::vector<Registration>::iterator Find(int id) {
    return std::find_if(registrations.begin(), registrations.end(),
                        [id](const Registration& r) { return r.id == id; });
}
}  // namespace

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
    if (!data) return {};
    registrations.push_back({++lastId, std::move(data)});
    return NavMeshDataInstance(lastId);
}

void NavMesh::RemoveNavMeshData(const NavMeshDataInstance& instance) {
    auto it = Find(instance.id());
    // Erasing from the vector keeps the remaining entries in registration order, which the queries
    // rely on.
    if (instance.id() != 0 && it != registrations.end()) registrations.erase(it);
}

std::shared_ptr<NavMeshData> NavMesh::RegisteredData(const NavMeshDataInstance& instance) {
    auto it = Find(instance.id());
    return instance.id() != 0 && it != registrations.end() ? it->data : nullptr;
}

int NavMesh::registrationCount() {
    return static_cast<int>(registrations.size());
}

NavMeshBuildSettings NavMesh::GetSettingsByID(int agentTypeID) {
    NavMeshBuildSettings settings;
    if (agentTypeID != 0) settings.agentTypeID = -1;
    return settings;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                            NavMeshPath& path) {
    // Besides emptying the corners this sets PathInvalid, which the loop below reads as no partial
    // path found yet.
    path.ClearCorners();
    NavMeshPath candidate;
    for (const Registration& r : registrations) {
        const platform::detail::NavMeshTile* tile = r.data->tile();
        if (!tile ||
            !tile->FindPath(sourcePosition, targetPosition, kEndSearch, areaMask, candidate))
            continue;
        if (candidate.status == NavMeshPathStatus::PathComplete) {
            path = std::move(candidate);
            return true;
        }
        // Only the first partial path is kept, and the search goes on: partial, partial, complete
        // returns the third, while partial, partial returns the first.
        if (path.status == NavMeshPathStatus::PathInvalid) path = candidate;
    }
    return path.status != NavMeshPathStatus::PathInvalid;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    hit = NavMeshHit{};
    // The negated comparison also turns away NaN, along with zero and negative distances.
    if (!(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    const float reach = std::min(maxDistance, 1.0e6f);
    const Vector3 extents{reach, reach, reach};
    for (const Registration& r : registrations) {
        const platform::detail::NavMeshTile* tile = r.data->tile();
        NavMeshHit candidate;
        if (!tile || !tile->Nearest(sourcePosition, extents, areaMask, candidate)) continue;
        // The box reaches farther at its corners than maxDistance: with 2, a corner lies about
        // 3.46 away. The strict comparison lets the earlier registration win a tie.
        if (candidate.distance <= maxDistance && (!hit.hit || candidate.distance < hit.distance))
            hit = candidate;
    }
    return hit.hit;
}
