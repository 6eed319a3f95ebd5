// Rope solver core: small-step XPBD (one constraint pass per substep) over interleaved ropes.
#include "platform/Rope/RopeSolverCore.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace {

// Four floats side by side. The compiler will not vectorise sqrt while it must set errno, so the
// two hot kernels use this explicitly. Every operation is a single IEEE-rounded one on each lane,
// so the vector and scalar builds give the same bits.
#if defined(__SSE2__)
struct F4 {
    __m128 v;
};
// An unaligned load: p needs four readable floats but no particular alignment.
inline F4 Load(const float* p) {
    return {_mm_loadu_ps(p)};
}
inline void Store(float* p, F4 a) {
    _mm_storeu_ps(p, a.v);
}
inline F4 Splat(float s) {
    return {_mm_set1_ps(s)};
}
inline F4 operator+(F4 a, F4 b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline F4 operator-(F4 a, F4 b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline F4 operator*(F4 a, F4 b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline F4 operator/(F4 a, F4 b) {
    return {_mm_div_ps(a.v, b.v)};
}
inline F4 Sqrt(F4 a) {
    return {_mm_sqrt_ps(a.v)};
}
// Each lane becomes all one bits or all zero bits, and a comparison with NaN gives zero bits. The
// result is a mask for And and Select, not a number to calculate with.
inline F4 Greater(F4 a, F4 b) {
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline F4 LessEqual(F4 a, F4 b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
inline F4 And(F4 a, F4 b) {
    return {_mm_and_ps(a.v, b.v)};
}
// Chooses bit by bit between two values that have both been computed already. It cannot prevent a
// division by zero in either one, so callers must make the divisor non-zero first.
inline F4 Select(F4 mask, F4 a, F4 b) {
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
struct F4 {
    float32x4_t v;
};
inline F4 Load(const float* p) {
    return {vld1q_f32(p)};
}
inline void Store(float* p, F4 a) {
    vst1q_f32(p, a.v);
}
inline F4 Splat(float s) {
    return {vdupq_n_f32(s)};
}
inline F4 operator+(F4 a, F4 b) {
    return {vaddq_f32(a.v, b.v)};
}
inline F4 operator-(F4 a, F4 b) {
    return {vsubq_f32(a.v, b.v)};
}
inline F4 operator*(F4 a, F4 b) {
    return {vmulq_f32(a.v, b.v)};
}
inline F4 operator/(F4 a, F4 b) {
    return {vdivq_f32(a.v, b.v)};
}
inline F4 Sqrt(F4 a) {
    return {vsqrtq_f32(a.v)};
}
inline F4 Greater(F4 a, F4 b) {
    // The comparison yields integer lanes; the reinterpretation changes only the type, so the mask
    // bits survive inside F4.
    return {vreinterpretq_f32_u32(vcgtq_f32(a.v, b.v))};
}
inline F4 LessEqual(F4 a, F4 b) {
    return {vreinterpretq_f32_u32(vcleq_f32(a.v, b.v))};
}
inline F4 And(F4 a, F4 b) {
    return {
        vreinterpretq_f32_u32(vandq_u32(vreinterpretq_u32_f32(a.v), vreinterpretq_u32_f32(b.v)))};
}
inline F4 Select(F4 mask, F4 a, F4 b) {
    // Takes a where the mask bits are set and b elsewhere, as the SSE2 version does.
    return {vbslq_f32(vreinterpretq_u32_f32(mask.v), a.v, b.v)};
}
#else
struct F4 {
    float v[4];
};
// Applies op lane by lane, for targets with neither instruction set.
template <typename Op>
inline F4 Map(F4 a, F4 b, Op op) {
    return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}};
}
inline F4 Load(const float* p) {
    return {{p[0], p[1], p[2], p[3]}};
}
inline void Store(float* p, F4 a) {
    std::copy(a.v, a.v + 4, p);
}
inline F4 Splat(float s) {
    return {{s, s, s, s}};
}
inline F4 operator+(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x + y; });
}
inline F4 operator-(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x - y; });
}
inline F4 operator*(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x * y; });
}
inline F4 operator/(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x / y; });
}
inline F4 Sqrt(F4 a) {
    return {{std::sqrt(a.v[0]), std::sqrt(a.v[1]), std::sqrt(a.v[2]), std::sqrt(a.v[3])}};
}
// Masks are 1 (true) or 0 (false) here.
inline F4 Greater(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x > y ? 1.0f : 0.0f; });
}
inline F4 LessEqual(F4 a, F4 b) {
    return Map(a, b, [](float x, float y) { return x <= y ? 1.0f : 0.0f; });
}
inline F4 And(F4 a, F4 b) {
    // The product of two 0 or 1 masks is 1 only when both are 1.
    return a * b;
}
inline F4 Select(F4 mask, F4 a, F4 b) {
    return {{mask.v[0] != 0.0f ? a.v[0] : b.v[0], mask.v[1] != 0.0f ? a.v[1] : b.v[1],
             mask.v[2] != 0.0f ? a.v[2] : b.v[2], mask.v[3] != 0.0f ? a.v[3] : b.v[3]}};
}
#endif

