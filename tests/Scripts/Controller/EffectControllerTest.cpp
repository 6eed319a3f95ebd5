// Pooled effects shown at a world point: in the world, or on the UI canvas at the point's place on
// the screen; shown or kept hidden, their particles started either way.
#include <gtest/gtest.h>

#include "Components/Helper/ObjectPool.h"
#include "Controller/EffectController.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/UI/Canvas.h"
#include "support/EngineTest.h"

namespace {

class EffectControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* holder = GameObject::Create("Effects");
        // The holder stays inactive until the pool has its preload count and templates, so the
        // pool does not wake up with an empty list. Activating it earlier would break the order
        // this setup relies on.
        holder->SetActive(false);
        pool = holder->AddComponent<ObjectPool>();
        pool->noOfPreloadObjects = 2;
        for (const char* name : {"Pop", "Spark"}) {
            GameObject* t = GameObject::Create(name);
            t->SetActive(false);
            auto* particles = t->AddComponent<ParticleSystem>();
            // With playOnAwake off, a playing system can only have been started by Show; looping
            // keeps it from running out before the test looks.
            particles->playOnAwake = false;
            particles->loop = true;
            // The order of the names is the template index that Show takes: 0 is "Pop", 1 is
            // "Spark".
            pool->prefabs.emplace_back(t);
        }
        holder->SetActive(true);
        effects = holder->AddComponent<EffectController>();
        effects->pool = pool;
        // Looking along +z from the origin: a point straight ahead is the screen's centre.
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        effects->mainCamera = camera;
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        effects->uiCanvas = canvas;
    }
    ObjectPool* pool = nullptr;
    EffectController* effects = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EffectControllerTest, ShowPlacesThePooledEffectInTheWorldOrOnTheCanvas) {
    struct Case {
        bool defaultShow;
        bool UIShow;
    };
    const Vector3 ahead(0, 0, 5);
    // A point on the camera's axis projects to half the width and half the height. The 5 is its
    // distance ahead; only x and y are compared on the canvas.
    const Vector3 centre(static_cast<float>(Screen::width()) / 2,
                         static_cast<float>(Screen::height()) / 2, 5);
    // Covers the four combinations of shown or hidden with world or canvas, so neither flag can
    // quietly depend on the other.
    for (const Case& c :
         {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        GameObject* effect = effects->Show(ahead, 1, c.defaultShow, c.UIShow);
        ASSERT_NE(effect, nullptr);
        const std::string which = std::string(c.defaultShow ? "shown" : "hidden") +
                                  (c.UIShow ? " on the canvas" : " in the world");
        EXPECT_EQ(effect->name(), "Spark") << "template 1, " << which;
        EXPECT_EQ(effect->activeSelf(), c.defaultShow) << which;
        if (c.UIShow) {
            EXPECT_EQ(effect->transform()->parent(), canvas->transform()) << which;
            const Vector3 at = effect->transform()->position();
            EXPECT_NEAR(at.x, centre.x, 1e-3) << which;
            EXPECT_NEAR(at.y, centre.y, 1e-3) << which;
        } else {
            // In the world the effect stays under the pool's own transform and sits exactly on the
            // point, with no projection involved.
            EXPECT_EQ(effect->transform()->parent(), pool->transform()) << which;
            EXPECT_EQ(effect->transform()->position(), ahead) << which;
        }
        if (c.defaultShow) {
            EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying()) << which;
            effect->SetActive(false);  // back to the pool for the next case
        }
    }
}

TEST_F(EffectControllerTest, ShowWithoutAPoolOrCameraStillDoesWhatItCan) {
    effects->mainCamera = nullptr;
    // Even with the canvas asked for, a missing camera means there is nothing to project with, so
    // the position is passed on unchanged.
    GameObject* effect = effects->Show(Vector3(1, 2, 3), 0, true, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), "Pop");
    EXPECT_EQ(effect->transform()->position(), Vector3(1, 2, 3)) << "no camera: the world point";
    effects->pool = nullptr;
    // With no pool there is nothing to take an effect from; Show answers null, which callers have
    // to expect.
    EXPECT_EQ(effects->Show(Vector3(1, 2, 3), 0, true, false), nullptr);
}

}  // namespace
