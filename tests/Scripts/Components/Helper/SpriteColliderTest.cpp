// Sprite overlap tests on the renderers' world boxes: touching counts for IsCollided but not for
// IsBoxInCollision, containment of the centre, and the two circle tests.
#include <gtest/gtest.h>

#include "Components/Helper/SpriteCollider.h"
#include "platform/Platform.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {

class SpriteColliderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite.rect = {0, 0, 200, 200};  // 2 x 2 units at 100 pixels per unit
        sprite.pixelsPerUnit = 100;
    }
    SpriteRenderer* At(Vector3 position, float scale = 1) {
        GameObject* g = GameObject::Create("Sprite");
        g->transform()->localPosition = position;
        g->transform()->localScale = {scale, scale, 1};
        SpriteRenderer* r = g->AddComponent<SpriteRenderer>();
        r->sprite = &sprite;
        return r;
    }
    Sprite sprite;
};

struct Case {
    Vector3 second;
    float scale;
    bool collided, contains, overlappedFully, circle, box;
};

TEST_F(SpriteColliderTest, TheTestsFollowTheBoxesTheyCompare) {
    const Case cases[] = {
        {{2, 0, 0}, 1, true, false, false, false, false},       // touching edges
        {{0.9f, 0, 0}, 1, true, true, false, true, true},       // about half over
        {{0.2f, 0, 0}, 0.5f, true, true, true, true, true},     // small one well inside
        {{1.5f, 1.5f, 0}, 1, true, false, false, false, true},  // corners overlap, circles not
        {{5, 0, 0}, 1, false, false, false, false, false},
    };
    const SpriteRenderer* first = At({0, 0, 0});
    for (const Case& c : cases) {
        const SpriteRenderer* second = At(c.second, c.scale);
        EXPECT_EQ(SpriteCollider::IsCollided(*first, *second), c.collided) << c.second;
        EXPECT_EQ(SpriteCollider::IsContains(*first, *second), c.contains) << c.second;
        EXPECT_EQ(SpriteCollider::IsCircleOverlappedFully(*first, *second), c.overlappedFully)
            << c.second;
        EXPECT_EQ(SpriteCollider::IsCircleInCollision(*first, *second), c.circle) << c.second;
        EXPECT_EQ(SpriteCollider::IsBoxInCollision(*first, *second), c.box) << c.second;
    }
}

}  // namespace
