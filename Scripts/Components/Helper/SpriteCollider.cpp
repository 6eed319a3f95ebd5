#include "Components/Helper/SpriteCollider.h"

#include <cmath>

#include "platform/Presentation/Renderer.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<SpriteCollider> registration("SpriteCollider");

float CentreDistance2D(const Bounds& a, const Bounds& b) {
    return std::hypot(a.center.x - b.center.x, a.center.y - b.center.y);
}
}  // namespace

bool SpriteCollider::IsCollided(const SpriteRenderer& sr1, const SpriteRenderer& sr2) {
    const Bounds a = sr1.bounds(), b = sr2.bounds();
    const Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y &&
           amin.z <= bmax.z && bmin.z <= amax.z;
}

bool SpriteCollider::IsContains(const SpriteRenderer& sr1, const SpriteRenderer& sr2) {
    return sr1.bounds().Contains(sr2.bounds().center);
}

bool SpriteCollider::IsCircleOverlappedFully(const SpriteRenderer& spriteRenderer1,
                                             const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    return CentreDistance2D(a, b) <= std::abs(a.size().x - b.size().x) / 2;
}

bool SpriteCollider::IsCircleInCollision(const SpriteRenderer& spriteRenderer1,
                                         const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    return CentreDistance2D(a, b) < (a.size().x + b.size().x) / 2;
}

bool SpriteCollider::IsBoxInCollision(const SpriteRenderer& spriteRenderer1,
                                      const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    return 2 * std::abs(a.center.x - b.center.x) < a.size().x + b.size().x &&
           2 * std::abs(a.center.y - b.center.y) < a.size().y + b.size().y;
}
