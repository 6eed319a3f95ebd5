// SpriteCollider: overlap tests on the world bounding boxes of two sprite renderers. Width is a
// box's x size, height its y size; the circle tests take the width as the diameter.
#pragma once

#include "platform/Core/Component.h"

class SpriteRenderer;

class SpriteCollider : public Component {
public:
    // The boxes overlap or touch on each of x, y and z.
    static bool IsCollided(const SpriteRenderer& sr1, const SpriteRenderer& sr2);
    // The box of sr1 holds the centre of sr2's.
    static bool IsContains(const SpriteRenderer& sr1, const SpriteRenderer& sr2);
    // One circle lies inside the other: centre distance in x, y ≤ |w1 − w2| ÷ 2.
    static bool IsCircleOverlappedFully(const SpriteRenderer& spriteRenderer1,
                                        const SpriteRenderer& spriteRenderer2);
    // Centre distance in x, y < (w1 + w2) ÷ 2.
    static bool IsCircleInCollision(const SpriteRenderer& spriteRenderer1,
                                    const SpriteRenderer& spriteRenderer2);
    // 2 |Δx| < w1 + w2 and 2 |Δy| < h1 + h2 (z ignored): touching boxes do not count.
    static bool IsBoxInCollision(const SpriteRenderer& spriteRenderer1,
                                 const SpriteRenderer& spriteRenderer2);
};
