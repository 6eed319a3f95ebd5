// NavMesh: the navigation service: registered navigation-mesh data, build settings by agent id,
// and the queries that walk on the registered meshes. Engine thread only; every registration is
// cleared at Engine::Init.
//
//   auto data = std::make_shared<NavMeshData>();
//   NavMeshDataInstance registration = NavMesh::AddNavMeshData(data);
//   NavMeshBuilder::UpdateNavMeshData(data, NavMesh::GetSettingsByID(0), sources, box);
//   NavMeshPath path;
//   if (NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path)) walk(path.corners);
//   registration.Remove();
#pragma once

#include <memory>

#include "platform/Math/Vector3.h"
#include "platform/Navigation/NavMeshBuildSettings.h"
#include "platform/Navigation/NavMeshData.h"
#include "platform/Navigation/NavMeshDataInstance.h"
#include "platform/Navigation/NavMeshHit.h"
#include "platform/Navigation/NavMeshPath.h"

class NavMesh {
public:
    // Area masks: bit n lets a query use polygons of area n (0 to 15); this one allows all.
    static constexpr int AllAreas = -1;

    // Registers `data` (null: an empty registration that is not valid). The registration holds
    // the data: it keeps serving until removed, even when nobody else holds it. One data may be
    // registered more than once; each registration is removed on its own.
    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
    // Ends the registration; an empty or already removed one is ignored.
    static void RemoveNavMeshData(const NavMeshDataInstance& instance);
    // The data of a standing registration, or nullptr.
    static std::shared_ptr<NavMeshData> RegisteredData(const NavMeshDataInstance& instance);
    static int registrationCount();

    // Build settings of an agent kind. The service knows one, id 0 (the defaults of
    // NavMeshBuildSettings); any other id answers settings with agentTypeID -1, which a build
    // refuses.
    static NavMeshBuildSettings GetSettingsByID(int agentTypeID);

    // The path from `sourcePosition` to `targetPosition` on the registered meshes, through
    // polygons whose area is in `areaMask`. Both ends snap to the nearest polygon within
    // kEndSearch (so a point up to an agent's height above the ground counts as on it). Returns
    // true with corners and status PathComplete, or PathPartial (ending at the reachable point
    // nearest to the target) when the target is cut off; false with no corners and PathInvalid
    // when either end is off every mesh. The meshes are tried in registration order; the first
    // complete path wins, else the first partial one.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                              NavMeshPath& path);
    static constexpr Vector3 kEndSearch{2.0f, 2.0f, 2.0f};

    // The nearest point of the registered meshes to `sourcePosition` within `maxDistance`
    // (searched in a box of that half-size, then checked as a distance), over polygons whose
    // area is in `areaMask`. False, with hit.hit false, when none is that near.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
};
