/*
 * Registers the collider components and computes their world-space bounds and ray hits.
 * Collider::Raycast checks and normalises the ray, calls the shape's IntersectRay and fills the
 * hit if the distance is in range. Shapes can therefore rely on a finite ray of unit length, and
 * they report a ray that starts inside as a hit at distance 0 with the normal facing back along
 * it. World sizes are derived from the transform on each call, so nothing here needs refreshing
 * when an object moves.
 */
#include "platform/Physics/Collider.h"

#include <cmath>

#include "platform/Core/Transform.h"
#include "platform/Physics/Physics.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

// These constants exist for their constructors, which register the types during static
// initialisation. The second template argument of the shapes names Collider as their base.
const RegisterComponent<Collider> colliderType("Collider", 0, [](auto& t) {
    t.Field("isTrigger", &Collider::isTrigger);
});
const RegisterComponent<SphereCollider, Collider> sphereType("SphereCollider", 0, [](auto& t) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
});
const RegisterComponent<BoxCollider, Collider> boxType("BoxCollider", 0, [](auto& t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
});
const RegisterComponent<CapsuleCollider, Collider> capsuleType("CapsuleCollider", 0, [](auto& t) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
});

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Entry distance of a ray (unit direction) whose origin is outside the sphere; false on a miss
// or a sphere behind the origin.
bool EnterSphere(const Ray& ray, Vector3 c, float r, float& t) {
    const Vector3 oc = ray.origin - c;
    // With a unit direction the quadratic's leading factor is 1, and b is half the linear one. A
    // ray aimed at the centre from 5 units away with radius 1 gives b = -5, cc = 24, h = 1 and so
    // t = 4.
    const float b = Vector3::Dot(oc, ray.direction);
    const float cc = oc.sqrMagnitude() - r * r;
    const float h = b * b - cc;
    if (h < 0.0f) return false;
    // The smaller root is the entry. It is negative when the sphere lies behind the origin.
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of no length would divide by zero; its only point is a. The clamp below keeps the
    // result between the ends.
    if (len2 <= 0.0f) return a;
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

}  // namespace

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    // Refuses negative and NaN distances, while infinity is allowed.
    if (!(maxDistance >= 0.0f)) return false;
    const Vector3 dir = ray.direction.normalized();
    // A direction of no length cannot be normalised, and NaN or infinity would spread through the
    // shape's arithmetic.
    if (dir == Vector3::zero || !std::isfinite(dir.x) || !std::isfinite(dir.y) ||
        !std::isfinite(dir.z) || !std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) ||
        !std::isfinite(ray.origin.z))
        return false;
    Ray unit;
    unit.origin = ray.origin;
    unit.direction = dir;
    float distance = 0.0f;
    Vector3 normal;
    // On a miss the hit is left as the caller passed it. The negated comparison also turns away a
    // NaN distance.
    if (!IntersectRay(unit, distance, normal) || !(distance <= maxDistance)) return false;
    hit.collider = this;
    hit.distance = distance;
    hit.point = unit.GetPoint(distance);
    hit.normal = normal;
    return true;
}

// ---- sphere

Vector3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

// The largest scale axis sets the radius, so an uneven scale grows the sphere and does not squash
// it: radius 0.5 at scale (1, -3, 2) gives 1.5. A negative radius counts as 0.
float SphereCollider::worldRadius() const {
    const Vector3 s = Abs(transform()->lossyScale());
    return Mathf::Max(radius, 0.0f) * Mathf::Max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::IntersectRay(const Ray& ray, float& distance, Vector3& normal) const {
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    // Handles an origin inside or on the surface here, because EnterSphere is only right for
    // origins outside.
    if ((ray.origin - c).sqrMagnitude() <= r * r) {
        distance = 0.0f;
        normal = -ray.direction;
        return true;
    }
    if (!EnterSphere(ray, c, r, distance)) return false;
    normal = (ray.GetPoint(distance) - c).normalized();
    return true;
}

// ---- box

Bounds BoxCollider::bounds() const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 half = Abs(size) * 0.5f;
    // Starts as a point at the box's centre and grows over the eight transformed corners, which
    // gives the axis-aligned bounds of a rotated box.
    Bounds b(m.MultiplyPoint3x4(center), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign on one axis: i = 5 is +x, -y, +z.
        const Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                             i & 4 ? half.z : -half.z);
        b.Encapsulate(m.MultiplyPoint3x4(center + corner));
    }
    return b;
}

