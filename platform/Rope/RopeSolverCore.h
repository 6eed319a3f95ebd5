// Rope solver core: position-based dynamics for many ropes, with no dependency on the object model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math/Vector3.h"

// How an attachment holds its particle group.
// Static: the particles become kinematic and sit exactly on the target every substep.
// Dynamic: the particles stay simulated and are pulled towards the target by a stiff, compliant
// zero-length constraint (RopeWorldSettings::dynamicAttachmentCompliance). The target never feels
// the rope: targets are moved only by the caller (our pins are kinematic), so Dynamic behaves like
// a soft Static attachment that lets the rope lag a little behind a fast target.
enum class AttachmentType { Static, Dynamic };

// A run of particles along one rope, by particle index (0 = first particle of the rope).
struct ParticleRange {
    int first = 0;
    int count = 1;
};

// Definition of a rope. Copied by AddRope, never kept.
struct RopeDesc {
    std::vector<Vector3> path;  // authored polyline, world space (m); >= 2 points, length > 0
    float spacing = 0.1f;       // wanted distance between particles along the path (m), > 0
    int particleCount = 0;  // when >= 2 it replaces spacing; the particles share the path evenly
    float radius = 0.1f;    // particle radius (m), >= 0; the ground keeps centres this high
    float mass = 0.1f;      // mass of each particle (kg), > 0
    float stretchCompliance = 0.0f;  // inverse stiffness of each segment (m/N), >= 0; 0 = as stiff
                                     // as the substep allows (it still stretches between pins)
    std::vector<ParticleRange> groups;  // empty = the default groups: 0 = first, 1 = last particle
};

// World-wide settings, fixed at construction.
struct RopeWorldSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    float groundHeight = 0.0f;     // y of the ground plane (m); particles rest at radius above
    float damping = 1.0f;          // velocity damping rate (1/s), >= 0
    float staticFriction = 1.0f;   // ground friction, relative to the ground push (>= 0)
    float kineticFriction = 0.5f;  // ground friction while sliding (>= 0)
    float dynamicAttachmentCompliance = 1e-6f;  // m/N, for AttachmentType::Dynamic
};

// Holds particles (by solver index), ropes, groups and attachments, and steps them.
//
// Determinism: a given sequence of calls gives bit-identical positions; there are no threads and
// no hashed containers, and ids and solver indices are handed out in call order.
//
// Ids: rope and attachment ids are >= 0 and never reused, so a stale id stays invalid. Calls with
// an invalid id return false / -1 / 0 and record a message in LastError(); they never crash.
//
// Layout: ropes sit side by side in batches of kLanes ropes; particle i of the rope in lane l of a
// batch has solver index base + i * kLanes + l. Solver indices of a rope are distinct, ascending
// along the rope, and stay valid until the rope is removed; a removed rope's lane is reused by a
// later AddRope.
//
// Length cursor: particles are switched off from the last particle backwards. The first
// ActiveParticleCount() particles are simulated; the others freeze where they are, take no part in
// constraints and ignore their attachments until they are switched back on.
class RopeSolverCore {
public:
    static constexpr int kInvalid = -1;
    static constexpr int kLanes = 8;                   // ropes solved side by side
    static constexpr int kMaxParticlesPerRope = 8192;  // AddRope rejects longer ropes

    explicit RopeSolverCore(const RopeWorldSettings& settings = {});

    const RopeWorldSettings& Settings() const { return settings_; }

    // Removes every rope and attachment; solver indices start again from 0. Ids handed out earlier
    // stay invalid.
    void Clear();

    // Resamples desc.path into evenly spaced particles (the path's points are not kept as
    // particles). Returns the rope id, or kInvalid for a path with fewer than two points, a zero or
    // non-finite length, a bad spacing/mass/radius/compliance, more than kMaxParticlesPerRope
    // particles, or a group outside the rope.
    int AddRope(const RopeDesc& desc);
    // Removes the rope and its attachments and frees its particles. False for an unknown id.
    bool RemoveRope(int rope);
    bool IsRope(int rope) const;
    int RopeCount() const;

    int ParticleCount(int rope) const;        // total particles; 0 for an unknown id
    int ActiveParticleCount(int rope) const;  // first N particles that are simulated; >= 1
    float RestLength(int rope) const;         // sum of active rest segment lengths (m)
    float CurrentLength(int rope) const;      // sum of actual active segment lengths (m), O(n)
    float FullLength(int rope) const;         // rest length with every particle active (m)
    float ParticleRadius(int rope) const;
    // Solver index of particle i (0 <= i < ParticleCount), or kInvalid.
    int SolverIndex(int rope, int particle) const;
    // The solver indices of all particles, first to last (distinct). Empty for an unknown id.
    std::vector<int> SolverIndices(int rope) const;
    // The authored path as given to AddRope. Transient: valid until the rope is removed.
    const std::vector<Vector3>& Path(int rope) const;

