#include "Views/KeyView.h"

#include <algorithm>
#include <cmath>

#include "Global/Vect.h"
#include "Views/LockView.h"
#include "Views/RopeView.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/Rope.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace {
// Seconds of game time: the freed key flies to its lock, then shrinks away.
constexpr float kKeyFlightSeconds = 0.3f;
constexpr float kKeyShrinkSeconds = 0.2f;

const RegisterComponent<KeyView> registration("KeyView", 0, [](auto& t) {
    t.Field("ropeView", &KeyView::ropeView);
    t.Field("lockView", &KeyView::lockView);
    t.Field("locked", &KeyView::locked);
    t.Field("along", &KeyView::along);
    t.Field("badge", &KeyView::badge);
});
}  // namespace

void KeyView::Update() {
    if (!locked || !ropeView) return;
    // The rope's own colour, not its strain blink.
    if (badge) badge->color = ropeView->currentColor;
    if (!ropeView->rope) return;
    const auto& indexes = ropeView->solverIndexes;
    // Before the rope has started the key stays where it is.
    if (indexes.empty()) return;
    const auto last = static_cast<float>(indexes.size() - 1);
    // Out of range (or not a number) reads as the nearer end.
    const float at = (along > 0.0f ? std::min(along, 1.0f) : 0.0f) * last;
    transform()->SetPosition(
        ropeView->rope->GetParticlePosition(indexes[static_cast<size_t>(std::floor(at + 0.5f))]));
}

void KeyView::Unlock() {
    locked = false;
    if (!lockView) return;
    const Ref<KeyView> self = this;
    const Ref<LockView> lock = lockView;
    Tween::Move(gameObject(), lockView->transform()->position(), kKeyFlightSeconds)
        .OnComplete([self, lock] {
            if (self) Tween::Scale(self->gameObject(), Vect::zero, kKeyShrinkSeconds);
            if (lock && lock->gameObject()->activeInHierarchy())
                lock->StartCoroutine(lock->Unlock());
        });
}
