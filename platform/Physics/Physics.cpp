/*
 * Answers raycasts by testing the colliders one after another, with no spatial index, so the cost
 * grows with their number. The public overloads end up in Cast, which has Prepare check and
 * normalise the ray, filters by enabled flag, trigger rule and layer, and collects the hits in
 * creation order. Raycast then picks the nearest and RaycastAll sorts them. The only state kept
 * here is the global trigger switch, which a run reset turns back on.
 */
#include "platform/Physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Core/RunState.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"

namespace {

const bool registered = [] {
    platform::RegisterRunReset([] { Physics::queriesHitTriggers = true; });
    return true;
}();

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The ray with a unit direction, or false when the query can hit nothing.
bool Prepare(const Ray& ray, float maxDistance, Ray& out) {
    // Written as a negated >= so that NaN, which fails every comparison, is refused too. Infinity
    // passes and means no limit.
    if (!(maxDistance >= 0.0f) || !Finite(ray.origin) || !Finite(ray.direction)) return false;
    out.origin = ray.origin;
    // With a unit direction, distances along the ray are world units: (0, 0, 5) becomes (0, 0, 1),
    // and maxDistance needs no scaling.
    out.direction = ray.direction.normalized();
    return out.direction != Vector3::zero;
}

bool HitsTriggers(QueryTriggerInteraction query) {
    switch (query) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    // Reached only for UseGlobal; the other two choices override the global switch.
    return Physics::queriesHitTriggers;
}

// Every hit within reach, in collider creation order.
std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, int layerMask,
                             QueryTriggerInteraction query) {
    std::vector<RaycastHit> hits;
    Ray unit;
    if (!Prepare(ray, maxDistance, unit)) return hits;
    const bool triggers = HitsTriggers(query);
    // Unsigned, so that testing bit 31 is an ordinary bit test.
    const auto mask = static_cast<unsigned>(layerMask);
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (!c->enabled() || (c->isTrigger && !triggers)) continue;
        const int layer = c->gameObject()->layer;
        // The range is checked before the shift, because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined. With the default mask ~4, an object on layer 2 is
        // skipped here.
        if (layer < 0 || layer >= LayerMask::kLayerCount || !(mask & (1u << layer))) continue;
        RaycastHit hit;
        if (c->Raycast(unit, hit, maxDistance)) hits.push_back(hit);
    }
    return hits;
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    const std::vector<RaycastHit> hits = Cast(ray, maxDistance, layerMask, query);
    // On a miss the caller's hit is left untouched, so its old contents say nothing about this
    // query.
    if (hits.empty()) return false;
    // First of the nearest: min_element keeps the earliest on ties.
    hit = *std::min_element(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, query);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction query) {
    Ray ray;  // the constructor would normalise; Prepare does that and also rejects NaN
    ray.origin = origin;
    ray.direction = direction;
    return Raycast(ray, hit, maxDistance, layerMask, query);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction query) {
    std::vector<RaycastHit> hits = Cast(ray, maxDistance, layerMask, query);
    // The stable sort keeps creation order among equal distances: hits A at 2, B at 1 and C at 1
    // come out as B, C, A.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction query) {
    // Filled field by field as in Raycast, so Prepare sees the caller's raw values.
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;
    return RaycastAll(ray, maxDistance, layerMask, query);
}
