#include "Components/Showcase/ShowcasePlayer.h"

#include <string>

#include "Components/Helper/MathParabola.h"
#include "Components/Helper/SwipeGesture.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<ShowcasePlayer> registration("ShowcasePlayer", 0, [](auto& t) {
    t.Field("waypoints", &ShowcasePlayer::waypoints);
    t.Field("speed", &ShowcasePlayer::speed);
    t.Field("next", &ShowcasePlayer::next);
    t.Field("step", &ShowcasePlayer::step);
});
}  // namespace

void ShowcasePlayer::OnEnable() {
    SwipeGesture::OnSwipe.Add(this, &ShowcasePlayer::OnSwipe);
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
        next = ((next + step) % count + count) % count;
    } else if (hop < 0) {
        hop = 0;
    }
}

void ShowcasePlayer::Update() {
    Transform* t = transform();
    Vector3 p = t->position();
    p.y = groundY_;
    const int count = static_cast<int>(waypoints.size());
    if (count > 0) {
        next = ((next % count) + count) % count;
        if (const Transform* goal = waypoints[next].TryGet()) {
            Vector3 target = goal->position();
            target.y = groundY_;
            const Vector3 to = target - p;
            if (to.magnitude() <= kArrive) {
                next = ((next + step) % count + count) % count;
            } else {
                p = Vector3::MoveTowards(p, target, speed * Time::deltaTime());
                t->SetRotation(Quaternion::LookRotation(to.normalized(), Vector3::up));
            }
        }
    }
    if (hop >= 0) {
        hop += Time::deltaTime();
        const float f = hop / kHopSeconds;
        if (f >= 1)
            hop = -1;
        else
            p.y = MathParabola::Parabola(p, p, kHopHeight, f).y;
    }
    t->SetPosition(p);
}
