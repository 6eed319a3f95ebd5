// Sound: the stored, inverted switch and its icon, the role sources, the pooled one-shot sound
// objects, the background stop and the perfect sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Helper/ObjectPool.h"
#include "Services/Sound.h"
#include "Services/SoundManager.h"
#include "Services/UI/UISound.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Runtime/Engine.h"
#include "platform/UI/Graphic.h"
#include "support/EngineTest.h"

namespace {

// An eighth of a second has an exact binary form, so the tests can compare tweened floats for
// equality. Two such frames last as long as one 0.25 s clip.
constexpr float kFrame = 0.125f;

// Builds one audio source whose name, id and clip are all the given id, so a sound played from it
// is heard as "p0:p0". It does not play on awake, which keeps the start of the scene silent.
std::string Source(const std::string& id) {
    return R"({"name": ")" + id + R"(", "id": ")" + id +
           R"(", "components": [{"type": "AudioSource", "playOnAwake": false,
                "clip": {"asset": "Audio/)" +
           id + R"("}}]})";
}

// Runs the manager in a small scene with an icon, five role sources and a pool of two one-shot
// copies. Sounds are checked through the heard list, which the audio output fills in playing
// order.
class SoundManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        // Every clip gets the same length of 0.25 s, on which the waiting times of the one-shot
        // and background tests are based.
        for (const char* clip : {"button", "win", "bg", "p0", "p1", "shot"})
            WriteAsset(std::string("Resources/Audio/") + clip + ".json",
                       R"({"length": 0.25, "file": "Audio/)" + std::string(clip) + R"(.wav"})");
        WriteAsset("Resources/Sprites/On.json", "{}");
        WriteAsset("Resources/Sprites/Off.json", "{}");
        // Inactive, so that its copies first sound when the pool hands them out.
        WriteAsset("Resources/Prefabs/OneShot.json", R"({"name": "OneShot", "id": "root",
            "active": false,
            "components": [
                {"type": "AudioSource", "playOnAwake": false, "clip": {"asset": "Audio/shot"}},
                {"type": "Sound", "source": "root"}]})");
        // The icon comes first: the manager sets it only when it is created itself.
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Icon", "id": "icon", "components": [{"type": "Image"}]},
            {"name": "SoundIcon", "components": [{"type": "UISound",
                "soundOnSprite": {"asset": "Sprites/On"}, "soundOffSprite": {"asset": "Sprites/Off"},
                "soundImage": "icon"}]},
            {"name": "Sounds", "components": [{"type": "SoundManager",
                "button": "button", "win": "win", "bg": "bg", "perfects": ["p0", "p1"],
                "pool": "pool"}],
             "children": [)" + Source("button") +
                                           "," + Source("win") + "," + Source("bg") + "," +
                                           Source("p0") + "," + Source("p1") + R"(]},
            {"name": "Pool", "id": "pool", "components": [{"type": "ObjectPool",
                "prefabs": [{"asset": "Prefabs/OneShot"}], "noOfPreloadObjects": 2}]}]})");
        // The assets must all be written before this restart, and Boot loads the scene after it.
        // Tests that change the stored values or the scene repeat the same pair of calls.
        Restart();
        Boot();
    }

    // Starts (or starts again) the application on the scene above, listening to its output.
    void Boot() {
        // The output is set before the scene is loaded, so a sound made during loading would be
        // recorded too. Each entry joins the object and the clip, which tells a pooled copy
        // ("OneShot:shot") from a role source.
        AudioSource::SetOutput([this](const AudioSource& source, const AudioClip& clip, float) {
            heard.push_back(source.gameObject()->name() + ":" + clip.name);
        });
        ASSERT_TRUE(Engine::LoadFirstScene()) << ::testing::PrintToString(LogCapture::Texts());
    }

    static SoundManager& sounds() { return *SoundManager::Instance; }
    static Sprite* icon() { return UISound::Instance->soundImage->sprite.TryGet(); }
    static Sprite* onSprite() { return UISound::Instance->soundOnSprite.TryGet(); }
    static Sprite* offSprite() { return UISound::Instance->soundOffSprite.TryGet(); }

    std::vector<std::string> heard;
};

