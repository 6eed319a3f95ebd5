// Infinite plane: points p with Dot(normal, p) + distance == 0; the normal side is positive.
#pragma once

#include "platform/Math/Mathf.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Vector3.h"

struct Plane {
    Vector3 normal;         // unit length (zero if built from a zero normal)
    float distance = 0.0f;  // signed distance from the plane to the origin, along normal

    constexpr Plane() = default;
    // Plane through `point` facing `inNormal` (any length).
    Plane(Vector3 inNormal, Vector3 point)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
    // Plane facing `inNormal` (any length) with the given distance term.
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    // Plane through three points; the normal follows Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    // Signed distance, positive on the normal's side.
    constexpr float GetDistanceToPoint(Vector3 point) const {
        return Vector3::Dot(normal, point) + distance;
    }
    // True on the normal's side (points on the plane count as behind).
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    constexpr Plane flipped() const {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    constexpr void Flip() { *this = flipped(); }

    // Intersects the ray with the plane. Returns true when the plane is ahead of the ray, with
    // `enter` the distance along it. Parallel: false, enter 0. Behind the origin: false, enter
    // the (negative) distance.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(along, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};
