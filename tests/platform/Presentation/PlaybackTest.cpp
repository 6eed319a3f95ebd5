// Particle systems, audio sources and legacy animations: what plays when, in game time, at a
// frame time of 0.125 s.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Presentation/Audio.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

// An inactive object to configure before its OnEnable runs.
GameObject* Inactive(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    // Components added from here on are not enabled yet, so fields such as playOnAwake can be set
    // before activation reads them. The caller must activate the object itself.
    g->SetActive(false);
    return g;
}

class ParticleSystemTest : public EngineTest {};

TEST_F(ParticleSystemTest, PlaysForItsDurationUnlessLooping) {
    struct Case {
        float duration;
        bool loop;
        int frames;
        bool playing;
    };
    // A frame is 0.125 s, so 0.5 s lasts four frames: after three, 0.375 s have passed and it
    // still plays; after the fourth it has stopped. Looping carries on after 40 frames, ten
    // durations. A zero duration counts as finished straight after Play, before any frame runs.
    const Case cases[] = {
        {0.5f, false, 3, true}, {0.5f, false, 4, false}, {0.5f, false, 9, false},
        {0.5f, true, 40, true}, {0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.duration << (c.loop ? " looping" : "") << " after " << c.frames);
        GameObject* g = Inactive("Burst");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = c.duration;
        ps->loop = c.loop;
        ps->playOnAwake = false;
        g->SetActive(true);
        // With play on awake off, activation alone starts nothing, so whatever plays later comes
        // from the Play call below.
        EXPECT_TRUE(ps->isStopped());
        ps->Play();
        Step(c.frames);
        EXPECT_EQ(ps->isPlaying(), c.playing);
        EXPECT_EQ(ps->isStopped(), !c.playing);
        DestroyImmediate(g);
    }
}

TEST_F(ParticleSystemTest, StopPauseAndPlayAgain) {
    // The object is active when the component is added, so play on awake starts the system before
    // loop and duration are set. Both settings still take effect on the running system.
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1;
    ps->Play();  // already playing (play on awake) carries on
    Step(2);
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 0.25f) << "Play does not restart a playing system";
    ps->Pause();
    // These 0.5 s must not count towards the duration, or the system would end too early in the
    // steps further down. Paused is a third state, neither playing nor stopped.
    Step(4);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    ps->Play();  // resumes at 0.25
    // Five frames bring the time from 0.25 to 0.875 s, just short of the duration of 1 s; the
    // sixth reaches it.
    Step(5);
    EXPECT_TRUE(ps->isPlaying());
    Step(1);
    EXPECT_FALSE(ps->isPlaying()) << "0.25 + 0.75 s of play";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying()) << "a finished system starts again";
    // Unlike Pause, Stop gives up the position, so the time reads 0 again.
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, ChildrenPlayAndStopWithTheParentAndActivationRestarts) {
    GameObject* parent = Inactive("Celebration");
    GameObject* child = GameObject::Create("Sparks");
    // The child goes under the inactive parent before it gets its particle system. Otherwise the
    // component would be added to an active object while play on awake still had its default, and
    // would start on its own.
    child->transform()->SetParent(parent->transform());
    auto* p = parent->AddComponent<ParticleSystem>();
    auto* c = child->AddComponent<ParticleSystem>();
    p->playOnAwake = c->playOnAwake = false;
    parent->SetActive(true);
    p->Play(false);
    EXPECT_FALSE(c->isPlaying()) << "without children";
    // The parent is already playing here, yet the call still reaches the child, because Play
    // includes children unless told otherwise.
    p->Play();
    EXPECT_TRUE(c->isPlaying());
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(c->isPlaying());

    // Only the parent gets play on awake back. Deactivation ends its playback, and the Play call
    // made while inactive is dropped, so the final check can only be met by the activation.
    p->playOnAwake = true;
    parent->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_FALSE(p->isPlaying()) << "an inactive system does not play";
    parent->SetActive(true);
    EXPECT_TRUE(p->isPlaying()) << "play on awake, on every activation";
}

