// Colliders: sphere, box and capsule shapes on a game object, found by raycasts.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Bounds.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Vector3.h"

struct RaycastHit;

// Base of the shapes. Shapes are given in the object's local space and follow its transform
// (position, rotation, scale) every query; nothing is cached. A disabled collider, or one on an
// inactive object, is skipped by queries. `enabled` is the component's flag (setEnabled).
class Collider : public Component {
public:
    // A trigger is still hit by raycasts unless the query or Physics::queriesHitTriggers says
    // otherwise.
    bool isTrigger = false;

    // World-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Casts against this collider alone, ignoring layers, triggers and the enabled flag.
    // `ray` is in world space (its direction need not be unit); a hit within maxDistance fills
    // `hit` and returns true. A ray that starts inside the shape hits at distance 0, at its
    // origin, with the normal facing back along the ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

    // Nearest entry of the world ray (unit direction) into the shape: distance >= 0 and the
    // outward world normal there. Rays starting inside give 0 and -direction.
    virtual bool IntersectRay(const Ray& ray, float& distance, Vector3& normal) const = 0;
};

// A sphere. The radius is scaled by the largest absolute axis of the object's world scale.
class SphereCollider : public Collider {
public:
    Vector3 center;       // local space
    float radius = 0.5f;  // local units, >= 0 (negative counts as 0)

    Vector3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float& distance, Vector3& normal) const override;
};

// A box, oriented with the object: any rotation and scale of the transform (parents included)
// applies. An object scaled to zero on an axis has a box no ray hits.
class BoxCollider : public Collider {
public:
    Vector3 center;                  // local space
    Vector3 size{1.0f, 1.0f, 1.0f};  // local units, full size per axis (sign ignored)

    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float& distance, Vector3& normal) const override;
};

// A capsule: a segment along one local axis with a radius, the caps included in `height`.
// The radius is scaled by the larger absolute scale of the two other axes, the height by the
// absolute scale of its own axis; a height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center;       // local space
    float radius = 0.5f;  // local units, >= 0
    float height = 2.0f;  // local units, end to end, caps included
    int direction = 1;    // 0 = x, 1 = y, 2 = z axis of the object; anything else counts as y

    // The world ends of the inner segment and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& r) const;
    Bounds bounds() const override;
    bool IntersectRay(const Ray& ray, float& distance, Vector3& normal) const override;
};
