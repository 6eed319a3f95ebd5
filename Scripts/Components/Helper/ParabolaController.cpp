/*
 * Advances a follow time each frame and moves the object to the matching point on a ParabolaFly
 * path. Start builds the path from the root's markers; until then the queries answer with fallback
 * values and a follow can't begin. FollowParabola re-reads the markers and rewinds the time, then
 * Update steps it until it reaches the path's duration. StopFollow works through the same end
 * condition.
 */
#include "Components/Helper/ParabolaController.h"

#include "Components/Helper/WarnOnce.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ParabolaController> registration("ParabolaController", 0, [](auto& t) {
    t.Field("Speed", &ParabolaController::Speed);
    t.Field("ParabolaRoot", &ParabolaController::ParabolaRoot);
    t.Field("Autostart", &ParabolaController::Autostart);
    t.Field("Animation", &ParabolaController::Animation);
    t.Field("nextParbola", &ParabolaController::nextParbola);
    t.Field("animationTime", &ParabolaController::animationTime);
    t.Method("FollowParabola", &ParabolaController::FollowParabola);
    t.Method("StopFollow", &ParabolaController::StopFollow);
});
}  // namespace

void ParabolaController::Start() {
    GameObject* root = ParabolaRoot.TryGet();
    if (!root) {
        WarnOnce(warned_, [&] { return "ParabolaController on " + name() + ": no ParabolaRoot"; });
        return;
    }
    // The constructor throws when the root has an even number of markers, and Start lets that pass
    // to its caller.
    parabolaFly = std::make_unique<ParabolaFly>(root->transform());
    if (Autostart) {
        Refresh(Speed);
        FollowParabola();
    }
}

// Needs an existing parabolaFly; the callers check for it or have just built it.
void ParabolaController::Refresh(float speed) {
    parabolaFly->RefreshTransforms(speed);
    if (parabolaFly->HasDegenerateArc())
        WarnOnce(warned_, [&] {
            return "ParabolaController on " + name() +
                   ": an arc with coincident points stays on its start";
        });
}

// Replays from the first marker at the current Speed, also while a follow is already running.
void ParabolaController::FollowParabola() {
    if (!parabolaFly) return;
    Refresh(Speed);
    animationTime = 0;
    if (!parabolaFly->Points.empty()) transform()->SetPosition(parabolaFly->Points[0]->position());
    Animation = true;
}

// Only moves the time past the end of the path: the next Update then clears Animation, and the
// object stays where it is.
void ParabolaController::StopFollow() {
    animationTime = kStopped;
}

void ParabolaController::RefreshTransforms(float speed) {
    if (parabolaFly) Refresh(speed);
}

float ParabolaController::GetDuration() const {
    return parabolaFly ? parabolaFly->GetDuration() : 0;
}

Vector3 ParabolaController::GetPositionAtTime(float time) const {
    return parabolaFly ? parabolaFly->GetPositionAtTime(time) : transform()->position();
}

std::vector<Ref<Transform>> ParabolaController::getPoints() const {
    return parabolaFly ? parabolaFly->Points : std::vector<Ref<Transform>>{};
}

Vector3 ParabolaController::getHighestPoint(int parabolaIndex) const {
    return parabolaFly ? parabolaFly->getHighestPoint(parabolaIndex) : Vector3::zero;
}

void ParabolaController::Update() {
    // Cleared before the early return so that the flag lasts a single frame.
    nextParbola = false;
    if (!Animation || !parabolaFly) return;
    if (animationTime < parabolaFly->completeDuration) {
        // The index is taken on both sides of the time step. With arcs of 2 s and 3 s, a step from
        // 1.95 to 2.05 goes from arc 0 to arc 1 and sets nextParbola.
        int before = 0, after = 0;
        parabolaFly->GetParabolaIndexAtTime(animationTime, before);
        animationTime += Time::deltaTime();
        parabolaFly->GetParabolaIndexAtTime(animationTime, after);
        transform()->SetPosition(parabolaFly->GetPositionAtTime(animationTime));
        nextParbola = before != after;
    } else {
        // Reaching the duration exactly ends the follow as passing it does.
        animationTime = kStopped;
        Animation = false;
    }
}

// This is the true distance only for a direction of length 1; a direction of length 2 doubles the
// result.
float ParabolaController::DistanceToLine(const Ray& ray, Vector3 point) {
    return Vector3::Cross(ray.direction, point - ray.origin).magnitude();
}

Vector3 ParabolaController::ClosestPointInLine(const Ray& ray, Vector3 point) {
    return ray.GetPoint(Vector3::Dot(point - ray.origin, ray.direction));
}
