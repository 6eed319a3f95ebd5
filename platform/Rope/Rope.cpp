// Rope: turns the authored path into solver particles on enable and frees them on disable.
#include "platform/Rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Rope/RopeSolver.h"
#include "platform/Scene/TypeRegistry.h"

// Accepts either a bare list of points or an object holding that list under "points". Write emits
// the bare list, so a path read from the object form changes shape when it is saved again.
template <>
struct Serializer<RopePath> {
    static void Read(const nlohmann::json& j, RopePath& out, ReadContext& ctx) {
        if (j.is_object() && j.contains("points")) {
            ReadContext::Scope scope(ctx, "points");
            Serializer<std::vector<Vector3>>::Read(j["points"], out.points, ctx);
            return;
        }
        Serializer<std::vector<Vector3>>::Read(j, out.points, ctx);
    }
    static nlohmann::json Write(const RopePath& path, WriteContext& ctx) {
        return Serializer<std::vector<Vector3>>::Write(path.points, ctx);
    }
};

namespace {
const RegisterStruct<RopeGroup> groupType("RopeGroup", [](auto& s) {
    s.Field("name", &RopeGroup::name);
    s.Field("first", &RopeGroup::first);
    s.Field("count", &RopeGroup::count);
    s.Field("at", &RopeGroup::at);
});

// The data key "path" fills the member authoredPath; the other keys match their member names.
const RegisterComponent<Rope> registration("Rope", 0, [](auto& t) {
    t.Field("path", &Rope::authoredPath);
    t.Field("spacing", &Rope::spacing);
    t.Field("particleRadius", &Rope::particleRadius);
    t.Field("thickness", &Rope::thickness);
    t.Field("mass", &Rope::mass);
    t.Field("stretchCompliance", &Rope::stretchCompliance);
    t.Field("groups", &Rope::groups);
});

// Sums the straight pieces between neighbouring points, so an empty list or a single point gives
// 0. Points (0,0,0), (3,0,0), (3,4,0) give 3 + 4 = 7.
float PathLength(const std::vector<Vector3>& points) {
    float length = 0.0f;
    for (std::size_t k = 1; k < points.size(); ++k)
        length += (points[k] - points[k - 1]).magnitude();
    return length;
}
}  // namespace

// Uses the same two tests as Create, on local-space points. True does not mean the rope exists:
// Create can still fail on the spacing, the solver search or the core's own checks.
bool Rope::hasAuthoredShape() const {
    return authoredPath.points.size() >= 2 && PathLength(authoredPath.points) > 1e-6f;
}

// The order of the tests matters: hasCore() comes before core(), because core() would build a core
// as a side effect. The last test asks the core itself, so an id the core has dropped counts as
// not created.
bool Rope::isCreated() const {
    return id_ != RopeSolverCore::kInvalid && solver_ && solver_->hasCore() &&
           solver_->core().IsRope(id_);
}

RopeSolver* Rope::solver() const {
    return isCreated() ? solver_.TryGet() : nullptr;
}

int Rope::ropeId() const {
    return isCreated() ? id_ : RopeSolverCore::kInvalid;
}

void Rope::OnEnable() {
    Create();
}

void Rope::OnDisable() {
    Remove();
}