TEST_F(SoundManagerTest, WithNothingStoredSoundIsOnAndPlays) {
    EXPECT_TRUE(SoundManager::isSound);
    // Reading the default must not write it: the key stays absent until the player uses the
    // switch.
    EXPECT_FALSE(PlayerPrefs::HasKey("isSound"));
    EXPECT_EQ(icon(), onSprite());
    sounds().PlaySound(sounds().button);
    EXPECT_EQ(heard, std::vector<std::string>{"button:button"});
    // A null source and an unwired role are both accepted in silence, so a scene need not wire
    // every role.
    sounds().PlaySound(nullptr);
    sounds().PlaySound(sounds().lost);  // not wired in this scene
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SoundManagerTest, AnIconThatWakesAfterTheManagerShowsTheStoredSwitch) {
    struct Case {
        bool storedOff;
        const char* sceneSprite;  // what the scene gives the icon: the other state
    };
    // The scene gives the icon the sprite of the wrong state, so an icon that was left alone fails
    // the check. Here the manager stands before the icon, the reverse of the fixture's scene, and
    // the icon must pick up the state itself.
    for (const Case& c : {Case{false, "Off"}, Case{true, "On"}}) {
        WriteAsset("Scenes/Main.json", R"({"objects": [
            {"name": "Sounds", "components": [{"type": "SoundManager"}]},
            {"name": "Icon", "id": "icon", "components": [{"type": "Image",
                "sprite": {"asset": "Sprites/)" +
                                           std::string(c.sceneSprite) + R"("}}]},
            {"name": "SoundIcon", "components": [{"type": "UISound",
                "soundOnSprite": {"asset": "Sprites/On"}, "soundOffSprite": {"asset": "Sprites/Off"},
                "soundImage": "icon"}]}]})");
        // Clears what the previous pass left, so the first case has no key at all. In the second,
        // 1 means that sound is off.
        PlayerPrefs::DeleteAll();
        if (c.storedOff) PlayerPrefs::SetInt("isSound", 1);
        // The store is written at the end of a frame. Without this step the restart would not find
        // the value just set.
        Step();
        Restart();
        Boot();
        EXPECT_EQ(icon(), c.storedOff ? offSprite() : onSprite()) << "stored off " << c.storedOff;
    }
}

TEST_F(SoundManagerTest, TheSwitchIsStoredInvertedAndSurvivesARestart) {
    std::vector<bool> answers;
    // The callback receives the new state and plays the click itself. The click is silent after
    // switching off and audible after switching on, so ToggleSound has to change the switch before
    // it calls back.
    auto click = [&](bool on) {
        answers.push_back(on);
        sounds().PlaySound(sounds().button);
    };
    sounds().ToggleSound(click);
    // The stored value is the opposite of isSound: 1 for off and 0 for on. An absent key reads as
    // 0 and so means on.
    EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 1);
    EXPECT_EQ(icon(), offSprite());
    EXPECT_TRUE(heard.empty()) << "the click after switching off is silent";

    Step();  // the frame's end writes the store
    Restart();
    // Emptied between the runs, so a sound made while the application starts with the switch off
    // would be noticed.
    heard.clear();
    Boot();
    EXPECT_FALSE(SoundManager::isSound);
    EXPECT_EQ(icon(), offSprite());
    sounds().PlaySound(sounds().win);
    EXPECT_TRUE(heard.empty());

    sounds().ToggleSound(click);
    // Switching on again stores 0 and does not remove the key.
    EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 0);
    EXPECT_EQ(icon(), onSprite());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(heard, std::vector<std::string>{"button:button"}) << "the click after switching on";
}

TEST_F(SoundManagerTest, WhileOffNoOneShotIsPooledAndAnActivatedOneGoesBackSilently) {
    sounds().ToggleSound([](bool) {});
    ObjectPool& pool = *sounds().pool;
    // While the switch is off PoolAndPlay must stop before it asks the pool. The count stays the
    // same and no copy becomes active.
    const int before = pool.count;
    GameObject* shot = pool.prefabs[0].get();
    sounds().PoolAndPlay(shot, nullptr);
    EXPECT_EQ(pool.count, before);
    for (const auto& copy : pool.list) EXPECT_FALSE(copy->activeSelf());

    // Goes around the manager by taking a copy straight from the pool and activating it. The Sound
    // on the copy has to see the switch itself and put the copy back within one frame, without
    // playing.
    GameObject* forced = pool.Pool(shot);
    forced->SetActive(true);
    Step(1, kFrame);
    EXPECT_FALSE(forced->activeSelf());
    EXPECT_TRUE(heard.empty());
}

