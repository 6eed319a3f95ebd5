// Particle watchers and the fade driver: objects switch off once their systems are done, the
// celebration pool bursts only idle systems and winds down after Disable, the fade logs its
// alpha every frame.
#include <gtest/gtest.h>

#include "Components/Helper/CelebrationParticleSystem.h"
#include "Components/Helper/Fading.h"
#include "Components/Helper/ParticleEffect.h"
#include "Components/Helper/ParticleEffects.h"
#include "Components/Helper/PerfectCircle.h"
#include "platform/Platform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {

// Builds objects in code, runs frames of 0.125 s with Step and checks which objects are still
// switched on. The particle tests take their systems from one helper that makes them finite, so
// the expected moments follow from a duration and a frame count. Where a component should find its
// fields filled in when it is enabled, its object is made inactive, set up and then switched on.
// The ring and fade tests read scale, alpha and the log instead.
class ParticleWatchersTest : public EngineTest {
protected:
    // A one-shot system of `seconds` on a new object.
    static ParticleSystem* System(const std::string& name, float seconds,
                                  Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent);
        ParticleSystem* ps = g->AddComponent<ParticleSystem>();
        // A looping system would never finish, and the watchers wait for the finish.
        ps->loop = false;
        ps->playOnAwake = false;
        ps->duration = seconds;
        return ps;
    }
};

TEST_F(ParticleWatchersTest, WatchersSwitchTheirObjectOffOnceTheSystemsHaveStopped) {
    ParticleSystem* single = System("Puff", 0.375f);
    single->gameObject()->AddComponent<ParticleEffect>();
    GameObject* group = GameObject::Create("Sparks");
    // Kept off until the list is filled, because a watcher enabled with an empty list counts as
    // done, as the "Nothing" object below shows.
    group->SetActive(false);
    ParticleEffects* effects = group->AddComponent<ParticleEffects>();
    effects->ps = {System("Short", 0.25f), System("Long", 0.875f)};
    group->SetActive(true);
    GameObject* empty = GameObject::Create("Nothing");
    empty->AddComponent<ParticleEffects>();
    Step(1);
    EXPECT_FALSE(empty->activeSelf()) << "an empty list is done at once";
    EXPECT_TRUE(single->isPlaying());
    Step(4);  // 0.625 s
    // Five frames have passed, beyond the 0.375 s of "Puff" and the 0.25 s of "Short" but short of
    // the 0.875 s of "Long".
    EXPECT_FALSE(single->gameObject()->activeSelf());
    EXPECT_TRUE(group->activeSelf()) << "the long system still plays";
    // Nine frames make 1.125 s, so "Long" has ended too.
    Step(4);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(ParticleWatchersTest, TheCelebrationBurstsIdleSystemsAndWindsDownAfterDisable) {
    GameObject* party = GameObject::Create("Party");
    CelebrationParticleSystem* c = party->AddComponent<CelebrationParticleSystem>();
    for (int k = 0; k < 3; ++k) {
        // Ten seconds outlasts the 8 s loop below, so a system that has burst stays busy and the
        // active count can only climb.
        ParticleSystem* ps = System("Burst " + std::to_string(k), 10.0f, party->transform());
        // An inactive object is what marks a system as idle and free to burst.
        ps->gameObject()->SetActive(false);
        c->particleSystems.emplace_back(ps);
    }
    int bursts = 0;
    for (int frame = 0; frame < 64; ++frame) {  // 8 s: a burst about every 1.125 s
        Step(1);
        int active = 0;
        for (const auto& ps : c->particleSystems) {
            if (!ps->gameObject()->activeSelf()) continue;
            ++active;
            const Vector3 p = ps->transform()->localPosition;
            EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 0 && p.y <= 2) << p;
        }
        bursts = std::max(bursts, active);
    }
    EXPECT_EQ(bursts, 3) << "all three busy, and no fourth";
    c->Disable();
    // After 9 s in all, even the first burst, begun at about 1.125 s, has some 2 s left.
    Step(8);
    EXPECT_TRUE(party->activeSelf()) << "systems still showing";
    // This brings the total to 19 s; a burst begun just before Disable at 8 s would end by 18 s.
    Step(80);
    EXPECT_FALSE(party->activeSelf());
}

TEST_F(ParticleWatchersTest, ACelebrationWithoutAWaitSaysSoOnceAndNeverBursts) {
    CelebrationParticleSystem* c =
        GameObject::Create("Party")->AddComponent<CelebrationParticleSystem>();
    ParticleSystem* ps = System("Burst", 1.0f);
    ps->gameObject()->SetActive(false);
    c->particleSystems.emplace_back(ps);
    c->maxWaitForNextParticle = 0;
    // 2.5 s would hold two bursts at the usual pace, and twenty frames would show a message
    // repeated per frame.
    Step(20);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
    EXPECT_EQ(LoggedCount("maxWaitForNextParticle is 0"), 1);
}

TEST_F(ParticleWatchersTest, TheRingGrowsFadesAndSwitchesOff) {
    GameObject* ring = GameObject::Create("Ring");
    ring->SetActive(false);
    SpriteRenderer* sprite = ring->AddComponent<SpriteRenderer>();
    sprite->color = {1, 0.5f, 0, 0.2f};
    PerfectCircle* circle = ring->AddComponent<PerfectCircle>();
    circle->sprite = sprite;
    ring->SetActive(true);
    // No frame has run yet, so switching the object on is what replaced the alpha of 0.2.
    EXPECT_EQ(sprite->color.a, 1);
    Step(2);
    EXPECT_GT(ring->transform()->localScale.x, 1.5f);
    EXPECT_LT(sprite->color.a, 1);
    Step(4);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_NEAR(ring->transform()->localScale.x, 3.5f, 0.7f);
}

TEST_F(ParticleWatchersTest, TheFadeRunsToZeroInItsTimeAndLogsEveryFrame) {
    Fading* fade = GameObject::Create("Fade")->AddComponent<Fading>();
    // The returned 0.8 is the alpha change per second: 0.8 * 0.125 = 0.1 a frame, so going from 1
    // to 0 takes ten frames.
    EXPECT_FLOAT_EQ(fade->BeginFade(-1), 0.8f);
    LogCapture::Clear();
    Step(10);  // 1.25 s
    EXPECT_EQ(fade->alpha, 0);
    Step(2);
    // The count matches text inside a line, so "0.9" counts as well as "0": ten fading frames plus
    // two at rest give 12.
    EXPECT_EQ(LoggedCount("0"), 12);
    EXPECT_TRUE(Logged("0.9"));
    fade->BeginFade(1);
    Step(1);
    // One step up from exactly 0; had alpha kept falling during the two extra frames, this would
    // be below zero.
    EXPECT_FLOAT_EQ(fade->alpha, 0.1f);
}

}  // namespace
