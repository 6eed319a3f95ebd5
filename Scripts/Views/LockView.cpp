/*
 * Plays the lock's opening and, for level design, rebuilds the attachments that hold its two
 * ropes. Unlock is a coroutine, which the key starts with StartCoroutine when its flight ends. The
 * Initialise without parameters runs the other overload once per rope, pairing each rope with its
 * own hold point.
 */
#include "Views/LockView.h"

#include "Views/PinView.h"
#include "Views/RopeView.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animator.h"
#include "platform/Rope/ParticleAttachment.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Seconds of game time the unlock animation plays before the lock goes away.
constexpr float kUnlockSeconds = 0.3f;

const RegisterComponent<LockView> registration("LockView", 0, [](auto& t) {
    t.Field("anim", &LockView::anim);
    t.Field("ropeView1", &LockView::ropeView1);
    t.Field("ropeView2", &LockView::ropeView2);
    t.Field("locked", &LockView::locked);
    t.Field("t1", &LockView::t1);
    t.Field("t2", &LockView::t2);
    t.Method("Initialise", static_cast<void (LockView::*)()>(&LockView::Initialise));
});
}  // namespace

Routine LockView::Unlock() {
    locked = false;
    if (anim) anim->CrossFade("Unlock", 0.0f);
    co_await WaitForSeconds(kUnlockSeconds);
    gameObject()->SetActive(false);
}

void LockView::Initialise() {
    Initialise(ropeView1.TryGet(), t1.TryGet());
    Initialise(ropeView2.TryGet(), t2.TryGet());
}

void LockView::Initialise(RopeView* ropeView, Transform* t) {
    // A lock may have just one rope set; the empty one is passed over.
    if (!ropeView) return;
    GameObject* holder = ropeView->gameObject();
    // Removed immediately rather than later, so the old attachments never hold the rope beside the
    // new ones, and a repeated run still ends with three.
    for (ParticleAttachment* a : holder->GetComponents<ParticleAttachment>()) DestroyImmediate(a);
    // Listed along the rope: first pin, hold point, second pin. A missing pin or hold point still
    // gets its attachment, with a null target.
    const std::pair<Transform*, int> holds[] = {
        {ropeView->pinViews[0] ? ropeView->pinViews[0]->transform() : nullptr, 0},
        {t, 1},
        {ropeView->pinViews[1] ? ropeView->pinViews[1]->transform() : nullptr, 2}};
    for (const auto& [target, group] : holds) {
        auto* a = holder->AddComponent<ParticleAttachment>();
        a->attachmentType = AttachmentType::Dynamic;
        a->target = target;
        a->particleGroup = ParticleGroupRef(group);
    }
}
