// RopeFixedUpdater: steps rope solvers once per fixed step of the frame loop.
#pragma once

#include <cstdint>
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

    // The solvers this updater would step now. The search below this object is kept until the
    // hierarchy changes (see Hierarchy); activity is checked on every call.
    std::vector<RopeSolver*> TargetSolvers() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Every solver on this object and its descendants, inactive ones too, in depth-first order,
    // as found at hierarchy version foundAt_ (0: not searched yet).
    mutable std::vector<Ref<RopeSolver>> found_;
    mutable std::uint64_t foundAt_ = 0;
};
