/*
 * Answers overlap questions from the renderers' current bounds, with no physics and no stored
 * state. The boxes are aligned to the world axes, so a rotated sprite is judged by the upright box
 * around it.
 */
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
    return sr1.bounds().Intersects(sr2.bounds());
}

bool SpriteCollider::IsContains(const SpriteRenderer& sr1, const SpriteRenderer& sr2) {
    // Depth counts here: a centre inside the box in x and y still fails when its z lies outside.
    return sr1.bounds().Contains(sr2.bounds().center);
}

bool SpriteCollider::IsCircleOverlappedFully(const SpriteRenderer& spriteRenderer1,
                                             const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    // Widths 10 and 4 allow centres up to 3 apart. The absolute value makes the order of the
    // arguments irrelevant.
    return CentreDistance2D(a, b) <= std::abs(a.size().x - b.size().x) / 2;
}

bool SpriteCollider::IsCircleInCollision(const SpriteRenderer& spriteRenderer1,
                                         const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    // Widths 10 and 4 collide while the centres are less than 7 apart; at exactly 7 the circles
    // only touch.
    return CentreDistance2D(a, b) < (a.size().x + b.size().x) / 2;
}

bool SpriteCollider::IsBoxInCollision(const SpriteRenderer& spriteRenderer1,
                                      const SpriteRenderer& spriteRenderer2) {
    const Bounds a = spriteRenderer1.bounds(), b = spriteRenderer2.bounds();
    // Doubling the distance saves halving both sizes: widths 10 and 4 with centres 6 apart give 12
    // < 14, an overlap in x.
    return 2 * std::abs(a.center.x - b.center.x) < a.size().x + b.size().x &&
           2 * std::abs(a.center.y - b.center.y) < a.size().y + b.size().y;
}
