// Axis-aligned box stored as centre and half-size (culling, picking, rope extents).
#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "platform/Math/Mathf.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Vector3.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis; negative means an empty/inverted box

    constexpr Bounds() = default;
    // Note: takes the full size, not the extents.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }

    // Grows the box just enough to include the point / the other box.
    constexpr void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
    }
    // Grows the size (not the extents) by `amount` on every axis; the centre stays.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

    // Inclusive: points on a face are inside.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Inclusive: boxes that only touch intersect.
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    // Slab test. On a hit, distance is how far along the ray the box is entered (0 when the
    // origin is inside). On a miss, returns false and sets distance to 0. A zero direction hits
    // only when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vector3 lo = min(), hi = max();
        float tEnter = 0.0f;
        float tExit = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis];
            const float d = ray.direction[axis];
            if (d == 0.0f) {
                // Parallel to this slab: inside it everywhere or nowhere.
                if (o < lo[axis] || o > hi[axis]) {
                    distance = 0.0f;
                    return false;
                }
                continue;
            }
            float t0 = (lo[axis] - o) / d;
            float t1 = (hi[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tEnter = Mathf::Max(tEnter, t0);
            tExit = Mathf::Min(tExit, t1);
            if (tEnter > tExit) {
                distance = 0.0f;
                return false;
            }
        }
        distance = tEnter;
        return true;
    }
    // The point of the box (surface or inside) nearest to `point`; `point` itself if inside.
    constexpr Vector3 ClosestPoint(Vector3 point) const {
        return Vector3::Min(Vector3::Max(point, min()), max());
    }
    // Squared distance from the point to the box; 0 inside.
    constexpr float SqrDistance(Vector3 point) const {
        return (point - ClosestPoint(point)).sqrMagnitude();
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
    friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

    std::string ToString() const {
        return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
    }
    friend std::ostream& operator<<(std::ostream& os, const Bounds& b) {
        return os << b.ToString();
    }
};
