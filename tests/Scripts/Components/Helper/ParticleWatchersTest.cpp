// Particle watchers and the fade driver: objects switch off once their systems are done, the
// celebration pool bursts only idle systems and winds down after Disable, the fade logs its
// alpha every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

class ParticleWatchersTest : public EngineTest {
protected:
    // A one-shot system of `seconds` on a new object.
    static ParticleSystem* System(const std::string& name, float seconds,
                                  Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent);
        ParticleSystem* ps = g->AddComponent<ParticleSystem>();
        // A looping system would never finish, and the watchers wait for the end. With playOnAwake
        // off, starting the system is left to the component under test.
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
    // The group stays inactive until its list is filled, since an empty list counts as done and
    // would switch the object off.
    group->SetActive(false);
    ParticleEffects* effects = group->AddComponent<ParticleEffects>();
    effects->ps = {System("Short", 0.25f), System("Long", 0.875f)};
    group->SetActive(true);
    GameObject* empty = GameObject::Create("Nothing");
    empty->AddComponent<ParticleEffects>();
    Step(1);
    EXPECT_FALSE(empty->activeSelf()) << "an empty list is done at once";
    EXPECT_TRUE(single->isPlaying());
    // Five frames make 0.625 s: past the 0.375 s of the single system and the 0.25 s of the short
    // one, but before the 0.875 s of the long one. Four more make 1.125 s, when the long one is
    // over too.
    Step(4);  // 0.625 s
    EXPECT_FALSE(single->gameObject()->activeSelf());
    EXPECT_TRUE(group->activeSelf()) << "the long system still plays";
    Step(4);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(ParticleWatchersTest, TheCelebrationBurstsIdleSystemsAndWindsDownAfterDisable) {
    GameObject* party = GameObject::Create("Party");
    CelebrationParticleSystem* c = party->AddComponent<CelebrationParticleSystem>();
    for (int k = 0; k < 3; ++k) {
        // Each system lasts 10 s, longer than the 8 s watched, so none goes idle again and the
        // number showing can only climb.
        ParticleSystem* ps = System("Burst " + std::to_string(k), 10.0f, party->transform());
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
            // Each burst gets a place within one unit to either side of the parent and up to two
            // units above it.
            const Vector3 p = ps->transform()->localPosition;
            EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 0 && p.y <= 2) << p;
        }
        // Keeps the highest number of systems seen at once in the whole run, not the number of
        // bursts.
        bursts = std::max(bursts, active);
    }
    EXPECT_EQ(bursts, 3) << "all three busy at once";
    c->Disable();
    // One second after Disable the systems are still in their 10 s, and the party object has to
    // stay on for them to be seen.
    Step(8);
    EXPECT_TRUE(party->activeSelf()) << "systems still showing";
    // Brings the total to 19 s. The first system ends at about 11 s, and a new burst then would
    // last until about 21 s, so the party can be off here only if Disable also stopped further
    // bursts.
    Step(80);
    EXPECT_FALSE(party->activeSelf());
}

TEST_F(ParticleWatchersTest, TheCelebrationBurstsAboutOnceASecondAndWaitsAgainWhenAllAreBusy) {
    // Shorter frames than the default measure the wait more finely: a step of 0.125 s could not
    // tell 1.0 s from 1.1 s.
    constexpr float kFrame = 1.0f / 60;
    GameObject* party = GameObject::Create("Party");
    CelebrationParticleSystem* c = party->AddComponent<CelebrationParticleSystem>();
    // Each system shows for 4.5 s: all three are busy when the fourth and fifth waits end, and
    // the first is done halfway through the sixth.
    for (int k = 0; k < 3; ++k) {
        ParticleSystem* ps = System("Burst " + std::to_string(k), 4.5f, party->transform());
        ps->gameObject()->SetActive(false);
        c->particleSystems.emplace_back(ps);
    }
    struct Burst {
        int frame;
        int system;
    };
    std::vector<Burst> bursts;
    std::vector<float> shown(3, -1);  // each system's play time after the last frame
    // 420 frames are 7 s, enough for six waits of just over a second but not for a seventh.
    for (int frame = 0; frame < 420; ++frame) {
        Step(1, kFrame);
        for (int k = 0; k < 3; ++k) {
            const ParticleSystem* ps = c->particleSystems[k].get();
            const float t = ps->gameObject()->activeSelf() && ps->isPlaying() ? ps->time() : -1;
            // A burst shows up as a system that was not playing before, or as one whose play time
            // went back, for example from 4.4 to 0.02. The second test catches a system started
            // again between two looks. The value -1 stands for not showing.
            if (t >= 0 && (shown[k] < 0 || t < shown[k])) bursts.push_back({frame, k});
            shown[k] = t;
        }
    }
    ASSERT_EQ(bursts.size(), 4u);
    EXPECT_EQ(bursts[0].system, 0);
    EXPECT_EQ(bursts[1].system, 1);
    EXPECT_EQ(bursts[2].system, 2);
    EXPECT_EQ(bursts[3].system, 0) << "the first one done is drawn again";
    const int period = bursts[1].frame - bursts[0].frame;
    EXPECT_GE(period * kFrame, 1.0f);
    EXPECT_LE(period * kFrame, 1.1f) << "about once a second";
    EXPECT_EQ(bursts[2].frame - bursts[1].frame, period);
    // With a wait of P, the bursts come at P, 2P and 3P. The first system is busy until P + 4.5 s,
    // which lies beyond 5P but before 6P, so the waits ending at 4P and 5P find nothing idle and
    // the fourth burst comes at 6P.
    EXPECT_EQ(bursts[3].frame - bursts[2].frame, 3 * period)
        << "two waits ended with every system busy, and each began again";
}