    int GroupCount(int rope) const;
    // The group's range; {0, 0} for an unknown rope or group.
    ParticleRange Group(int rope, int group) const;
    // Appends a group; returns its index, or kInvalid when the range is empty or outside the rope.
    int AddGroup(int rope, ParticleRange range);

    // Cursor: sets the rest length (m). Lengths are clamped to [0, FullLength]. Shrinking switches
    // off particles from the last one backwards; the last active segment takes the remainder. A
    // length <= 0 leaves exactly one active particle (the first) and a rest length of 0. Growing
    // switches particles back on, placed along the rope's authored direction from the previous
    // active particle, at rest. False (and no change) for an unknown id or a non-finite length.
    bool SetRopeLength(int rope, float length);

    // Attaches the rope's particle group to a target position (world, m) that the caller updates
    // with SetAttachmentTarget. A Static attachment puts its particles on the target at once.
    // Returns the attachment id, or kInvalid for an unknown rope, an invalid group or a non-finite
    // target. When several static attachments hold one particle, the newest one places it.
    int AddAttachment(int rope, int group, AttachmentType type, Vector3 target);
    // The new target is reached at the end of the next Step; substeps move there in even steps.
    bool SetAttachmentTarget(int attachment, Vector3 target);
    // Frees the particles (they keep the velocity of the target's last substep).
    bool RemoveAttachment(int attachment);
    bool IsAttachment(int attachment) const;

    // Number of solver indices in use, free lanes included; valid indices are [0, SolverSize()).
    int SolverSize() const { return static_cast<int>(px_.size()); }
    // World position (m) of a particle by solver index; (0, 0, 0) for an invalid index.
    Vector3 Position(int solverIndex) const;
    // Moves a particle and clears its velocity. False for an invalid index or a non-finite point.
    bool SetPosition(int solverIndex, Vector3 position);

    // Substeps of one Step, at most: more buys nothing visible and a count from data could
    // otherwise hang the frame.
    static constexpr int kMaxSubsteps = 64;

    // One fixed step of dt seconds split into substeps; each substep integrates, places static
    // attachments, solves the segments once (alternating direction), pulls dynamic attachments and
    // resolves the ground with friction. Returns false and changes nothing when dt is not a
    // positive finite number or substeps is outside [1, kMaxSubsteps]. Cost: O(particles ×
    // substeps).
    bool Step(float dt, int substeps = 3);

    // 64-bit FNV-1a hash of the bit patterns of all positions, by solver index.
    std::uint64_t PositionHash() const;

    // Why the last rejected call failed; empty when none has failed yet.
    const std::string& LastError() const { return lastError_; }

private:
    struct Rope {
        bool alive = false;
        int batch = 0, lane = 0;
        int total = 0, active = 0;
        float segmentRest = 0.0f;  // rest length of a full segment (m)
        float restLength = 0.0f;
        float radius = 0.0f;
        std::vector<ParticleRange> groups;
        std::vector<Vector3> path;
        std::vector<float> dirX, dirY, dirZ;  // authored unit direction into each particle
    };
    struct Attachment {
        bool alive = false;
        AttachmentType type = AttachmentType::Static;
        int rope = 0;
        ParticleRange range;
        float fromX = 0, fromY = 0, fromZ = 0;  // target at the start of the step
        float toX = 0, toY = 0, toZ = 0;        // target at the end of the step
    };
    struct Batch {
        int base = 0;            // solver index of row 0, lane 0
        int rows = 0;            // particle capacity of each lane
        int usedRows = 0;        // most active particles of any lane
        int ropeOfLane[kLanes];  // rope id, or kInvalid for a free lane
    };

    Rope* FindRope(int rope);
    const Rope* FindRope(int rope) const;
    bool Fail(const std::string& message) const;
    int AllocateLane(int particles, int& laneOut);
    void ResetSlot(int index);
    void RefreshInverseMass(int index);
    void RefreshBatchRows(int batch);
    void ApplySegments(Rope& rope);
    void SolveBatchPair(const Batch& first, const Batch* second, float invH2, bool forward);

    RopeWorldSettings settings_;

    // Particles, structure of arrays by solver index.
    std::vector<float> px_, py_, pz_;  // position
    std::vector<float> qx_, qy_, qz_;  // position at the start of the substep
    std::vector<float> w_;             // inverse mass the solver uses (0 = kinematic or off)
    std::vector<float> baseW_;         // inverse mass of the particle when free
    std::vector<float> radius_;
    std::vector<float> segRest_;        // rest length of the segment to the next particle
    std::vector<float> segOn_;          // 1 when that segment is solved, else 0
    std::vector<float> segCompliance_;  // m/N
    std::vector<std::uint8_t> active_;
    std::vector<std::uint16_t> pinCount_;  // static attachments holding the particle

    std::vector<Batch> batches_;
    std::vector<Rope> ropes_;              // by id; removed ropes stay as dead entries
    std::vector<Attachment> attachments_;  // by id; removed ones stay as dead entries
    int liveRopes_ = 0;
    std::uint64_t substeps_ = 0;  // substeps run so far; its parity picks the sweep direction
    mutable std::string lastError_;
};
