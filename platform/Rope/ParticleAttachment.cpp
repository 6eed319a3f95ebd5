// ParticleAttachment: keeps a solver attachment in step with the component's fields.
#include "platform/Rope/ParticleAttachment.h"

#include <algorithm>
#include <vector>

#include "platform/Core/Hierarchy.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Transform.h"
#include "platform/Rope/Rope.h"
#include "platform/Rope/RopeSolver.h"
#include "platform/Scene/TypeRegistry.h"

// A string is taken as a group name and a whole number as an index. The upper bound is checked on
// the wide type, so the later conversion to int cannot overflow. On failure out keeps its old
// value.
void Serializer<ParticleGroupRef>::Read(const nlohmann::json& j, ParticleGroupRef& out,
                                        ReadContext& ctx) {
    if (j.is_string()) {
        out = ParticleGroupRef(j.get<std::string>());
    } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
               j.get<long long>() <= 1'000'000) {
        out = ParticleGroupRef(j.get<int>());
    } else {
        ctx.Fail(std::string("expected a group name or an index >= 0, got ") +
                 platform::detail::JsonTypeName(j));
    }
}

// A name wins over an index, the same choice Sync makes, and both forms can be read back by Read.
nlohmann::json Serializer<ParticleGroupRef>::Write(const ParticleGroupRef& g, WriteContext&) {
    if (!g.name.empty()) return g.name;
    return g.index;
}

namespace {

// Enabled attachments, sorted by instance id (creation order).
std::vector<ParticleAttachment*>& Live() {
    // Being local to the function, the list is built on first use, whatever order static objects
    // are set up in.
    static std::vector<ParticleAttachment*> live;
    return live;
}

struct Hooks {
    Hooks() {
        // The static list would otherwise carry its pointers over a run reset.
        platform::RegisterRunReset([] { Live().clear(); });
    }
};
const Hooks hooks;

const RegisterComponent<ParticleAttachment> registration("ParticleAttachment", 0, [](auto& t) {
    t.Field("rope", &ParticleAttachment::rope);
    t.Field("target", &ParticleAttachment::target);
    t.Field("particleGroup", &ParticleAttachment::particleGroup);
    t.Field("attachmentType", &ParticleAttachment::attachmentType);
});

}  // namespace

Rope* ParticleAttachment::ResolvedRope() const {
    // A rope that was set explicitly is final: if it is gone the result is null, and no search
    // replaces it.
    if (rope.WasSet()) return rope.TryGet();
    // Both searches ignore activity, so the answer changes only with the structure.
    if (foundAt_ != Hierarchy::version()) {
        // Parents are tried before children. A search that finds nothing is remembered too, until
        // the hierarchy version changes.
        Rope* r = GetComponentInParent<Rope>();
        foundRope_ = r ? r : GetComponentInChildren<Rope>(true);
        foundAt_ = Hierarchy::version();
    }
    return foundRope_.TryGet();
}

// Asks the core whether it still knows the id, since having stored one does not prove that the
// attachment still exists.
bool ParticleAttachment::isApplied() const {
    return appliedSolver_ && appliedSolver_->hasCore() &&
           appliedSolver_->core().IsAttachment(coreId_);
}

void ParticleAttachment::OnEnable() {
    warnedTarget_ = warnedGroup_ = false;
    auto& live = Live();
    // The binary search keeps the list in id order and finds an existing entry, so enabling twice
    // does not add a duplicate.
    const auto at = std::lower_bound(live.begin(), live.end(), this, [](auto* a, auto* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == live.end() || *at != this) live.insert(at, this);
}

void ParticleAttachment::OnDisable() {
    std::erase(Live(), this);
    Release();
}

// May be called when nothing is held: the core is touched only if it still has the attachment, and
// the fields are reset either way.
void ParticleAttachment::Release() {
    if (isApplied()) appliedSolver_->core().RemoveAttachment(coreId_);
    appliedSolver_.Reset();
    coreId_ = appliedRope_ = RopeSolverCore::kInvalid;
    appliedGroup_ = -1;
}

void ParticleAttachment::SyncAll(RopeSolver& solver) {
    // Iterates over a copy, so a change to the live list during the loop cannot invalidate the
    // iteration.
    const std::vector<ParticleAttachment*> snapshot = Live();
    for (ParticleAttachment* a : snapshot) {
        Rope* resolved = a->ResolvedRope();
        const bool here = resolved && resolved->solver() == &solver;
        // One that left this solver (its rope changed or went away) lets go here.
        if (!here && a->appliedSolver_.TryGet() == &solver) a->Release();
        // An attachment without a target gets through even if its rope is not in this solver, so
        // that its warning is logged once; Sync then receives a null rope.
        if (here || (!a->target && !a->warnedTarget_)) a->Sync(solver, here ? resolved : nullptr);
    }
}

// Checks the target, the rope, the target's activity and the group in that order, and only then
// touches the core. The warning flags are cleared once their condition holds again, so a later
// loss is reported anew.
void ParticleAttachment::Sync(RopeSolver& solver, Rope* resolved) {
    const Transform* holder = target.TryGet();
    if (!holder) {
        Release();
        if (!warnedTarget_) {
            Debug::LogWarning("ParticleAttachment '" + name() + "': no target; it holds nothing");
            warnedTarget_ = true;
        }
        return;
    }
    warnedTarget_ = false;
    if (!resolved) return;
    // A target whose object is switched off (a lock that opened) lets its particles go.
    if (!holder->gameObject()->activeInHierarchy()) {
        Release();
        return;
    }

    const int group =
        particleGroup.name.empty() ? particleGroup.index : resolved->GroupIndex(particleGroup.name);
    if (group < 0 || group >= resolved->groupCount()) {
        Release();
        if (!warnedGroup_) {
            const std::string which = particleGroup.name.empty()
                                          ? std::to_string(particleGroup.index)
                                          : "'" + particleGroup.name + "'";
            Debug::LogWarning("ParticleAttachment '" + name() + "': rope '" + resolved->name() +
                              "' has no particle group " + which + "; it holds nothing");
            warnedGroup_ = true;
        }
        return;
    }
    warnedGroup_ = false;

    RopeSolverCore& core = solver.core();
    const Vector3 point = holder->position();
    // A different solver, rope, group or type needs a new attachment, so the old one is removed
    // first. When only the target has moved, the existing one gets the new point.
    if (isApplied() && (appliedSolver_.TryGet() != &solver || appliedRope_ != resolved->ropeId() ||
                        appliedGroup_ != group || appliedType_ != attachmentType)) {
        Release();
    }
    if (isApplied()) {
        core.SetAttachmentTarget(coreId_, point);
        return;
    }
    coreId_ = core.AddAttachment(resolved->ropeId(), group, attachmentType, point);
    // The applied fields are filled in only after success, so a failed attempt is not recorded as
    // held.
    if (coreId_ == RopeSolverCore::kInvalid) {
        Debug::LogWarning("ParticleAttachment '" + name() + "': " + core.LastError());
        return;
    }
    appliedSolver_ = &solver;
    appliedRope_ = resolved->ropeId();
    appliedGroup_ = group;
    appliedType_ = attachmentType;
}
