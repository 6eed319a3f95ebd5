// RopeFixedUpdater: steps rope solvers once per fixed step of the frame loop.
#pragma once

#include <vector>

#include "platform/Core/Component.h"

class RopeSolver;

// The updaters that are active and enabled run once per fixed step, after every FixedUpdate, in
// creation order; each steps its solvers in list order. A solver named by two updaters is stepped
// once per fixed step (by the first).
class RopeFixedUpdater : public Component {
public:
    // Substeps per fixed step, 1 to RopeSolverCore::kMaxSubsteps (64); a value outside counts as
    // the nearer bound, so a huge count from data cannot hang the frame.
    int substeps = 1;
    // The solvers to step; when empty, the active ones on this object and its descendants.
    std::vector<Ref<RopeSolver>> solvers;

    // The solvers this updater would step now.
    std::vector<RopeSolver*> TargetSolvers() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
