/*
 * Checks an update request, gathers the source geometry inside the box, and passes it to
 * NavMeshJobs to build at once or on a worker. Both entry points share the same checks and
 * gathering.
 */
#include "platform/Navigation/NavMeshBuilder.h"

#include <string>

#include "platform/Core/Log.h"
#include "platform/Navigation/detail/NavMeshJobs.h"
#include "platform/Navigation/detail/NavSourceGeometry.h"

namespace {
// Runs before any geometry is gathered or job started, so a refused call does not supersede a
// build of the same data already under way.
bool Refused(const std::shared_ptr<NavMeshData>& data, const NavMeshBuildSettings& settings) {
    if (!data) {
        Debug::LogError("NavMeshBuilder: no navigation-mesh data to update");
        return true;
    }
    if (settings.agentTypeID < 0) {
        Debug::LogError("NavMeshBuilder: build settings of an unknown agent type");
        return true;
    }
    return false;
}
}  // namespace

bool NavMeshBuilder::UpdateNavMeshData(const std::shared_ptr<NavMeshData>& data,
                                       const NavMeshBuildSettings& buildSettings,
                                       const std::vector<NavMeshBuildSource>& sources,
                                       const Bounds& localBounds) {
    if (Refused(data, buildSettings)) return false;
    return platform::detail::NavMeshJobs::BuildNow(
        *data, platform::detail::CollectGeometry(sources, localBounds), buildSettings, localBounds);
}

AsyncOperation NavMeshBuilder::UpdateNavMeshDataAsync(
    const std::shared_ptr<NavMeshData>& data, const NavMeshBuildSettings& buildSettings,
    const std::vector<NavMeshBuildSource>& sources, const Bounds& localBounds) {
    if (Refused(data, buildSettings)) return AsyncOperation{};
    // CollectGeometry finishes on the calling thread before Start is entered, so the worker
    // receives only the gathered triangles.
    return platform::detail::NavMeshJobs::Start(
        data, platform::detail::CollectGeometry(sources, localBounds), buildSettings, localBounds);
}
