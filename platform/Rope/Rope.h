// Rope: a scene-placed rope whose particles live in a RopeSolver while the component is enabled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"
#include "platform/Rope/RopeSolverCore.h"

class RopeSolver;

// A named run of particles, authored in data. `first` < 0 counts from the end (-1 = the last
// particle); `at` in [0, 1], when set, centres the group at that fraction of the rope instead.
// A group that falls outside the rope is clamped into it (with a warning).
struct RopeGroup {
    std::string name;
    int first = 0;
    int count = 1;     // >= 1
    float at = -1.0f;  // < 0: unused
};

// The authored control points, in the rope object's local space (m).
struct RopePath {
    std::vector<Vector3> points;
};

class Rope : public Component {
public:
    // Data ("path" in scene data): a list of points, or {"points": [...]}.
    RopePath authoredPath;
    float spacing = 0.1f;            // wanted distance between particles along the path (m), > 0
    float particleRadius = 0.1f;     // m; the ground keeps particle centres this high
    float thickness = 0.1f;          // drawn width (m); the solver ignores it
    float mass = 0.1f;               // per particle (kg)
    float stretchCompliance = 0.0f;  // m/N; 0 = as stiff as the substeps allow
    // Empty: the default groups "start" (first particle) and "end" (last particle).
    std::vector<RopeGroup> groups;

    // The authored path and whether it makes a rope (two points or more, some length).
    const RopePath& path() const { return authoredPath; }
    bool hasAuthoredShape() const;

    // True from OnEnable (when a solver was found and the path is valid) to OnDisable.
    bool isCreated() const;
    RopeSolver* solver() const;  // the solver holding the particles, or nullptr
    int ropeId() const;          // id in the solver core, or RopeSolverCore::kInvalid

    // Read-outs; 0 / empty / kInvalid while not created.
    int particleCount() const;
    int activeParticleCount() const;
    int SolverIndex(int particle) const;
    std::vector<int> solverIndices() const;              // first to last particle, distinct
    float restLength() const;                            // m, of the active particles
    float CalculateLength() const;                       // m, current, O(particles)
    Vector3 GetParticlePosition(int solverIndex) const;  // world (m)
    Vector3 ParticlePosition(int particle) const;        // world (m), by particle index

    // Groups as resolved when the rope was created (the defaults when none were authored).
    int groupCount() const { return static_cast<int>(groupNames_.size()); }
    int GroupIndex(std::string_view name) const;  // -1 when there is no such group
    const std::string& GroupName(int group) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RopeSolver;
    void Create();
    void Remove();
    void Forget();  // the solver went away

    Ref<RopeSolver> solver_;
    int id_ = RopeSolverCore::kInvalid;
    std::vector<std::string> groupNames_;
};