// Lengths at or below this count as zero, which keeps directions and ratios from being divided by
// almost nothing.
constexpr float kTinyLength = 1e-9f;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const Vector3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

float Length3(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Verlet integration with damping; particles with w == 0 (kinematic or off) stay put.
void Integrate(int n, float* __restrict px, float* __restrict py, float* __restrict pz,
               float* __restrict qx, float* __restrict qy, float* __restrict qz,
               const float* __restrict w, float damp, float gx, float gy, float gz) {
    for (int i = 0; i < n; ++i) {
        // A factor instead of a branch: the loop does the same work for every slot, and a slot
        // with w == 0 adds 0 to its position.
        const float m = w[i] > 0.0f ? 1.0f : 0.0f;
        const float vx = (px[i] - qx[i]) * damp;
        const float vy = (py[i] - qy[i]) * damp;
        const float vz = (pz[i] - qz[i]) * damp;
        // q takes the position before the move, so p - q is the motion of this substep and serves
        // as the velocity in the next. This also happens for kinematic particles, so one released
        // from a moving static attachment keeps the motion of its last substep.
        qx[i] = px[i];
        qy[i] = py[i];
        qz[i] = pz[i];
        px[i] += (vx + gx) * m;
        py[i] += (vy + gy) * m;
        pz[i] += (vz + gz) * m;
    }
}

// One segment row of a batch: segment a -> a + kLanes in each lane. The lanes are independent
// and solved four at a time; rows depend on each other (Gauss-Seidel along the rope).
inline void SolveRow(float* px, float* py, float* pz, const float* w, const float* rest,
                     const float* on, const float* compliance, int a, float invH2) {
    // The loop loads four lanes at a time, so a lane count that is not a multiple of four would
    // run into the next row.
    static_assert(RopeSolverCore::kLanes % 4 == 0);
    const F4 tiny = Splat(kTinyLength), zero = Splat(0.0f), one = Splat(1.0f);
    const F4 invH2v = Splat(invH2);
    for (int l = a; l < a + RopeSolverCore::kLanes; l += 4) {
        const int u = l + RopeSolverCore::kLanes;
        const F4 ax = Load(px + l), ay = Load(py + l), az = Load(pz + l);
        const F4 bx = Load(px + u), by = Load(py + u), bz = Load(pz + u);
        const F4 dx = bx - ax, dy = by - ay, dz = bz - az;
        const F4 d = Sqrt(dx * dx + dy * dy + dz * dz);
        const F4 wa = Load(w + l), wb = Load(w + u);
        // XPBD with a single iteration: the multiplier starts at 0 every substep.
        const F4 denom = wa + wb + Load(compliance + l) * invH2v;
        // False for two coincident points, which have no direction, and for two immovable ends
        // with zero compliance, which have nothing to move.
        const F4 ok = And(Greater(d, tiny), Greater(denom, zero));
        // The inner Select swaps the divisor for 1 in lanes that are not ok, so no lane divides by
        // zero; the outer one then gives those lanes no correction. A segment that is switched off
        // multiplies by 0. With both w = 10, d = 0.2, rest = 0.1 and no compliance, s = 0.1 / (20
        // * 0.2) = 0.025, so each end moves 10 * 0.025 * 0.2 = 0.05 and the length becomes 0.1.
        const F4 s =
            Select(ok, (d - Load(rest + l)) * Load(on + l) / Select(ok, denom * d, one), zero);
        const F4 sa = wa * s, sb = wb * s;
        Store(px + l, ax + sa * dx);
        Store(py + l, ay + sa * dy);
        Store(pz + l, az + sa * dz);
        Store(px + u, bx - sb * dx);
        Store(py + u, by - sb * dy);
        Store(pz + u, bz - sb * dz);
    }
}

// Keeps free particles above the ground and applies Coulomb friction against the substep's
// horizontal motion, scaled by how far the ground had to push (the normal impulse).
// n is a multiple of four (batches are kLanes wide).
void Ground(int n, float* px, float* py, float* pz, const float* qx, const float* qz,
            const float* w, const float* radius, float groundY, float muS, float muK) {
    const F4 tiny = Splat(kTinyLength), zero = Splat(0.0f), one = Splat(1.0f);
    const F4 ground = Splat(groundY), muSv = Splat(muS), muKv = Splat(muK);
    for (int i = 0; i < n; i += 4) {
        const F4 x = Load(px + i), y = Load(py + i), z = Load(pz + i);
        // Depth of the particle below its resting height, which is the ground plus its radius.
        // With ground 0, radius 0.1 and y = 0.08, pen is 0.02.
        const F4 pen = ground + Load(radius + i) - y;
        const F4 contact = And(Greater(Load(w + i), zero), Greater(pen, zero));
        const F4 dx = x - Load(qx + i), dz = z - Load(qz + i);
        const F4 t = Sqrt(dx * dx + dz * dz);
        // t is replaced by a tiny length when it is close to zero, so the ratio stays finite for a
        // particle that does not slide.
        const F4 ratio = muKv * pen / Select(Greater(t, tiny), t, tiny);
        const F4 slide = Select(Greater(ratio, one), one, ratio);
        // k is the share of the horizontal motion taken back: all of it while t is within muS *
        // pen (the particle sticks), otherwise muK * pen / t, at most 1. With pen = 0.02, muK =
        // 0.5 and t = 0.04, k is 0.25 and the slide shrinks to 0.03.
        const F4 k = Select(contact, Select(LessEqual(t, muSv * pen), one, slide), zero);
        Store(py + i, Select(contact, y + pen, y));
        Store(px + i, x - dx * k);
        Store(pz + i, z - dz * k);
    }
}
}  // namespace

