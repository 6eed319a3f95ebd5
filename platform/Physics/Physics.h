// Raycasts against the colliders of the loaded scenes, with layer masks and trigger rules.
#pragma once

#include <vector>

#include "platform/Math/Mathf.h"
#include "platform/Math/Ray.h"
#include "platform/Math/Vector3.h"
#include "platform/Physics/Collider.h"
#include "platform/Physics/LayerMask.h"

class GameObject;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,     // triggers are never hit
    Collide,    // triggers are hit
};

// One hit. The pointers are valid until the end of the frame; keep a Ref to hold on longer.
struct RaycastHit {
    Collider* collider = nullptr;  // null when nothing was hit
    Vector3 point;                 // world space
    Vector3 normal;                // world space, unit, facing out of the shape
    float distance = 0.0f;         // world units from the ray's origin

    GameObject* gameObject() const;  // the collider's object, or null
    Transform* transform() const;    // the collider's transform, or null
};

struct Physics {
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Whether triggers are hit by queries that use QueryTriggerInteraction::UseGlobal. Back to
    // true at every Engine::Init.
    static inline bool queriesHitTriggers = true;

    // Colliders considered: enabled ones on active objects of loaded scenes whose layer is in
    // layerMask. A hit counts when its distance is <= maxDistance. A zero or non-finite
    // direction, a non-finite origin, or a NaN or negative maxDistance hits nothing. A ray that
    // starts inside a collider hits it at distance 0 (see Collider::Raycast).
    //
    // The nearest hit; on equal distances the one on the object created first.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Every hit collider once, nearest first (ties by object creation order).
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
};