TEST_F(SoundManagerTest, OneShotsPlayAtTheGivenPlaceAndReturnToThePoolWhenDone) {
    ObjectPool& pool = *sounds().pool;
    GameObject* shot = pool.prefabs[0].get();
    GameObject* place = GameObject::Create("place");
    place->transform()->SetPosition(Vector3(3, 0, -2));
    sounds().PoolAndPlay(shot, place->transform());
    sounds().PoolAndPlay(shot, nullptr);
    // Both sounds are heard before any frame has run, so playing starts inside the call.
    EXPECT_EQ(heard, (std::vector<std::string>{"OneShot:shot", "OneShot:shot"}));
    GameObject* first = pool.list[0].get();
    EXPECT_TRUE(first->activeSelf());
    // The copy is moved to the place it was given. The second call passes null and simply plays
    // without one.
    EXPECT_EQ(first->transform()->position(), Vector3(3, 0, -2));
    // The pool was preloaded with two copies and both are still playing, so the third request
    // makes it grow from 2 to 3.
    sounds().PoolAndPlay(shot, nullptr);
    EXPECT_EQ(pool.count, 3) << "both preloaded copies busy: one more";
    // Three frames are 0.375 s, longer than the clips. All copies must be inactive by then, and
    // the next request reuses one, which keeps the count at 3.
    Step(3, kFrame);  // the 0.25 s clips have ended
    for (const auto& copy : pool.list) EXPECT_FALSE(copy->activeSelf());
    sounds().PoolAndPlay(shot, nullptr);
    EXPECT_EQ(pool.count, 3);
}

TEST_F(SoundManagerTest, StopBGDropsThePitchOverHalfASecondThenStopsAndPlayRestoresIt) {
    Step(1, kFrame);
    AudioSource& bg = *sounds().bg;
    // Looped, because the 0.25 s clip would otherwise end by itself before the half second of the
    // stop is over, and isPlaying would prove nothing.
    bg.loop = true;
    sounds().PlaySound(&bg);
    sounds().StopBG(&bg);
    // The first value is read right after StopBG and is already 0.75: the call itself takes the
    // first step. Each step is 0.125 / 0.5 = 0.25 of the pitch, so three frames more bring it to
    // 0.
    std::vector<float> pitches{bg.pitch};
    for (int i = 0; i < 3; ++i) {
        Step(1, kFrame);
        pitches.push_back(bg.pitch);
    }
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    // At pitch 0 the source still counts as playing. The stop comes one frame later.
    EXPECT_TRUE(bg.isPlaying());
    Step(1, kFrame);
    EXPECT_FALSE(bg.isPlaying());
    // PlaySound must put the pitch back to 1, or the music would start again at the 0 the stop
    // left behind.
    sounds().PlaySound(&bg);
    EXPECT_EQ(bg.pitch, 1.0f);
    sounds().StopBG(nullptr);
}

TEST_F(SoundManagerTest, PerfectSequenceStaysOnItsLastSourceUntilReset) {
    // Two sources and three calls: the position goes to p0, then p1, and stays on p1 instead of
    // wrapping round or running past the end. Only ResetSequence leads back to p0.
    for (int i = 0; i < 3; ++i) sounds().PlayPerfectSound();
    sounds().ResetSequence();
    sounds().PlayPerfectSound();
    EXPECT_EQ(heard, (std::vector<std::string>{"p0:p0", "p1:p1", "p1:p1", "p0:p0"}));
}

TEST_F(SoundManagerTest, ChangePitchTweensToTheGivenPitch) {
    AudioSource& win = *sounds().win;
    sounds().ChangePitch(&win, 0.5f, 0.25f);
    // The tween takes 0.25 s and the three frames 0.375 s, so it has ended. The comparison is
    // exact because the last value must be the target itself.
    Step(3, kFrame);
    EXPECT_EQ(win.pitch, 0.5f);
}

// No vibration on this platform: the hooks the game calls at fixed moments (every arriving coin,
// every picked pin) do nothing at all, not even a log line.
TEST_F(SoundManagerTest, HapticHooksDoNothing) {
    // One frame first, so that lines logged by the start are in the count before the hooks are
    // called.
    Step();
    const size_t lines = LogCapture::Lines().size();
    const bool on = SoundManager::isSound;
    for (int i = 0; i < 3; ++i) {
        sounds().HapticLight();
        sounds().HapticMedium();
        sounds().HapticHeavy();
        sounds().HapticFail();
        sounds().HapticSuccess();
    }
    EXPECT_EQ(LogCapture::Lines().size(), lines) << LogCapture::Lines().back().text;
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(SoundManager::isSound, on);
    EXPECT_FALSE(PlayerPrefs::HasKey("isSound"));
}

}  // namespace
