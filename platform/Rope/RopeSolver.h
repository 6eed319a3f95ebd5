// RopeSolver: the scene component that owns a rope solver core; ropes under it register with it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Math/Vector3.h"
#include "platform/Rope/RopeSolverCore.h"

class Rope;

// Two particles of different ropes closer than the sum of their radii after a step.
struct RopeContact {
    int particleA = -1;     // solver index, on the rope registered first
    int particleB = -1;     // solver index, on the other rope
    float distance = 0.0f;  // between the centres (m)
};

// Every contact found after one step. Transient: valid during the OnCollision call only.
struct RopeContactReport {
    std::vector<RopeContact> contacts;
};

// One per level root (or per scene). The solver works in world space; its settings below are read
// when the core is first needed (the first rope that registers, or the first step), so data sets
// them and later changes have no effect.
class RopeSolver : public Component {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    float groundHeight = 0.0f;            // y of the ground plane (m)
    float damping = 1.0f;                 // velocity damping rate (1/s), >= 0
    float staticFriction = 1.0f;          // ground friction (>= 0)
    float kineticFriction = 0.5f;         // ground friction while sliding (>= 0)

    // Raised after a step that found contacts between ropes, only while someone listens (the
    // search compares every pair of particles of different ropes).
    Delegate<const RopeContactReport&> OnCollision;

    // The solver a rope under `from` uses: the nearest one on its object or an ancestor, else the
    // first live one of the loaded scenes, else nullptr.
    static RopeSolver* Find(const Component& from);

    // Created on first use from the settings above; lives as long as this component.
    RopeSolverCore& core();
    bool hasCore() const { return core_ != nullptr; }

    // World position (m) of a particle; (0, 0, 0) for an invalid index.
    Vector3 GetParticlePosition(int solverIndex) const;
    // The rope owning a solver index, or nullptr.
    Rope* RopeOfParticle(int solverIndex) const;
    // Live registered ropes, in registration order.
    std::vector<Rope*> ropes() const;

    // One fixed step of dt seconds: attachments take their targets' current positions, then the
    // core steps, then contacts are reported. Normally called by a RopeFixedUpdater. substeps is
    // clamped to [1, RopeSolverCore::kMaxSubsteps].
    void Step(float dt, int substeps);
    // Steps taken so far.
    int stepCount() const { return steps_; }

    // Called by Rope when it creates / removes its particles.
    void Register(Rope& rope);
    void Unregister(const Rope& rope);

private:
    void ReportContacts();

    std::unique_ptr<RopeSolverCore> core_;
    std::vector<Ref<Rope>> ropes_;
    int steps_ = 0;
    bool stepFailureLogged_ = false;
};