// Bad settings are replaced by the defaults rather than reported: non-finite values everywhere,
// and negative ones for damping, friction and compliance. Step relies on this and does not check
// them again.
RopeSolverCore::RopeSolverCore(const RopeWorldSettings& settings) : settings_(settings) {
    auto nonNegative = [](float v, float fallback) {
        return Finite(v) && v >= 0.0f ? v : fallback;
    };
    const RopeWorldSettings defaults;
    if (!Finite(settings_.gravity)) settings_.gravity = defaults.gravity;
    if (!Finite(settings_.groundHeight)) settings_.groundHeight = defaults.groundHeight;
    settings_.damping = nonNegative(settings_.damping, defaults.damping);
    settings_.staticFriction = nonNegative(settings_.staticFriction, defaults.staticFriction);
    settings_.kineticFriction = nonNegative(settings_.kineticFriction, defaults.kineticFriction);
    settings_.dynamicAttachmentCompliance =
        nonNegative(settings_.dynamicAttachmentCompliance, defaults.dynamicAttachmentCompliance);
}

void RopeSolverCore::Clear() {
    // The parallel arrays must keep the same length, so they are emptied together. A new array
    // with one entry per slot has to be added here, in ResetSlot and in AllocateLane.
    for (auto* v : {&px_, &py_, &pz_, &qx_, &qy_, &qz_, &w_, &baseW_, &radius_, &segRest_, &segOn_,
                    &segCompliance_}) {
        v->clear();
    }
    active_.clear();
    pinCount_.clear();
    batches_.clear();
    // Keep dead entries so that old ids stay invalid.
    for (Rope& r : ropes_) r = Rope{};
    for (Attachment& a : attachments_) a = Attachment{};
    liveRopes_ = 0;
    substeps_ = 0;
}

// Returns false so that a bool method can fail in one statement; methods that return an id follow
// it with kInvalid through the comma operator. Success does not clear the message, so it is
// meaningful only right after a failure.
bool RopeSolverCore::Fail(const std::string& message) const {
    lastError_ = message;
    return false;
}

// Returns nullptr for ids out of range and for removed ropes. The pointer goes into ropes_, so it
// must not be kept across AddRope, which may move the elements.
RopeSolverCore::Rope* RopeSolverCore::FindRope(int rope) {
    if (rope < 0 || rope >= static_cast<int>(ropes_.size()) || !ropes_[rope].alive) return nullptr;
    return &ropes_[rope];
}

const RopeSolverCore::Rope* RopeSolverCore::FindRope(int rope) const {
    if (rope < 0 || rope >= static_cast<int>(ropes_.size()) || !ropes_[rope].alive) return nullptr;
    return &ropes_[rope];
}

// All zeros make a slot inert: no inverse mass, no active segment and no pins.
void RopeSolverCore::ResetSlot(int i) {
    px_[i] = py_[i] = pz_[i] = qx_[i] = qy_[i] = qz_[i] = 0.0f;
    w_[i] = baseW_[i] = radius_[i] = segRest_[i] = segOn_[i] = segCompliance_[i] = 0.0f;
    active_[i] = 0;
    pinCount_[i] = 0;
}

void RopeSolverCore::RefreshInverseMass(int i) {
    // A particle moves only when it is switched on and nothing pins it. Call this after each
    // change to active_ or pinCount_, since the kernels look at w_ alone.
    w_[i] = (active_[i] != 0 && pinCount_[i] == 0) ? baseW_[i] : 0.0f;
}

// usedRows is the longest active length among the batch's ropes, and rows past it are skipped when
// solving. It must be refreshed after a rope is added, removed or resized.
void RopeSolverCore::RefreshBatchRows(int b) {
    Batch& batch = batches_[b];
    batch.usedRows = 0;
    for (int l = 0; l < kLanes; ++l) {
        if (batch.ropeOfLane[l] != kInvalid) {
            batch.usedRows = std::max(batch.usedRows, ropes_[batch.ropeOfLane[l]].active);
        }
    }
}