class AudioSourceTest : public EngineTest {
protected:
    // Resources takes ownership of the clip, so tests hold a plain pointer and do not delete it.
    // The name is what the output test uses to tell sounds apart.
    AudioClip* Clip(float length) {
        auto clip = std::make_unique<AudioClip>();
        clip->name = "pop";
        clip->length = length;
        return Resources::Adopt(std::move(clip));
    }
    // All settings are in place before activation, and play on awake is off, so a source is silent
    // until a test calls Play.
    AudioSource* Source(AudioClip* clip, float pitch = 1, bool loop = false) {
        GameObject* g = Inactive("Sound");
        auto* s = g->AddComponent<AudioSource>();
        s->clip = clip;
        s->pitch = pitch;
        s->loop = loop;
        s->playOnAwake = false;
        g->SetActive(true);
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitch) {
    struct Case {
        float pitch;
        bool loop;
        int lastPlayingFrame;  // isPlaying after this many frames, not after one more
    };
    // Playing time is the length divided by the size of the pitch, whatever its sign. The 0.5 s
    // clip lasts 4 frames at pitch 1, 2 frames at 2 or -2, and 8 frames at 0.5; each row holds one
    // frame less.
    const Case cases[] = {{1, false, 3}, {2, false, 1}, {-2, false, 1}, {0.5f, false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        AudioSource* s = Source(Clip(0.5f), c.pitch, c.loop);
        s->Play();
        Step(c.lastPlayingFrame);
        EXPECT_TRUE(s->isPlaying());
        Step(1);
        EXPECT_FALSE(s->isPlaying());
    }
    AudioSource* looping = Source(Clip(0.5f), 1, true);
    looping->Play();
    // 20 frames are 2.5 s, five times the clip's length.
    Step(20);
    EXPECT_TRUE(looping->isPlaying());
    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());
    AudioSource* silent = Source(nullptr);
    silent->Play();
    EXPECT_FALSE(silent->isPlaying()) << "no clip, nothing plays";
}

TEST_F(AudioSourceTest, OneShotsOutputAndMute) {
    struct Heard {
        std::string clip;
        float volume;
    };
    std::vector<Heard> heard;
    // The output is set for the class, not for one source. It is called when a sound starts, with
    // the final volume, so each entry stands for one audible start.
    AudioSource::SetOutput([&](const AudioSource&, const AudioClip& clip, float volume) {
        heard.push_back({clip.name, volume});
    });
    AudioClip* longClip = Clip(2);
    longClip->name = "long";
    AudioSource* s = Source(Clip(0.25f));
    s->volume = 0.5f;
    // The volume passed here multiplies the source's own: 0.5 * 0.5 gives the 0.25 expected below.
    s->PlayOneShot(longClip, 0.5f);
    EXPECT_EQ(s->clip->name, "pop") << "a one-shot leaves the clip alone";
    // The one-shot runs for its own 2 s, which is 16 frames, not for the 0.25 s of the source's
    // clip. After 8 frames it is halfway, after 16 it has ended.
    Step(8);
    EXPECT_TRUE(s->isPlaying()) << "a one-shot counts as playing";
    Step(8);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->mute = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "muted sources still play";
    // An assertion that ends the test, since the lines below index both entries.
    ASSERT_EQ(heard.size(), 2u) << "the muted play is not sent to the output";
    EXPECT_EQ(heard[0].clip, "long");
    EXPECT_FLOAT_EQ(heard[0].volume, 0.25f);
    EXPECT_EQ(heard[1].clip, "pop");
    EXPECT_FLOAT_EQ(heard[1].volume, 0.5f);

    // The source is still muted, so this one-shot plays without reaching the output and does not
    // add to the count checked at the end.
    s->PlayOneShot(longClip);
    s->Stop();
    EXPECT_FALSE(s->isPlaying()) << "Stop ends one-shots too";
    s->gameObject()->SetActive(false);
    // Set while the object is inactive, so the next activation starts the clip. With mute off
    // again, that start is the third sound heard.
    s->playOnAwake = true;
    s->mute = false;
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(heard.size(), 3u);
}

class AnimationTest : public EngineTest {
protected:
    Animation* Make(bool playAutomatically) {
        GameObject* g = Inactive("Panel");
        auto* a = g->AddComponent<Animation>();
        // Each entry is a name, a length in seconds and whether it loops. The order matters: the
        // first entry is the fallback when no default is named.
        a->clips = {{"Show", 0.5f, false}, {"Hide", 0.25f, false}, {"Swing", 1, true}};
        a->clip = "Show";
        a->playAutomatically = playAutomatically;
        // Activation is what starts the default clip, so the clips, the default name and the flag
        // must be set before it.
        g->SetActive(true);
        return a;
    }
};

TEST_F(AnimationTest, PlaysDefaultAndNamedClipsForTheirLength) {
    Animation* a = Make(true);
    EXPECT_TRUE(a->IsPlaying("Show")) << "played automatically";
    // "Show" lasts 0.5 s, four frames: still playing after three, finished after the fourth.
    Step(3);
    EXPECT_TRUE(a->isPlaying());
    Step(1);
    EXPECT_FALSE(a->isPlaying());

    EXPECT_TRUE(a->Play("Hide"));
    EXPECT_TRUE(a->IsPlaying("Hide"));
    EXPECT_FALSE(a->IsPlaying("Show"));
    // Play reports an unknown name by returning false and logging it.
    EXPECT_FALSE(a->Play("CloseUI"));
    EXPECT_TRUE(Logged("no clip 'CloseUI'"));
    EXPECT_TRUE(a->IsPlaying("Hide")) << "an unknown name leaves the playing clip alone";
    Step(2);
    EXPECT_FALSE(a->isPlaying());

    a->Play("Swing");
    // 30 frames are 3.75 s, well past the 1 s length, so only looping keeps it playing.
    Step(30);
    EXPECT_TRUE(a->IsPlaying("Swing"));
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->GetClipLength("Hide"), 0.25f);
    // Looking up an unknown name is not an error: the length is 0 and the clip is null, so callers
    // must check the pointer.
    EXPECT_EQ(a->GetClipLength("Nope"), 0.0f);
    EXPECT_EQ(a->GetClip("Nope"), nullptr);
}

