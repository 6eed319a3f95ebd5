// The builds of navigation-mesh data: at once on the engine thread, or on a worker thread with
// the result swapped in on the engine thread (a BeforeUpdate frame system, so Update and the
// routines of that frame already see it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Core/AsyncOperation.h"
#include "platform/Math/Bounds.h"
#include "platform/Navigation/NavMeshBuildSettings.h"
#include "platform/Navigation/detail/NavGeometry.h"

class NavMeshData;

namespace platform::detail {
struct NavMeshJobs {
    // Builds and swaps in at once; false (with the reason logged) when the build fails, and the
    // data keeps its mesh. Supersedes every build of this data still running.
    static bool BuildNow(NavMeshData& data, NavGeometry geometry,
                         const NavMeshBuildSettings& settings, const Bounds& box);
    // Starts a build of `geometry` on a worker thread. The data keeps serving its mesh until the
    // frame system finds the build finished and swaps the result in, if the data still exists
    // and no later update of it has started since; then the operation is done (also when the
    // result was dropped or the build failed, the reason logged). When the latest update of the
    // data started from the same geometry, settings and box, nothing is built: the operation is
    // that update's own while it is still building, and otherwise done at once.
    static AsyncOperation Start(const std::shared_ptr<NavMeshData>& data, NavGeometry geometry,
                                const NavMeshBuildSettings& settings, const Bounds& box);
    // Builds run to the end on a worker (not skipped as superseded) since the run began.
    static int workerBuilds();

    // Builds started and not yet handed over.
    static int pending();
    // For tests: while held, workers wait before building, so a build stays in flight over as
    // many frames as a test needs. Engine::Init releases the hold.
    static void Hold(bool hold);
    // Waits for every worker to finish (not swapping anything in); Engine::Init does it too.
    static void JoinAll();
    // The frame system: swaps in and completes the builds that have finished.
    static void HandOver();
};
}  // namespace platform::detail