// A rope takes the lowest free lane of the first batch that fits it without wasting more than
// half the lane; otherwise a new batch sized for it is appended.
int RopeSolverCore::AllocateLane(int particles, int& laneOut) {
    for (int b = 0; b < static_cast<int>(batches_.size()); ++b) {
        const Batch& batch = batches_[b];
        // A batch of 40 rows takes ropes of 20 to 40 particles.
        if (batch.rows < particles || batch.rows > 2 * particles) continue;
        for (int l = 0; l < kLanes; ++l) {
            if (batch.ropeOfLane[l] == kInvalid) {
                laneOut = l;
                return b;
            }
        }
    }
    Batch batch;
    // A new batch starts where the arrays end, so the solver indices of existing ropes do not
    // change. A particle's index is base + row * kLanes + lane.
    batch.base = static_cast<int>(px_.size());
    batch.rows = particles;
    std::fill(std::begin(batch.ropeOfLane), std::end(batch.ropeOfLane), kInvalid);
    const std::size_t size = px_.size() + static_cast<std::size_t>(particles) * kLanes;
    for (auto* v : {&px_, &py_, &pz_, &qx_, &qy_, &qz_, &w_, &baseW_, &radius_, &segRest_, &segOn_,
                    &segCompliance_}) {
        // The new slots are zero, so lanes without a rope take part in the kernels without effect.
        v->resize(size, 0.0f);
    }
    active_.resize(size, 0);
    pinCount_.resize(size, 0);
    batches_.push_back(batch);
    laneOut = 0;
    return static_cast<int>(batches_.size()) - 1;
}

// Everything is checked before AllocateLane, so a rejected rope changes nothing but the error
// message.
int RopeSolverCore::AddRope(const RopeDesc& desc) {
    const auto reject = [this](const char* why) {
        Fail(std::string("AddRope: ") + why);
        return kInvalid;
    };
    if (desc.path.size() < 2) return reject("the path needs at least two points");
    float pathLength = 0.0f;
    for (std::size_t k = 0; k < desc.path.size(); ++k) {
        if (!Finite(desc.path[k])) return reject("the path has a non-finite point");
        if (k > 0) {
            const Vector3& a = desc.path[k - 1];
            const Vector3& b = desc.path[k];
            pathLength += Length3(b.x - a.x, b.y - a.y, b.z - a.z);
        }
    }
    if (!Finite(pathLength) || pathLength <= kTinyLength) return reject("the path has no length");
    if (!Finite(desc.radius) || desc.radius < 0.0f) return reject("bad radius");
    if (!Finite(desc.mass) || desc.mass <= 0.0f) return reject("bad mass");
    if (!Finite(desc.stretchCompliance) || desc.stretchCompliance < 0.0f) {
        return reject("bad stretch compliance");
    }

    int n = 0;
    // A count given by the caller wins over spacing, which is then not even checked.
    if (desc.particleCount >= 2) {
        n = desc.particleCount;
    } else if (desc.particleCount != 0) {
        return reject("particleCount must be 0 (use spacing) or at least 2");
    } else {
        if (!Finite(desc.spacing) || desc.spacing <= 0.0f) return reject("bad spacing");
        const double count =
            std::round(static_cast<double>(pathLength) / static_cast<double>(desc.spacing)) + 1.0;
        // Compared as a double, before the cast, because a tiny spacing can give a count too large
        // for an int.
        if (count > kMaxParticlesPerRope) return reject("too many particles");
        n = std::max(2, static_cast<int>(count));
    }
    if (n > kMaxParticlesPerRope) return reject("too many particles");

    std::vector<ParticleRange> groups = desc.groups;
    if (groups.empty()) groups = {{0, 1}, {n - 1, 1}};
    for (const ParticleRange& g : groups) {
        // Written as n - g.count rather than g.first + g.count so that a large first cannot
        // overflow.
        if (g.count < 1 || g.first < 0 || g.first > n - g.count) {
            return reject("a group lies outside the rope");
        }
    }

    int lane = 0;
    const int b = AllocateLane(n, lane);
    // Ids are positions in ropes_, which only grows, so the id of a removed rope is not given out
    // again.
    const int id = static_cast<int>(ropes_.size());
    batches_[b].ropeOfLane[lane] = id;
    ropes_.emplace_back();
    Rope& rope = ropes_.back();
    rope.alive = true;
    rope.batch = b;
    rope.lane = lane;
    rope.total = n;
    rope.active = n;
    // The spacing is stretched or shrunk to fit a whole number of segments. A path of 1 m with 4
    // particles has three segments of 0.333 m.
    rope.segmentRest = pathLength / static_cast<float>(n - 1);
    // Computed by the same expression as FullLength and the full length in SetRopeLength, so the
    // three agree exactly; pathLength itself could differ by rounding.
    rope.restLength = rope.segmentRest * static_cast<float>(n - 1);
    rope.radius = desc.radius;
    rope.groups = std::move(groups);
    rope.path = desc.path;
    rope.dirX.resize(n);
    rope.dirY.resize(n);
    rope.dirZ.resize(n);
    ++liveRopes_;

    // Walk the polyline and drop a particle every segmentRest of arc length.
    std::size_t seg = 0;
    float segStart = 0.0f;  // arc length at desc.path[seg]
    const int base = batches_[b].base + lane;
    for (int i = 0; i < n; ++i) {
        // The last particle takes the final path point directly, so rounding in the arc length
        // cannot leave it short.
        Vector3 p = desc.path.back();
        if (i < n - 1) {
            const float s = rope.segmentRest * static_cast<float>(i);
            for (;;) {
                const Vector3& a = desc.path[seg];
                const Vector3& c = desc.path[seg + 1];
                const float len = Length3(c.x - a.x, c.y - a.y, c.z - a.z);
                // s grows with i, so seg only moves forward and the path is walked once. The
                // second test keeps the walk on the last piece when rounding puts s slightly
                // beyond the end.
                if (s <= segStart + len || seg + 2 >= desc.path.size()) {
                    const float t =
                        len > kTinyLength ? std::clamp((s - segStart) / len, 0.0f, 1.0f) : 0.0f;
                    p = {a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t};
                    break;
                }
                segStart += len;
                ++seg;
            }
        }
        const int idx = base + i * kLanes;
        // Setting p and q alike starts the rope at rest.
        px_[idx] = qx_[idx] = p.x;
        py_[idx] = qy_[idx] = p.y;
        pz_[idx] = qz_[idx] = p.z;
        baseW_[idx] = 1.0f / desc.mass;
        radius_[idx] = desc.radius;
        segCompliance_[idx] = desc.stretchCompliance;
        active_[idx] = 1;
        pinCount_[idx] = 0;
        RefreshInverseMass(idx);
    }
    for (int i = n - 1; i >= 0; --i) {
        // Direction into particle i; particle 0 borrows particle 1's.
        const int hi = base + std::max(i, 1) * kLanes;
        const int lo = hi - kLanes;
        const float dx = px_[hi] - px_[lo], dy = py_[hi] - py_[lo], dz = pz_[hi] - pz_[lo];
        const float d = Length3(dx, dy, dz);
        const bool ok = d > kTinyLength;
        rope.dirX[i] = ok ? dx / d : 1.0f;
        rope.dirY[i] = ok ? dy / d : 0.0f;
        rope.dirZ[i] = ok ? dz / d : 0.0f;
    }
    ApplySegments(rope);
    RefreshBatchRows(b);
    return id;
}

