/*
 * Sends coins out and home on tweens, and finds the end by polling. OnEnable launches each coin;
 * the completion of its burst starts its flight, and the completion of the flight switches it off.
 * Update keeps no count or timer: a coin's own active flag is the only sign that it is still under
 * way, so a coin hidden by other code counts as arrived.
 */
#include "Components/CoinEffect.h"

#include "Services/SoundManager.h"
#include "platform/Core/GameObject.h"
#include "platform/Core/Random.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace Quorvane {

namespace {
const RegisterComponent<CoinEffect> registration("Quorvane.CoinEffect", 0, [](auto& t) {
    t.Field("endPoint", &CoinEffect::endPoint);
    t.Field("localEndPoint", &CoinEffect::localEndPoint);
    t.Field("minArea", &CoinEffect::minArea);
    t.Field("maxArea", &CoinEffect::maxArea);
    t.Field("minStartScale", &CoinEffect::minStartScale);
    t.Field("maxStartScale", &CoinEffect::maxStartScale);
    t.Field("endScale", &CoinEffect::endScale);
    t.Field("startMoveDurationMin", &CoinEffect::startMoveDurationMin);
    t.Field("startMoveDurationMax", &CoinEffect::startMoveDurationMax);
    t.Field("endMoveDurationMin", &CoinEffect::endMoveDurationMin);
    t.Field("endMoveDurationMax", &CoinEffect::endMoveDurationMax);
    t.Field("lifetimeRotationMin", &CoinEffect::lifetimeRotationMin);
    t.Field("lifetimeRotationMax", &CoinEffect::lifetimeRotationMax);
    t.Field("coins", &CoinEffect::coins);
    t.Field("OnComplete", &CoinEffect::OnComplete);
});
}  // namespace

void CoinEffect::OnEnable() {
    for (const Ref<Transform>& coin : coins)
        if (Transform* t = coin.TryGet()) Launch(t);
}

void CoinEffect::Launch(Transform* coin) {
    GameObject* g = coin->gameObject();
    // Tweens left from an earlier launch would otherwise keep driving the coin against the new
    // ones.
    Tween::Cancel(g);
    // An earlier flight may have left the coin under endPoint; the local values below are meant
    // relative to the effect.
    coin->SetParent(transform(), false);
    coin->localPosition = Vector3::zero;
    coin->localScale = Vector3::zero;
    coin->localRotation = Quaternion::identity;
    g->SetActive(true);

    const float burst = Random::Range(startMoveDurationMin, startMoveDurationMax);
    const float flight = Random::Range(endMoveDurationMin, endMoveDurationMax);
    const float scale = Random::Range(minStartScale, maxStartScale);
    const float spin = Random::Range(lifetimeRotationMin, lifetimeRotationMax);
    const float x = Random::Range(minArea, maxArea);
    const float y = Random::Range(minArea, maxArea);

    Tween::Scale(g, scale, burst);
    // Covers both legs: a burst of 1.5 s and a flight of 4.5 s give a spin of 6 s.
    Tween::RotateLocal(g, Vector3(0, 0, spin), burst + flight);
    // The callbacks run seconds later, when the coin or the effect may be destroyed, so they hold
    // Refs and test them instead of keeping raw pointers.
    Ref<GameObject> coinObject(g);
    Ref<CoinEffect> self(this);
    Tween::MoveLocal(g, Vector3(x, y, 0), burst).OnComplete([coinObject, self, flight] {
        GameObject* c = coinObject.TryGet();
        CoinEffect* effect = self.TryGet();
        if (!c || !effect) return;
        Tween::Scale(c, effect->endScale, flight);
        // After this the local target of zero means endPoint's centre. With no endPoint the coin
        // flies back to the effect's own centre.
        if (Transform* end = effect->endPoint.TryGet()) c->transform()->SetParent(end, true);
        Tween::MoveLocal(c, Vector3::zero, flight).OnComplete([coinObject] {
            if (SoundManager* sounds = SoundManager::Instance.TryGet()) sounds->HapticLight();
            if (GameObject* arrived = coinObject.TryGet()) arrived->SetActive(false);
        });
    });
}

void CoinEffect::Update() {
    // Destroyed coins are skipped, and an empty list completes at the first update.
    for (const Ref<Transform>& coin : coins)
        if (Transform* t = coin.TryGet(); t && t->gameObject()->activeSelf()) return;
    OnComplete.Invoke();
    gameObject()->SetActive(false);
}

}  // namespace Quorvane
