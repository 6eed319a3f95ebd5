// RopeFixedUpdater: the one fixed-step system that walks the live updaters in creation order.
#include "platform/Rope/RopeFixedUpdater.h"

#include <algorithm>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/Hierarchy.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Rope/RopeSolver.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

// Enabled updaters, sorted by instance id (creation order), so the stepping order does not
// depend on when they were last enabled.
std::vector<RopeFixedUpdater*>& Live() {
    static std::vector<RopeFixedUpdater*> live;
    return live;
}

void StepAll() {
    const std::vector<RopeFixedUpdater*> snapshot = Live();
    std::vector<const RopeSolver*> stepped;
    for (RopeFixedUpdater* updater : snapshot) {
        if (std::find(Live().begin(), Live().end(), updater) == Live().end()) continue;
        if (!updater->isActiveAndEnabled()) continue;
        for (RopeSolver* solver : updater->TargetSolvers()) {
            if (std::find(stepped.begin(), stepped.end(), solver) != stepped.end()) continue;
            stepped.push_back(solver);
            solver->Step(Time::fixedDeltaTime, updater->substeps);
        }
    }
}

struct Hooks {
    Hooks() {
        platform::RegisterFrameSystem(FramePhase::FixedStep, StepAll);
        platform::RegisterRunReset([] { Live().clear(); });
    }
};
const Hooks hooks;

const RegisterComponent<RopeFixedUpdater> registration("RopeFixedUpdater", 0, [](auto& t) {
    t.Field("substeps", &RopeFixedUpdater::substeps);
    t.Field("solvers", &RopeFixedUpdater::solvers);
});

}  // namespace

std::vector<RopeSolver*> RopeFixedUpdater::TargetSolvers() const {
    if (solvers.empty() && foundAt_ != Hierarchy::version()) {
        // Inactive ones are kept and filtered below, so switching objects on and off needs no
        // new search; an active solver is one under an all-active chain, the same set as an
        // active-only search finds, in the same order.
        found_.clear();
        for (RopeSolver* s : GetComponentsInChildren<RopeSolver>(true)) found_.emplace_back(s);
        foundAt_ = Hierarchy::version();
    }
    std::vector<RopeSolver*> out;
    for (const Ref<RopeSolver>& ref : solvers.empty() ? found_ : solvers) {
        RopeSolver* s = ref.TryGet();
        if (s && s->isActiveAndEnabled()) out.push_back(s);
    }
    return out;
}

void RopeFixedUpdater::OnEnable() {
    auto& live = Live();
    const auto at = std::lower_bound(live.begin(), live.end(), this, [](auto* a, auto* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == live.end() || *at != this) live.insert(at, this);
}

void RopeFixedUpdater::OnDisable() {
    std::erase(Live(), this);
}