void RopeSolverCore::ApplySegments(Rope& rope) {
    const int base = batches_[rope.batch].base + rope.lane;
    // The last active segment carries whatever the full ones leave over. With segmentRest 0.1,
    // restLength 0.25 and 4 active particles, it is 0.25 - 0.2 = 0.05.
    const float last =
        rope.restLength - rope.segmentRest * static_cast<float>(std::max(rope.active - 2, 0));
    // Entry i describes the segment from particle i to i + 1, so there is one fewer than there are
    // particles. With one active particle, every segment is off.
    for (int i = 0; i < rope.total - 1; ++i) {
        const int idx = base + i * kLanes;
        segOn_[idx] = i < rope.active - 1 ? 1.0f : 0.0f;
        segRest_[idx] = i == rope.active - 2 ? last : rope.segmentRest;
    }
}

bool RopeSolverCore::RemoveRope(int id) {
    Rope* rope = FindRope(id);
    if (!rope) return Fail("RemoveRope: unknown rope");
    // Attachments go first, because RemoveAttachment still needs the rope's batch and lane to find
    // the pinned slots.
    for (int a = 0; a < static_cast<int>(attachments_.size()); ++a) {
        if (attachments_[a].alive && attachments_[a].rope == id) RemoveAttachment(a);
    }
    Batch& batch = batches_[rope->batch];
    // Clears the lane over all the batch's rows, so a later rope placed here starts from empty
    // slots.
    for (int i = 0; i < batch.rows; ++i) ResetSlot(batch.base + i * kLanes + rope->lane);
    batch.ropeOfLane[rope->lane] = kInvalid;
    // Copied out because the next statement wipes the rope that holds it.
    const int b = rope->batch;
    *rope = Rope{};
    --liveRopes_;
    RefreshBatchRows(b);
    return true;
}

bool RopeSolverCore::IsRope(int rope) const {
    return FindRope(rope) != nullptr;
}
int RopeSolverCore::RopeCount() const {
    return liveRopes_;
}

int RopeSolverCore::ParticleCount(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? rope->total : 0;
}

int RopeSolverCore::ActiveParticleCount(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? rope->active : 0;
}

float RopeSolverCore::RestLength(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? rope->restLength : 0.0f;
}

float RopeSolverCore::FullLength(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? rope->segmentRest * static_cast<float>(rope->total - 1) : 0.0f;
}

float RopeSolverCore::ParticleRadius(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? rope->radius : 0.0f;
}

float RopeSolverCore::CurrentLength(int id) const {
    const Rope* rope = FindRope(id);
    if (!rope) return 0.0f;
    const int base = batches_[rope->batch].base + rope->lane;
    float sum = 0.0f;
    // Measures active segments only, so particles that are switched off do not count.
    for (int i = 0; i + 1 < rope->active; ++i) {
        const int a = base + i * kLanes, b = a + kLanes;
        sum += Length3(px_[b] - px_[a], py_[b] - py_[a], pz_[b] - pz_[a]);
    }
    return sum;
}

