/*
 * Takes an effect from the pool, places it, sets its active state and starts its particles. The
 * caller gets the effect back, or nullptr when there is no pool or the pool yields nothing.
 */
#include "Controller/EffectController.h"

#include "Components/Helper/ObjectPool.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"

namespace {
const RegisterComponent<EffectController> registration("EffectController", 0, [](auto& t) {
    t.Field("pool", &EffectController::pool);
    t.Field("mainCamera", &EffectController::mainCamera);
    t.Field("uiCanvas", &EffectController::uiCanvas);
});
}  // namespace

GameObject* EffectController::Show(Vector3 position, int index, bool defaultShow, bool UIShow) {
    if (!pool) return nullptr;
    GameObject* effect = pool->Pool(index);
    if (!effect) return nullptr;
    // A UI effect without a canvas or camera falls back to the plain world position.
    if (UIShow && uiCanvas && mainCamera) {
        effect->transform()->SetParent(uiCanvas->transform());
        effect->transform()->SetPosition(mainCamera->WorldToScreenPoint(position));
    } else {
        effect->transform()->SetPosition(position);
    }
    // With defaultShow false the effect is handed back inactive, and switching it on is left to
    // the caller.
    effect->SetActive(defaultShow);
    if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play(true);
    return effect;
}