// Builds a RopeDesc from the authored data and hands it to the solver's core. solver_ and id_ are
// set only after AddRope succeeds, so every early return leaves the rope not created.
void Rope::Create() {
    const std::string who = "Rope '" + name() + "': ";
    const auto& points = authoredPath.points;
    if (points.size() < 2) {
        Debug::LogError(who + "the path needs at least two points (it has " +
                        std::to_string(points.size()) + "); the rope is not simulated");
        return;
    }
    // Written as a negated "greater than" so that a NaN length is rejected too.
    if (!(PathLength(points) > 1e-6f)) {
        Debug::LogError(who + "the path has no length; the rope is not simulated");
        return;
    }
    RopeSolver* found = RopeSolver::Find(*this);
    if (!found) {
        Debug::LogError(who +
                        "no RopeSolver on it, its ancestors or in the scene; the rope is "
                        "not simulated");
        return;
    }

    RopeDesc desc;
    desc.path.reserve(points.size());
    // The core works in world space, so the object's scale affects the rope's length and with it
    // the particle count.
    for (const Vector3& p : points) desc.path.push_back(transform()->TransformPoint(p));
    desc.spacing = spacing;
    desc.radius = particleRadius;
    desc.mass = mass;
    desc.stretchCompliance = stretchCompliance;

    // Must come before the division by spacing below.
    if (!std::isfinite(spacing) || spacing <= 0.0f) {
        Debug::LogError(who + "spacing must be a positive number; the rope is not simulated");
        return;
    }
    // Counted here, from the world-space length, so that groups can be placed before the core
    // builds the rope; the core then takes the count as given.
    const double wanted =
        std::round(static_cast<double>(PathLength(desc.path)) / static_cast<double>(spacing)) + 1.0;
    // The upper bound is one above the limit on purpose: the cast stays in range, while a rope
    // that is too long still exceeds the limit and is refused by AddRope. A 1 m path with spacing
    // 0.3 gives round(3.33) + 1 = 4 particles.
    const int n =
        static_cast<int>(std::clamp(wanted, 2.0, RopeSolverCore::kMaxParticlesPerRope + 1.0));
    desc.particleCount = n;
    // groupNames_ runs parallel to desc.groups, so a position in one is the group index in the
    // other. Add to both or to neither.
    groupNames_.clear();
    if (groups.empty()) {
        desc.groups = {{0, 1}, {n - 1, 1}};
        groupNames_ = {"start", "end"};
    }
    for (const RopeGroup& g : groups) {
        const int count = std::clamp(g.count, 1, n);
        // With n = 11, first = -2 becomes 9.
        int first = g.first < 0 ? n + g.first : g.first;
        if (g.at >= 0.0f) {
            const float at = std::min(g.at, 1.0f);
            // With n = 11, at = 0.5 and count = 3, the centre is particle 5 and the group starts
            // at 5 - 1 = 4. With at = 1 it would start at 9, which is then clamped to 8.
            first = static_cast<int>(std::lround(at * static_cast<float>(n - 1))) - count / 2;
        }
        // count is already within 1 to n, so n - count is never negative and the clamp bounds are
        // in order.
        const int clamped = std::clamp(first, 0, n - count);
        if (clamped != first || count != g.count) {
            Debug::LogWarning(who + "group '" + g.name + "' lies outside the rope's " +
                              std::to_string(n) + " particles; clamped");
        }
        desc.groups.push_back({clamped, count});
        groupNames_.push_back(g.name);
    }

    RopeSolverCore& core = found->core();
    const int id = core.AddRope(desc);
    if (id == RopeSolverCore::kInvalid) {
        Debug::LogError(who + core.LastError() + "; the rope is not simulated");
        groupNames_.clear();
        return;
    }
    solver_ = found;
    id_ = id;
    found->Register(*this);
}

// Reaches the core only if the solver is still alive and has one. Forget comes last because it
// clears the id that RemoveRope needs.
void Rope::Remove() {
    if (RopeSolver* s = solver_.TryGet()) {
        if (id_ != RopeSolverCore::kInvalid && s->hasCore()) s->core().RemoveRope(id_);
        s->Unregister(*this);
    }
    Forget();
}

void Rope::Forget() {
    solver_.Reset();
    id_ = RopeSolverCore::kInvalid;
}

int Rope::particleCount() const {
    return isCreated() ? solver_->core().ParticleCount(id_) : 0;
}

int Rope::activeParticleCount() const {
    return isCreated() ? solver_->core().ActiveParticleCount(id_) : 0;
}

int Rope::SolverIndex(int particle) const {
    return isCreated() ? solver_->core().SolverIndex(id_, particle) : RopeSolverCore::kInvalid;
}

std::vector<int> Rope::solverIndices() const {
    return isCreated() ? solver_->core().SolverIndices(id_) : std::vector<int>{};
}

float Rope::restLength() const {
    return isCreated() ? solver_->core().RestLength(id_) : 0.0f;
}

float Rope::CalculateLength() const {
    return isCreated() ? solver_->core().CurrentLength(id_) : 0.0f;
}

Vector3 Rope::GetParticlePosition(int solverIndex) const {
    return isCreated() ? solver_->GetParticlePosition(solverIndex) : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 Rope::ParticlePosition(int particle) const {
    return GetParticlePosition(SolverIndex(particle));
}

// When names repeat, the first group with that name wins.
int Rope::GroupIndex(std::string_view groupName) const {
    for (int g = 0; g < groupCount(); ++g) {
        if (groupNames_[g] == groupName) return g;
    }
    return -1;
}

// The shared empty string lets a bad index return a valid reference. A reference to a real name
// lasts only until Create rebuilds the list.
const std::string& Rope::GroupName(int group) const {
    static const std::string kNone;
    return group >= 0 && group < groupCount() ? groupNames_[group] : kNone;
}