// Also answers for particles that are switched off: the range is the total count, not the active
// one.
int RopeSolverCore::SolverIndex(int id, int particle) const {
    const Rope* rope = FindRope(id);
    if (!rope || particle < 0 || particle >= rope->total) return kInvalid;
    return batches_[rope->batch].base + particle * kLanes + rope->lane;
}

std::vector<int> RopeSolverCore::SolverIndices(int id) const {
    std::vector<int> out;
    const Rope* rope = FindRope(id);
    if (!rope) return out;
    out.reserve(rope->total);
    for (int i = 0; i < rope->total; ++i) out.push_back(SolverIndex(id, i));
    return out;
}

const std::vector<Vector3>& RopeSolverCore::Path(int id) const {
    static const std::vector<Vector3> kNone;
    const Rope* rope = FindRope(id);
    return rope ? rope->path : kNone;
}

int RopeSolverCore::GroupCount(int id) const {
    const Rope* rope = FindRope(id);
    return rope ? static_cast<int>(rope->groups.size()) : 0;
}

ParticleRange RopeSolverCore::Group(int id, int group) const {
    const Rope* rope = FindRope(id);
    if (!rope || group < 0 || group >= static_cast<int>(rope->groups.size())) return {0, 0};
    return rope->groups[group];
}

int RopeSolverCore::AddGroup(int id, ParticleRange range) {
    Rope* rope = FindRope(id);
    if (!rope) return Fail("AddGroup: unknown rope"), kInvalid;
    if (range.count < 1 || range.first < 0 || range.first > rope->total - range.count) {
        return Fail("AddGroup: the range lies outside the rope"), kInvalid;
    }
    rope->groups.push_back(range);
    return static_cast<int>(rope->groups.size()) - 1;
}

// Changes the length by switching particles on or off at the end and adjusting the last active
// segment. Lengths of 0 or less leave one active particle, and lengths beyond the full one are cut
// to it.
bool RopeSolverCore::SetRopeLength(int id, float length) {
    Rope* rope = FindRope(id);
    if (!rope) return Fail("SetRopeLength: unknown rope");
    if (!Finite(length)) return Fail("SetRopeLength: non-finite length");
    const float full = rope->segmentRest * static_cast<float>(rope->total - 1);
    int active = 1;
    float rest = 0.0f;
    if (length >= full) {
        active = rope->total;
        rest = full;
    } else if (length > 0.0f) {
        // With segmentRest 0.1 and length 0.25, ceil(2.5) = 3 segments, so 4 particles are active.
        int k =
            std::clamp(static_cast<int>(std::ceil(length / rope->segmentRest)), 1, rope->total - 1);
        // A remainder lost to rounding would leave a zero-length last segment.
        if (k > 1 &&
            length - rope->segmentRest * static_cast<float>(k - 1) <= rope->segmentRest * 1e-6f) {
            --k;
        }
        active = k + 1;
        rest = length;
    }

    const int oldActive = rope->active;
    rope->active = active;
    rope->restLength = rest;
    // Must run before the particles regrow, since they read their new segment length from
    // segRest_.
    ApplySegments(*rope);

    const int base = batches_[rope->batch].base + rope->lane;
    for (int i = active; i < oldActive; ++i) {
        // The particle stays where it is and keeps its pin count, so an attachment that covers it
        // takes hold again when it is switched back on.
        active_[base + i * kLanes] = 0;
        RefreshInverseMass(base + i * kLanes);
    }
    // Goes upwards because each particle is placed from the one before it, which may itself have
    // just regrown.
    for (int i = oldActive; i < active; ++i) {
        // Regrown particles come out along the authored direction, at rest.
        const int idx = base + i * kLanes, prev = idx - kLanes;
        const float segment = segRest_[prev];
        px_[idx] = qx_[idx] = px_[prev] + rope->dirX[i] * segment;
        py_[idx] = qy_[idx] = py_[prev] + rope->dirY[i] * segment;
        pz_[idx] = qz_[idx] = pz_[prev] + rope->dirZ[i] * segment;
        active_[idx] = 1;
        RefreshInverseMass(idx);
    }
    RefreshBatchRows(rope->batch);
    return true;
}