bool BoxCollider::IntersectRay(const Ray& ray, float& distance, Vector3& normal) const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // A flattened object has no inverse; treat it as having no volume.
    if (std::fabs(toWorld.determinant()) < 1e-12f) return false;
    const Matrix4x4 toLocal = toWorld.inverse();
    // The local ray keeps the world parameter: local point at t maps to world point at t.
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin) - center;
    // Must not be normalised, or t would stop being a world distance. At scale 2 with half size
    // 0.5, a ray along x from -5 has local origin -2.5 and direction 0.5, so it enters at t = 4,
    // where the world face lies at -1.
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    const Vector3 half = Abs(size) * 0.5f;

    // The box is the overlap of three slabs: tEnter is the latest entry and tExit the earliest
    // exit. Starting at 0 leaves out whatever lies behind the origin.
    float tEnter = 0.0f;
    float tExit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab never crosses its faces, so it misses when it starts outside
        // and is otherwise unrestricted by this axis. Skipping it also avoids dividing by zero.
        if (d[axis] == 0.0f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        // Entering through the face the ray meets first: the -half face when moving up the axis.
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // Strictly greater, so an edge hit keeps the earlier axis, and an origin lying on a face
        // counts as having started inside.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = Mathf::Min(tExit, t1);
        // Also rejects a box behind the ray, whose exit is negative while tEnter is at least 0.
        if (tEnter > tExit) return false;
    }
    distance = tEnter;
    if (enterAxis < 0) {
        normal = -ray.direction;  // started inside
        return true;
    }
    // Face normals go to world space by the inverse transpose: row `enterAxis` of toLocal.
    const Vector3 row(toLocal(enterAxis, 0), toLocal(enterAxis, 1), toLocal(enterAxis, 2));
    normal = (row * enterSign).normalized();
    return true;
}

// ---- capsule

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
    // Reduces the capsule to a world segment and a radius: its surface is the set of points at
    // distance r from the segment. Bounds and ray tests both work from this form.
    const Transform* t = transform();
    const Vector3 s = Abs(t->lossyScale());
    // Any value other than 0, 1 or 2 is treated as the y axis.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float axisScale = s[axis];
    // The modulo picks the two axes across the capsule; for y they are z and x.
    const float radialScale = Mathf::Max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    r = Mathf::Max(radius, 0.0f) * radialScale;
    // Height includes the round ends. Height 2 with radius 0.5 gives a half height of 1 and
    // segment ends 0.5 from the centre. A height below twice the radius is raised to it, so a and
    // b coincide and the capsule becomes a sphere.
    const float halfHeight = Mathf::Max(height * axisScale * 0.5f, r);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    const Vector3 worldAxis = t->TransformDirection(localAxis).normalized();
    const Vector3 c = t->TransformPoint(center);
    a = c - worldAxis * (halfHeight - r);
    b = c + worldAxis * (halfHeight - r);
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r = 0.0f;
    WorldSegment(a, b, r);
    // A capsule is the convex hull of its two end spheres, so the union of their boxes bounds it
    // exactly.
    Bounds out(a, Vector3(r, r, r) * 2.0f);
    out.Encapsulate(Bounds(b, Vector3(r, r, r) * 2.0f));
    return out;
}

bool CapsuleCollider::IntersectRay(const Ray& ray, float& distance, Vector3& normal) const {
    Vector3 a, b;
    float r = 0.0f;
    WorldSegment(a, b, r);
    if ((ray.origin - ClosestOnSegment(ray.origin, a, b)).sqrMagnitude() <= r * r) {
        distance = 0.0f;
        normal = -ray.direction;
        return true;
    }
    // The origin is outside every part, so the first entry into the capsule is the first entry
    // into the side of the cylinder (within the segment) or into one of the end spheres.
    float best = Mathf::Infinity;
    float t = 0.0f;
    // A sphere entry that lies within the cylinder does no harm, because the ray then met the side
    // earlier and the smaller distance wins.
    if (EnterSphere(ray, a, r, t)) best = Mathf::Min(best, t);
    if (EnterSphere(ray, b, r, t)) best = Mathf::Min(best, t);
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // With no segment there is no axis to divide by, and the end spheres alone describe the shape.
    if (len2 > 0.0f) {
        const Vector3 axis = ab / std::sqrt(len2);
        const Vector3 ao = ray.origin - a;
        // The ray and the offset without their parts along the axis.
        const Vector3 dp = ray.direction - axis * Vector3::Dot(ray.direction, axis);
        const Vector3 op = ao - axis * Vector3::Dot(ao, axis);
        const float qa = dp.sqrMagnitude();
        // Near zero the ray runs along the axis and can enter only through an end sphere.
        if (qa > 1e-12f) {
            // Across the axis this is a circle test: qa t² + 2 qb t + qc = 0, with qb as half the
            // linear factor.
            const float qb = Vector3::Dot(op, dp);
            const float qc = op.sqrMagnitude() - r * r;
            const float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                t = (-qb - std::sqrt(h)) / qa;
                const float along = Vector3::Dot(ray.GetPoint(t) - a, axis);
                // A point beyond either end of the segment is on the endless cylinder but not on
                // the capsule. Since along is not negative here, its square can be compared with
                // the squared length.
                if (t >= 0.0f && along >= 0.0f && along * along <= len2) best = Mathf::Min(best, t);
            }
        }
    }
    if (best == Mathf::Infinity) return false;
    distance = best;
    const Vector3 p = ray.GetPoint(best);
    // The direction from the nearest segment point is right for the side and for both round ends,
    // so the part that was hit need not be remembered.
    normal = (p - ClosestOnSegment(p, a, b)).normalized();
    return true;
}
