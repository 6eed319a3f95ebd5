// RopeSolver: lazily built core, rope registry, the step with attachment sync, contact reports.
#include "platform/Rope/RopeSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/Core/Log.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Rope/ParticleAttachment.h"
#include "platform/Rope/Rope.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<RopeSolver> registration("RopeSolver", 0, [](auto& t) {
    t.Field("gravity", &RopeSolver::gravity);
    t.Field("groundHeight", &RopeSolver::groundHeight);
    t.Field("damping", &RopeSolver::damping);
    t.Field("staticFriction", &RopeSolver::staticFriction);
    t.Field("kineticFriction", &RopeSolver::kineticFriction);
});
}  // namespace

// The search upwards comes first, so a solver on the rope's own object or an ancestor wins over
// one elsewhere in the scene.
RopeSolver* RopeSolver::Find(const Component& from) {
    if (RopeSolver* near = from.GetComponentInParent<RopeSolver>()) return near;
    return FindObjectOfType<RopeSolver>();
}

// The settings are copied into the core once, here. Callers that must not create a core as a side
// effect test hasCore() first.
RopeSolverCore& RopeSolver::core() {
    if (!core_) {
        RopeWorldSettings settings;
        settings.gravity = gravity;
        settings.groundHeight = groundHeight;
        settings.damping = damping;
        settings.staticFriction = staticFriction;
        settings.kineticFriction = kineticFriction;
        core_ = std::make_unique<RopeSolverCore>(settings);
    }
    return *core_;
}

Vector3 RopeSolver::GetParticlePosition(int solverIndex) const {
    return core_ ? core_->Position(solverIndex) : Vector3(0.0f, 0.0f, 0.0f);
}

// Searches the registered ropes one by one and skips those without particles, since their ids mean
// nothing to the core.
Rope* RopeSolver::RopeOfParticle(int solverIndex) const {
    if (!core_) return nullptr;
    for (const Ref<Rope>& r : ropes_) {
        Rope* rope = r.TryGet();
        if (!rope || !rope->isCreated()) continue;
        const int id = rope->ropeId();
        const int n = core_->ParticleCount(id);
        // Indices of a rope ascend, so the range test rules most ropes out at once.
        if (solverIndex < core_->SolverIndex(id, 0) ||
            solverIndex > core_->SolverIndex(id, n - 1)) {
            continue;
        }
        // Ropes are interleaved in the solver arrays, so an index inside this rope's range may
        // still belong to another rope; only an exact match counts.
        for (int i = 0; i < n; ++i) {
            if (core_->SolverIndex(id, i) == solverIndex) return rope;
        }
    }
    return nullptr;
}

std::vector<Rope*> RopeSolver::ropes() const {
    std::vector<Rope*> out;
    for (const Ref<Rope>& r : ropes_) {
        if (Rope* rope = r.TryGet()) out.push_back(rope);
    }
    return out;
}

// Unregistering first keeps a rope from being listed twice; a rope that registers again moves to
// the end of the order.
void RopeSolver::Register(Rope& rope) {
    Unregister(rope);
    ropes_.emplace_back(&rope);
}

void RopeSolver::Unregister(const Rope& rope) {
    // Also drops references whose rope is gone, so the list is tidied whenever a rope comes or
    // goes.
    std::erase_if(ropes_, [&rope](const Ref<Rope>& r) { return !r || r.TryGet() == &rope; });
}

// Attachments are synced before the core steps so that this step already uses their new targets. A
// failed step is logged once per solver, is not counted in steps_ and reports no contacts.
void RopeSolver::Step(float dt, int substeps) {
    RopeSolverCore& solver = core();
    ParticleAttachment::SyncAll(*this);
    if (!solver.Step(dt, std::clamp(substeps, 1, RopeSolverCore::kMaxSubsteps))) {
        if (!stepFailureLogged_) {
            Debug::LogError("RopeSolver '" + name() + "': " + solver.LastError());
            stepFailureLogged_ = true;
        }
        return;
    }
    ++steps_;
    if (!OnCollision.empty()) ReportContacts();
}

// Compares each pair of ropes once (b starts after a), active particles only. Listeners are called
// after the loops have finished, so the search never runs while they change ropes.
void RopeSolver::ReportContacts() {
    RopeContactReport report;
    const std::vector<Rope*> live = ropes();
    for (std::size_t a = 0; a < live.size(); ++a) {
        if (!live[a]->isCreated()) continue;
        const int ropeA = live[a]->ropeId();
        const float ra = core_->ParticleRadius(ropeA);
        for (std::size_t b = a + 1; b < live.size(); ++b) {
            if (!live[b]->isCreated()) continue;
            const int ropeB = live[b]->ropeId();
            const float reach = ra + core_->ParticleRadius(ropeB);
            for (int i = 0; i < core_->ActiveParticleCount(ropeA); ++i) {
                const int si = core_->SolverIndex(ropeA, i);
                const Vector3 p = core_->Position(si);
                for (int j = 0; j < core_->ActiveParticleCount(ropeB); ++j) {
                    const int sj = core_->SolverIndex(ropeB, j);
                    const Vector3 q = core_->Position(sj);
                    const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
                    const float d2 = dx * dx + dy * dy + dz * dz;
                    // Compares squares so that the root is taken only for real contacts. Two radii
                    // of 0.1 give a reach of 0.2, so d2 may be up to 0.04.
                    if (d2 <= reach * reach) report.contacts.push_back({si, sj, std::sqrt(d2)});
                }
            }
        }
    }
    if (!report.contacts.empty()) OnCollision.Invoke(report);
}