TEST_F(ParticleWatchersTest, ACelebrationWithoutAWaitSaysSoOnceAndNeverBursts) {
    CelebrationParticleSystem* c =
        GameObject::Create("Party")->AddComponent<CelebrationParticleSystem>();
    ParticleSystem* ps = System("Burst", 1.0f);
    ps->gameObject()->SetActive(false);
    c->particleSystems.emplace_back(ps);
    // Set before the first frame runs. The 20 frames that follow last 2.5 s, time for two ordinary
    // waits, so a burst would have shown, and a message written in each frame would be counted 20
    // times.
    c->maxWaitForNextParticle = 0;
    Step(20);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
    EXPECT_EQ(LoggedCount("maxWaitForNextParticle is 0"), 1);
}

TEST_F(ParticleWatchersTest, TheRingGrowsFadesAndSwitchesOff) {
    GameObject* ring = GameObject::Create("Ring");
    ring->SetActive(false);
    SpriteRenderer* sprite = ring->AddComponent<SpriteRenderer>();
    // The alpha of 0.2 differs from the 1 expected after activation, which shows that the ring
    // resets it and does not fade from whatever value it finds.
    sprite->color = {1, 0.5f, 0, 0.2f};
    PerfectCircle* circle = ring->AddComponent<PerfectCircle>();
    circle->sprite = sprite;
    ring->SetActive(true);
    EXPECT_EQ(sprite->color.a, 1);
    Step(2);
    EXPECT_GT(ring->transform()->localScale.x, 1.5f);
    EXPECT_LT(sprite->color.a, 1);
    Step(4);
    EXPECT_FALSE(ring->activeSelf());
    // The scale changes by a large step in each 0.125 s frame, so the size at switch-off is
    // checked with a wide margin.
    EXPECT_NEAR(ring->transform()->localScale.x, 3.5f, 0.7f);
}

TEST_F(ParticleWatchersTest, TheFadeRunsToZeroInItsTimeAndLogsEveryFrame) {
    Fading* fade = GameObject::Create("Fade")->AddComponent<Fading>();
    // The returned 0.8 is the change in alpha per second, or 0.1 for each frame of 0.125 s. From 1
    // the first frame gives 0.9 and the tenth reaches 0.
    EXPECT_FLOAT_EQ(fade->BeginFade(-1), 0.8f);
    // Drops anything logged so far, so that the lines can be matched one to one with the frames.
    LogCapture::Clear();
    std::vector<float> alphas;
    for (int frame = 0; frame < 12; ++frame) {
        Step(1);
        alphas.push_back(fade->alpha);
    }
    EXPECT_EQ(alphas[9], 0) << "1.25 s";
    // One line a frame, nothing but the value, in its shortest decimal text.
    const std::vector<std::string> lines = LogCapture::Texts();
    ASSERT_EQ(lines.size(), alphas.size());
    EXPECT_EQ(lines.front(), "0.9");
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Allows digits, a point, a minus sign and an exponent, so any label or unit around the
        // value fails. Reading the text back must give the very same float, which rules out a
        // rounded output.
        ASSERT_EQ(lines[k].find_first_not_of("0123456789.e-"), std::string::npos) << lines[k];
        EXPECT_EQ(std::stof(lines[k]), alphas[k]) << lines[k];
    }
    // The last three lines belong to frames 10, 11 and 12: the value is held at 0 instead of going
    // negative, and logging goes on after the fade is over.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              std::vector<std::string>(3, "0"))
        << "stays at 0, logging 0";
    // The direction turns around from the current value: one frame adds 0.1 to 0.
    fade->BeginFade(1);
    Step(1);
    EXPECT_FLOAT_EQ(fade->alpha, 0.1f);
}

}  // namespace