// Returns an id that is not reused after removal. The group's range is copied, and from and to
// both start at the target, so the first step does not sweep in from elsewhere.
int RopeSolverCore::AddAttachment(int id, int group, AttachmentType type, Vector3 target) {
    const Rope* rope = FindRope(id);
    if (!rope) return Fail("AddAttachment: unknown rope"), kInvalid;
    if (group < 0 || group >= static_cast<int>(rope->groups.size())) {
        return Fail("AddAttachment: no such group"), kInvalid;
    }
    if (!Finite(target)) return Fail("AddAttachment: non-finite target"), kInvalid;
    Attachment a;
    a.alive = true;
    a.type = type;
    a.rope = id;
    a.range = rope->groups[group];
    a.fromX = a.toX = target.x;
    a.fromY = a.toY = target.y;
    a.fromZ = a.toZ = target.z;
    if (type == AttachmentType::Static) {
        const int base = batches_[rope->batch].base + rope->lane;
        for (int i = a.range.first; i < a.range.first + a.range.count; ++i) {
            const int idx = base + i * kLanes;
            // A count rather than a flag, because static attachments may overlap: with two on one
            // particle, removing the first leaves it pinned.
            ++pinCount_[idx];
            RefreshInverseMass(idx);
            // The particles jump to the target at once, and q moves with them so that the jump
            // does not become velocity.
            px_[idx] = qx_[idx] = target.x;
            py_[idx] = qy_[idx] = target.y;
            pz_[idx] = qz_[idx] = target.z;
        }
    }
    attachments_.push_back(a);
    return static_cast<int>(attachments_.size()) - 1;
}

bool RopeSolverCore::IsAttachment(int id) const {
    return id >= 0 && id < static_cast<int>(attachments_.size()) && attachments_[id].alive;
}

// Sets only the end of the movement; the next Step carries the attachment there from its last
// target.
bool RopeSolverCore::SetAttachmentTarget(int id, Vector3 target) {
    if (!IsAttachment(id)) return Fail("SetAttachmentTarget: unknown attachment");
    if (!Finite(target)) return Fail("SetAttachmentTarget: non-finite target");
    Attachment& a = attachments_[id];
    a.toX = target.x;
    a.toY = target.y;
    a.toZ = target.z;
    return true;
}

// A static attachment gives back one pin on each particle in its range, including those switched
// off, to match what AddAttachment took.
bool RopeSolverCore::RemoveAttachment(int id) {
    if (!IsAttachment(id)) return Fail("RemoveAttachment: unknown attachment");
    Attachment& a = attachments_[id];
    if (a.type == AttachmentType::Static) {
        const Rope& rope = ropes_[a.rope];
        const int base = batches_[rope.batch].base + rope.lane;
        for (int i = a.range.first; i < a.range.first + a.range.count; ++i) {
            const int idx = base + i * kLanes;
            --pinCount_[idx];
            RefreshInverseMass(idx);
        }
    }
    a = Attachment{};
    return true;
}

Vector3 RopeSolverCore::Position(int i) const {
    // An index in range but without a rope gives zeros as well, because free slots are kept at
    // zero.
    if (i < 0 || i >= SolverSize()) return {0.0f, 0.0f, 0.0f};
    return {px_[i], py_[i], pz_[i]};
}

bool RopeSolverCore::SetPosition(int i, Vector3 p) {
    if (i < 0 || i >= SolverSize()) return Fail("SetPosition: invalid solver index");
    if (!Finite(p)) return Fail("SetPosition: non-finite position");
    // Moving q along with p takes away the particle's velocity.
    px_[i] = qx_[i] = p.x;
    py_[i] = qy_[i] = p.y;
    pz_[i] = qz_[i] = p.z;
    return true;
}

// Solves two batches row by row together: each batch keeps its own Gauss-Seidel order, but the
// two independent chains overlap in the pipeline. The result is the same as one after the other.
void RopeSolverCore::SolveBatchPair(const Batch& first, const Batch* second, float invH2,
                                    bool forward) {
    float* px = px_.data();
    float* py = py_.data();
    float* pz = pz_.data();
    const float* w = w_.data();
    const float* rest = segRest_.data();
    const float* on = segOn_.data();
    const float* compliance = segCompliance_.data();
    // Segment rows; a batch whose ropes were all removed has none (usedRows is 0).
    const int rowsA = std::max(first.usedRows - 1, 0);
    const int rowsB = second ? std::max(second->usedRows - 1, 0) : 0;
    const int both = std::min(rowsA, rowsB);
    const auto row = [&](const Batch& batch, int r) {
        SolveRow(px, py, pz, w, rest, on, compliance, batch.base + r * kLanes, invH2);
    };
    if (forward) {
        for (int r = 0; r < both; ++r) {
            row(first, r);
            row(*second, r);
        }
        for (int r = both; r < rowsA; ++r) row(first, r);
        for (int r = both; r < rowsB; ++r) row(*second, r);
    } else {
        // Backwards, the longer batch first solves the rows the other lacks. With rowsA = 5 and
        // rowsB = 3, the first batch does rows 4 and 3, then both do 2, 1 and 0.
        for (int r = rowsA - 1; r >= rowsB; --r) row(first, r);
        for (int r = rowsB - 1; r >= rowsA; --r) row(*second, r);
        for (int r = both - 1; r >= 0; --r) {
            row(first, r);
            row(*second, r);
        }
    }
}

