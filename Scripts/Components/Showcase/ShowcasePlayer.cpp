/*
 * Walks an object round a ring of waypoints, while swipes turn it back or make it hop. Update
 * moves it in the plane at groundY_, steering by the path corners Heading supplies, then adds the
 * hop's height and writes the position once. Swipes arrive through a static event held only while
 * enabled, and they change just next, step and hop, which the following Update reads.
 */
#include "Components/Showcase/ShowcasePlayer.h"

#include <string>

#include "Components/Helper/MathParabola.h"
#include "Components/Helper/SwipeGesture.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/NavMeshHit.h"
#include "platform/Navigation/NavMeshPath.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ShowcasePlayer> registration("ShowcasePlayer", 0, [](auto& t) {
    t.Field("waypoints", &ShowcasePlayer::waypoints);
    t.Field("speed", &ShowcasePlayer::speed);
    t.Field("next", &ShowcasePlayer::next);
    t.Field("step", &ShowcasePlayer::step);
    t.Field("landingRing", &ShowcasePlayer::landingRing);
});
}  // namespace

void ShowcasePlayer::OnEnable() {
    SwipeGesture::OnSwipe.Add(this, &ShowcasePlayer::OnSwipe);
    // The height at enabling becomes the ground level. Update starts from it every frame, so hop
    // heights do not add up.
    groundY_ = transform()->position().y;
}

void ShowcasePlayer::OnDisable() {
    SwipeGesture::OnSwipe.Remove(this, &ShowcasePlayer::OnSwipe);
}

void ShowcasePlayer::OnSwipe(const std::string& swipeDirection, Vector3 /*swipeRotation*/,
                             Vector3 /*playerRotateDirection*/) {
    if (swipeDirection == "left" || swipeDirection == "right") {
        const int count = static_cast<int>(waypoints.size());
        if (count == 0) return;
        step = -step;
        // Stepping once in the new direction aims at the waypoint just left. The second modulo
        // mends C++'s negative remainders: next 0 with step -1 of 4 gives 3.
        next = ((next + step) % count + count) % count;
    } else if (hop < 0) {
        // Every other direction hops; a hop in progress is not restarted.
        hop = 0;
    }
}

Vector3 ShowcasePlayer::Heading(Vector3 from, Vector3 goal) {
    repath_ -= Time::deltaTime();
    // The path is kept until the timer runs out or the goal has moved more than kArrive from the
    // one it was made for.
    if (repath_ <= 0 || (goal - pathGoal_).sqrMagnitude() > kArrive * kArrive) {
        repath_ = kRepathSeconds;
        pathGoal_ = goal;
        corners_.clear();
        // The floor's mesh reaches only so far around the walker: head for a point within it.
        const Vector3 near = from + Vector3::ClampMagnitude(goal - from, kPathReach);
        NavMeshHit onMesh;
        NavMeshPath path;
        // If either call fails, corners_ stays empty and the walker heads straight for the goal.
        if (NavMesh::SamplePosition(near, onMesh, kPathReach, NavMesh::AllAreas) &&
            NavMesh::CalculatePath(from, onMesh.position, NavMesh::AllAreas, path))
            corners_ = path.corners;
        if (!corners_.empty()) corners_.erase(corners_.begin());  // where it stands
    }
    while (!corners_.empty()) {
        Vector3 corner = corners_.front();
        // Flattened to the walking height, so a corner's own height cannot keep it from counting
        // as reached.
        corner.y = groundY_;
        if ((corner - from).magnitude() > kArrive) return corner;
        corners_.erase(corners_.begin());
    }
    return goal;
}

void ShowcasePlayer::Update() {
    Transform* t = transform();
    Vector3 p = t->position();
    p.y = groundY_;
    const int count = static_cast<int>(waypoints.size());
    if (count > 0) {
        // Wrapped before indexing, as the field can be set from the scene or the list may have
        // shrunk.
        next = ((next % count) + count) % count;
        if (const Transform* goal = waypoints[next].TryGet()) {
            Vector3 target = goal->position();
            target.y = groundY_;
            if ((target - p).magnitude() <= kArrive) {
                next = ((next + step) % count + count) % count;
            } else {
                const Vector3 heading = Heading(p, target);
                // Taken before p moves: Heading's point is still more than kArrive away, so there
                // is a direction to face even if this step reaches it.
                const Vector3 to = heading - p;
                p = Vector3::MoveTowards(p, heading, speed * Time::deltaTime());
                t->SetRotation(Quaternion::LookRotation(to.normalized(), Vector3::up));
            }
        }
    }
    if (hop >= 0) {
        // hop is the time in the air so far; a negative value means no hop.
        hop += Time::deltaTime();
        const float f = hop / kHopSeconds;
        if (f >= 1) {
            hop = -1;
            if (GameObject* ring = landingRing.TryGet()) {
                // p.y is still the ground level here, so the ring appears just above the landing
                // spot.
                ring->transform()->SetPosition({p.x, p.y + kRingLift, p.z});
                ring->SetActive(true);
            }
        } else
            p.y = MathParabola::Parabola(p, p, kHopHeight, f).y;
    }
    t->SetPosition(p);
}