TEST_F(AnimationTest, PlayWithoutDefaultTakesTheFirstClip) {
    Animation* a = Make(false);
    EXPECT_FALSE(a->isPlaying());
    // An empty default name makes Play without arguments fall back to the first clip in the list.
    // With an empty list there is nothing to fall back to and it returns false.
    a->clip.clear();
    EXPECT_TRUE(a->Play());
    EXPECT_EQ(a->playingClip(), "Show");
    a->clips.clear();
    EXPECT_FALSE(a->Play());
}

}  // namespace

namespace {

// Receives a clip's end event by name.
class ClipReceiver : public Component {
public:
    int closes = 0;
    int loops = 0;
    void OnClose() { ++closes; }
    void OnLoop() { ++loops; }
};
// Clip events name their method as text, so each method must be registered under the exact string
// the clips use. Being a namespace-scope constant, this registers the type before the tests run.
const RegisterComponent<ClipReceiver> receiverType("Test.ClipReceiver", 0, [](auto& t) {
    t.Method("OnClose", &ClipReceiver::OnClose);
    t.Method("OnLoop", &ClipReceiver::OnLoop);
});

// Each key is its time in seconds followed by the property's values: four numbers for position,
// rotation or scale, two for alpha. Keys must come in ascending time.
AnimationCurveInfo Curve(std::string path, std::string property,
                         std::vector<std::vector<float>> keys,
                         AnimationInterpolation interpolation = AnimationInterpolation::Linear) {
    AnimationCurveInfo c;
    c.path = std::move(path);
    c.property = std::move(property);
    c.keys = std::move(keys);
    c.interpolation = interpolation;
    return c;
}

class AnimationPoseTest : public EngineTest {
protected:
    // "Panel" with a child "Box/Needle", the Animation on the panel, not yet playing.
    void SetUp() override {
        EngineTest::SetUp();
        panel = Inactive("Panel");
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(panel->transform());
        needle = GameObject::Create("Needle");
        needle->transform()->SetParent(box->transform());
        // Curve paths are relative to this object, so the needle is "Box/Needle" and an empty path
        // means the panel itself.
        anim = panel->AddComponent<Animation>();
        anim->playAutomatically = false;
        // The receiver sits on the same object as the Animation, which is where end events arrive.
        receiver = panel->AddComponent<ClipReceiver>();
        panel->SetActive(true);
    }
    GameObject* panel = nullptr;
    GameObject* needle = nullptr;
    Animation* anim = nullptr;
    ClipReceiver* receiver = nullptr;
};

TEST_F(AnimationPoseTest, CurvesPoseWhatTheyNameAtTheirGameTime) {
    AnimationClipInfo clip("Open", 1, false);
    clip.curves = {
        Curve("Box/Needle", "position", {{0, 0, 0, 0}, {1, 4, -8, 2}}),
        Curve("Box", "scale", {{0.5f, 1, 1, 1}, {1, 3, 3, 1}}),
        Curve("", "rotation", {{0, 0, 0, 60}, {1, 0, 0, -60}}),
        Curve("Box/Needle", "scale", {{0, 0, 0, 0}, {1, 2, 2, 2}}, AnimationInterpolation::Smooth)};
    anim->clips = {clip};
    ASSERT_TRUE(anim->Play("Open"));
    Transform* box = panel->transform()->Find("Box");
    EXPECT_EQ(needle->transform()->localPosition, Vector3(0, 0, 0)) << "Play samples the start";
    EXPECT_EQ(box->localScale, Vector3(1, 1, 1)) << "before its first key a curve holds it";

    struct Row {
        int frames;  // of 0.125 s, counted from the start
        Vector3 needle, box;
        float angle;
        float smooth;  // the eased curve's value
    };
    // At frame 2 the time is 0.25 s: the needle's x is 4 * 0.25 = 1 and the angle 60 - 120 * 0.25
    // = 30. The eased curve follows 3t² - 2t³, so 2 * 0.15625 = 0.3125. At frame 6 the box is
    // halfway between its keys at 0.5 and 1 s, giving 2. The last row lies past the end, where the
    // final pose stays.
    const Row rows[] = {{2, {1, -2, 0.5f}, {1, 1, 1}, 30, 0.3125f},
                        {4, {2, -4, 1}, {1, 1, 1}, 0, 1.0f},
                        {6, {3, -6, 1.5f}, {2, 2, 1}, -30, 1.6875f},
                        {8, {4, -8, 2}, {3, 3, 1}, -60, 2.0f},
                        {12, {4, -8, 2}, {3, 3, 1}, -60, 2.0f}};
    int frame = 0;
    for (const Row& r : rows) {
        // Rows count frames from the start while Step advances by a number of frames, so only the
        // difference is stepped.
        Step(r.frames - frame);
        frame = r.frames;
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Vector3 p = needle->transform()->localPosition;
        EXPECT_NEAR(p.x, r.needle.x, 1e-4f);
        EXPECT_NEAR(p.y, r.needle.y, 1e-4f);
        EXPECT_NEAR(p.z, r.needle.z, 1e-4f);
        EXPECT_NEAR(box->localScale.x, r.box.x, 1e-4f);
        EXPECT_NEAR(needle->transform()->localScale.x, r.smooth, 1e-4f);
        float z = panel->transform()->localEulerAngles().z;
        // Brings an angle read back as, say, 330 to -30, so it compares with the signed angles in
        // the table.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, r.angle, 1e-2f) << "angles interpolate one by one, through 0";
    }
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPoseTest, TheEndEventIsSentOnceByNameAfterTheLastPoseAndLoopsSendOnePerCycle) {
    AnimationClipInfo close("CloseUI", 0.5f, false);
    close.event = "OnClose";
    close.curves = {Curve("Box", "scale", {{0, 1, 1, 1}, {0.5f, 0, 0, 1}})};
    AnimationClipInfo swing("Swing", 0.5f, true);
    swing.event = "OnLoop";
    swing.curves = {Curve("Box/Needle", "position", {{0, 0, 0, 0}, {0.5f, 8, 0, 0}})};
    anim->clips = {close, swing};
    anim->Play("CloseUI");
    // Three frames are 0.375 s, short of the 0.5 s end; the next frame reaches it, applies the
    // last key and sends the event.
    Step(3);
    EXPECT_EQ(receiver->closes, 0);
    Step(1);
    EXPECT_EQ(receiver->closes, 1) << "at 0.5 s";
    EXPECT_EQ(panel->transform()->Find("Box")->localScale, Vector3(0, 0, 1));
    Step(8);
    EXPECT_EQ(receiver->closes, 1) << "once";

    anim->Play("Swing");
    // 0.25 s is half the cycle, so x is half of 8.
    Step(2);
    EXPECT_NEAR(needle->transform()->localPosition.x, 4, 1e-4f);
    Step(3);
    EXPECT_EQ(receiver->loops, 1) << "one cycle ended at 0.5 s";
    EXPECT_NEAR(needle->transform()->localPosition.x, 2, 1e-4f) << "0.625 s wraps to 0.125 s";
    // Nine frames since Play are 1.125 s, so a second cycle has ended and the clip is still
    // running.
    Step(4);
    EXPECT_EQ(receiver->loops, 2);
    EXPECT_TRUE(anim->IsPlaying("Swing"));

    anim->Stop();
    const Vector3 frozen = needle->transform()->localPosition;
    Step(3);
    EXPECT_EQ(needle->transform()->localPosition, frozen) << "Stop freezes the pose";
    EXPECT_EQ(receiver->loops, 2);
    anim->Play("Swing");
    panel->SetActive(false);
    // Eight frames would complete two cycles if the clip still ran.
    Step(8);
    EXPECT_EQ(receiver->loops, 2) << "an inactive object's clip does not run";
}

TEST_F(AnimationPoseTest, ACurveThatCannotPlayWarnsOnceAndTheOthersStillPose) {
    AnimationClipInfo clip("Open", 1, false);
    // Five curves are refused, each for its own reason: no such object, a scale key with two
    // values instead of three, an unknown property, descending times, and alpha on an object
    // without any. The last is valid, and its single key holds for the whole clip.
    clip.curves = {Curve("Box/Missing", "scale", {{0, 2, 2, 2}}),
                   Curve("Box", "scale", {{0, 2, 2}}),
                   Curve("Box", "colour", {{0, 1}}),
                   Curve("Box", "scale", {{1, 2, 2, 2}, {0, 1, 1, 1}}),
                   Curve("Box", "alpha", {{0, 0.5f}}),
                   Curve("Box/Needle", "scale", {{0, 5, 5, 5}})};
    anim->clips = {clip};
    anim->Play("Open");
    // Ten frames sample the clip repeatedly and run past its 1 s end, so a warning given per
    // sample would push the counts below above their expected values.
    Step(10);
    EXPECT_EQ(needle->transform()->localScale, Vector3(5, 5, 5));
    // The box keeps its original scale, so none of the values of 2 in the refused curves reached
    // it.
    EXPECT_EQ(panel->transform()->Find("Box")->localScale, Vector3(1, 1, 1));
    EXPECT_EQ(LoggedCount("names no object"), 1);
    EXPECT_EQ(LoggedCount("in ascending time"), 2) << "a short key, and keys out of order";
    EXPECT_EQ(LoggedCount("animates no known property"), 1);
    EXPECT_EQ(LoggedCount("has no alpha to animate"), 1) << "a plain object has no alpha";
}

}  // namespace