// Each substep moves the particles freely, places the static pins, then corrects the segments, the
// dynamic attachments and the ground in that order. The ground comes last so that no earlier
// correction leaves a free particle below it. Bad arguments fail before anything changes.
bool RopeSolverCore::Step(float dt, int substeps) {
    if (!Finite(dt) || dt <= 0.0f) return Fail("Step: dt must be positive and finite");
    if (substeps < 1 || substeps > kMaxSubsteps)
        return Fail("Step: substeps must be 1 to " + std::to_string(kMaxSubsteps));
    const int n = SolverSize();
    const float h = dt / static_cast<float>(substeps);
    const float h2 = h * h;
    const float invH2 = 1.0f / h2;
    // 1 / (1 + c h) rather than exp(-c h): plain arithmetic is the same on every libm.
    const float damp = 1.0f / (1.0f + settings_.damping * h);
    // Gravity as a displacement per substep. With dt = 0.02 and 2 substeps, h is 0.01 and a
    // gravity of -9.81 gives -0.000981 m.
    const float gx = settings_.gravity.x * h2;
    const float gy = settings_.gravity.y * h2;
    const float gz = settings_.gravity.z * h2;
    const float dynAlpha = settings_.dynamicAttachmentCompliance * invH2;

    for (int k = 0; k < substeps; ++k, ++substeps_) {
        Integrate(n, px_.data(), py_.data(), pz_.data(), qx_.data(), qy_.data(), qz_.data(),
                  w_.data(), damp, gx, gy, gz);

        // Spreads the target's movement over the substeps: with 4 of them, t is 0.25, 0.5, 0.75
        // and 1. A fast target then pulls the rope along in small moves instead of one jump.
        const float t = static_cast<float>(k + 1) / static_cast<float>(substeps);
        for (const Attachment& a : attachments_) {
            if (!a.alive || a.type != AttachmentType::Static) continue;
            const Rope& rope = ropes_[a.rope];
            const int base = batches_[rope.batch].base + rope.lane;
            const float tx = a.fromX + (a.toX - a.fromX) * t;
            const float ty = a.fromY + (a.toY - a.fromY) * t;
            const float tz = a.fromZ + (a.toZ - a.fromZ) * t;
            for (int i = a.range.first; i < a.range.first + a.range.count; ++i) {
                const int idx = base + i * kLanes;
                if (!active_[idx]) continue;
                // Only p is set; q still holds the place before this substep, so ground friction
                // and a later release see the pin's real motion. Having w == 0, the particle is
                // not moved by the segment solve that follows.
                px_[idx] = tx;
                py_[idx] = ty;
                pz_[idx] = tz;
            }
        }

        // Alternating the direction keeps one end of the rope from being favoured by the solving
        // order. The counter runs on between calls, so the direction also alternates with a single
        // substep per step.
        const bool forward = (substeps_ & 1u) == 0;
        // Batches share no slots, so any two can be solved together; with an odd number, the last
        // one runs alone.
        for (std::size_t b = 0; b < batches_.size(); b += 2) {
            const Batch* second = b + 1 < batches_.size() ? &batches_[b + 1] : nullptr;
            SolveBatchPair(batches_[b], second, invH2, forward);
        }

        for (const Attachment& a : attachments_) {
            if (!a.alive || a.type != AttachmentType::Dynamic) continue;
            const Rope& rope = ropes_[a.rope];
            const int base = batches_[rope.batch].base + rope.lane;
            const float tx = a.fromX + (a.toX - a.fromX) * t;
            const float ty = a.fromY + (a.toY - a.fromY) * t;
            const float tz = a.fromZ + (a.toZ - a.fromZ) * t;
            for (int i = a.range.first; i < a.range.first + a.range.count; ++i) {
                const int idx = base + i * kLanes;
                const float wi = w_[idx];
                // Skips particles that are switched off or held by a static attachment, and avoids
                // 0 / 0 when the compliance is zero.
                if (wi <= 0.0f) continue;
                // Zero-length XPBD constraint to an immovable target.
                const float f = wi / (wi + dynAlpha);
                px_[idx] += (tx - px_[idx]) * f;
                py_[idx] += (ty - py_[idx]) * f;
                pz_[idx] += (tz - pz_[idx]) * f;
            }
        }

        Ground(n, px_.data(), py_.data(), pz_.data(), qx_.data(), qz_.data(), w_.data(),
               radius_.data(), settings_.groundHeight, settings_.staticFriction,
               settings_.kineticFriction);
    }
    // The targets reached now become the start of the next step. An attachment whose target is not
    // set again then stays still instead of repeating its movement.
    for (Attachment& a : attachments_) {
        a.fromX = a.toX;
        a.fromY = a.toY;
        a.fromZ = a.toZ;
    }
    return true;
}

// Hashes every slot in index order, free and switched-off ones included, so the result also
// depends on how ropes are laid out in batches.
std::uint64_t RopeSolverCore::PositionHash() const {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](float v) {
        // Works on the bits, not the value, so the smallest difference shows, even that between 0
        // and -0. Taking the bytes by shifting makes their order independent of the machine's byte
        // order.
        std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) {
            h ^= (bits >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (int i = 0; i < SolverSize(); ++i) {
        mix(px_[i]);
        mix(py_[i]);
        mix(pz_[i]);
    }
    return h;
}
