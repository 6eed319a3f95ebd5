// ParticleAttachment: holds a particle group of a rope at a target transform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Core/Component.h"
#include "platform/Rope/RopeSolverCore.h"
#include "platform/Scene/EnumNames.h"
#include "platform/Scene/SerializerFwd.h"

class Rope;
class RopeSolver;

template <>
struct EnumNames<AttachmentType> {
    static constexpr bool defined = true;
    static auto names() {
        return std::array<std::pair<const char*, int>, 2>{
            {{"Static", static_cast<int>(AttachmentType::Static)},
             {"Dynamic", static_cast<int>(AttachmentType::Dynamic)}}};
    }
};

// A rope's particle group by name (when set) or by index; data gives a text or a number.
struct ParticleGroupRef {
    std::string name;
    int index = 0;
    ParticleGroupRef() = default;
    ParticleGroupRef(int i) : index(i) {}
    ParticleGroupRef(const char* n) : name(n) {}
    ParticleGroupRef(std::string n) : name(std::move(n)) {}
};

template <>
struct Serializer<ParticleGroupRef> {
    static void Read(const nlohmann::json& j, ParticleGroupRef& out, ReadContext& ctx);
    static nlohmann::json Write(const ParticleGroupRef& g, WriteContext&);
};

// While enabled, the solver holds the group at the target: Static puts the particles on it,
// Dynamic pulls them there (see AttachmentType). The state is brought up to date before every
// solver step, so fields changed at run time (type, group, target, rope) take effect at the next
// fixed step. An attachment without a target, or whose group the rope lacks, logs one line and
// holds nothing.
class ParticleAttachment : public Component {
public:
    // When empty: the rope on this object, else an ancestor, else a descendant.
    Ref<Rope> rope;
    Ref<Transform> target;
    ParticleGroupRef particleGroup;
    AttachmentType attachmentType = AttachmentType::Static;

    // The rope this attachment holds: `rope` when set, else the one found above or below, kept
    // until the hierarchy changes (see Hierarchy).
    Rope* ResolvedRope() const;
    // True while the solver holds the group for this attachment.
    bool isApplied() const;

    // Brings every enabled attachment whose rope lives in `solver` up to date, in creation order.
    // Called by RopeSolver::Step.
    static void SyncAll(RopeSolver& solver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sync(RopeSolver& solver, Rope* resolved);
    void Release();

    Ref<RopeSolver> appliedSolver_;
    int coreId_ = RopeSolverCore::kInvalid;
    int appliedRope_ = RopeSolverCore::kInvalid;
    int appliedGroup_ = -1;
    AttachmentType appliedType_ = AttachmentType::Static;
    bool warnedTarget_ = false;
    bool warnedGroup_ = false;
    // The rope found when `rope` is empty, at hierarchy version foundAt_ (0: not searched yet).
    mutable Ref<Rope> foundRope_;
    mutable std::uint64_t foundAt_ = 0;
};
