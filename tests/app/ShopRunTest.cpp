// A new player's first minutes, headless through the front end from a fresh data folder: PLAY,
// two levels won with the pointer, the first level's coins collected, the shop opened from the
// second game-over screen, a skin bought and chosen, the shop closed back to that screen and its
// coins collected, and the next level played in the new skin. The pointer
// events are worked out by running the same frames in this process first, so the script follows the
// content wherever the generator puts things.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "FrontEnd.h"
#include "Global/GlobalData.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Random.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Input/Input.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Rope/Rope.h"
#include "platform/Runtime/Engine.h"
#include "platform/UI/RectTransform.h"
#include "support/ShippedLevels.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kWidth = 540, kHeight = 960;
constexpr unsigned kSeed = 7;

GameObject* Under(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Feeds pointer events to the engine and writes them as script lines for the frame they go in.
class Recorder {
public:
    std::ostringstream script;
    int frame = 0;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i, ++frame) Engine::Step(kFrame);
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    void Event(const char* kind, Vector2 at) {
        // Script pixels count from the top, the engine's from the bottom.
        script << frame << " " << kind << " " << at.x << " " << (kHeight - at.y) << "\n";
    }
    void Down(Vector2 at) {
        InputQueue::PointerDown(0, at);
        Event("down", at);
    }
    void Move(Vector2 at) {
        InputQueue::PointerMove(at);
        Event("move", at);
    }
    void Up(Vector2 at) {
        InputQueue::PointerUp(0, at);
        Event("up", at);
    }
    void Tap(GameObject* element) {
        auto* rect = dynamic_cast<RectTransform*>(element->transform());
        rect->SyncChain();
        const Vector2 at = rect->screenRect().center();
        Down(at);
        Step();
        Up(at);
        Step();
    }
    // The menu's PLAY, as a player starts every level.
    void Play() {
        Tap(Under(Controller::self->uiController->menu.get(), "Play"));
        Step(10);
        EXPECT_TRUE(GlobalData::isInGamePlay) << "PLAY at frame " << frame;
    }
    // The recorded solution of the level, drag by drag, as a player's finger moves.
    void Win(const std::string& level) {
        const nlohmann::json solutions = test_support::LevelSolutions();
        for (const auto& move : solutions[level]) {
            GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
            if (!rope || rope->GetComponent<RopeView>()->untangled) continue;
            const Vector3 from =
                rope->transform()->Find(move["pin"].get<std::string>())->position();
            const Vector3 to =
                test_support::SlotObject(move["to"].get<std::string>())->transform()->position();
            Down(test_support::TouchScreenPoint(from));
            Step();
            for (int i = 1; i <= 30; ++i) {
                Move(test_support::TouchScreenPoint(
                    Vector3::Lerp(from, to, static_cast<float>(i) / 30)));
                Step();
            }
            Step(60);
            Up(test_support::TouchScreenPoint(to));
            Step(40);
        }
    }
};

bool GameOverShown() {
    return Controller::self && Controller::self->uiController->gameOver->activeInHierarchy();
}

std::string LevelName() {
    return Controller::self && Controller::self->levelController->currentLevelView
               ? Controller::self->levelController->currentLevelView->gameObject()->name()
               : std::string();
}

class ShopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937_64 random(std::random_device{}());
        dir = std::filesystem::temp_directory_path() /
              ("quorvane-shoprun-" + std::to_string(random() % 1000000000ULL));
        std::filesystem::create_directories(dir / "record");
        std::filesystem::create_directories(dir / "play");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(ShopRunTest, TwoLevelsPayForASkinThatTheNextLevelWears) {
    Recorder run;
    Engine::Options options;
    options.dataDir = dir / "record";
    options.echoLog = false;
    ASSERT_TRUE(Engine::Init(options));
    Screen::SetResolution(kWidth, kHeight);
    Random::InitState(kSeed);
    ASSERT_TRUE(Engine::LoadFirstScene());
    run.Step(160);  // the level has arrived and its ropes lie still
    ASSERT_EQ(LevelName(), "Level 0");
    run.Play();

    run.Win("Level 0");
    ASSERT_TRUE(run.StepUntil(GameOverShown, 200))
        << Controller::self->levelController->currentLevelView->ropeViews.size() << " ropes left, "
        << run.script.str();
    run.Step(20);
    run.Tap(Under(Controller::self->uiController->gameOver.get(), "Card/Meter/Collect"));
    ASSERT_TRUE(run.StepUntil([] { return LevelName() == "Level 1"; }, 400));
    const int coins = PlayerPrefs::GetInt("VIRTUAL_CURRENCY");
    EXPECT_GE(coins, 15);
    run.Step(160);
    run.Play();

    run.Win("Level 1");
    ASSERT_TRUE(run.StepUntil(GameOverShown, 200));
    run.Step(20);
    run.Tap(Under(Controller::self->uiController->gameOver.get(), "Ropes"));
    run.Step(10);
    GameObject* shop = Controller::self->uiController->shop.get();
    ASSERT_TRUE(shop->activeInHierarchy());
    run.Tap(Under(shop, "Grid/Cells/rope2"));
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope2");
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), coins - 15);
    run.Step(10);
    const int pending = Controller::self->levelController->currentCoinGet;
    run.Tap(Under(shop, "Close"));  // back to the game-over screen, its coins still to collect
    EXPECT_FALSE(shop->activeInHierarchy());
    ASSERT_TRUE(GameOverShown());
    run.Step(10);
    run.Tap(Under(Controller::self->uiController->gameOver.get(), "Card/Meter/Collect"));
    ASSERT_TRUE(run.StepUntil([] { return LevelName() == "Level 2"; }, 400));
    const int balance = coins - 15 + pending;
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), balance);
    run.Step(160);
    run.Play();
    for (const Ref<RopeView>& rope :
         Controller::self->levelController->currentLevelView->ropeViews) {
        const Texture* bands =
            rope->rope->GetComponent<MeshRenderer>()->sharedMaterial()->GetTexture("_OcclusionMap");
        ASSERT_NE(bands, nullptr);
        EXPECT_EQ(bands->file, "Textures/Ropes/rope2_bands.png");
    }
    const int frames = run.frame;
    Engine::Shutdown();

    // The same run through the front end, from its own fresh data folder.
    const std::filesystem::path script = dir / "shop_run.txt";
    std::ofstream(script)
        << "# a new player: two levels, the shop, a skin, back to collect, the next level\n"
        << run.script.str();
    FrontEndOptions o;
    o.headless = true;
    o.frames = frames;
    o.frameTime = kFrame;
    o.dataDir = (dir / "play").string();
    o.inputScript = script.string();
    o.screenshot = (dir / "shop_run.png").string();
    o.width = kWidth;
    o.height = kHeight;
    o.seed = kSeed;
    ASSERT_EQ(RunGame(o), 0);
    // Kept for a look when asked: QUORVANE_KEEP_SHOP_RUN=<folder>.
    if (const char* keep = std::getenv("QUORVANE_KEEP_SHOP_RUN")) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(script, std::filesystem::path(keep) / "shop_run.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(o.screenshot, std::filesystem::path(keep) / "shop_run.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    options.dataDir = dir / "play";
    ASSERT_TRUE(Engine::Init(options));
    EXPECT_EQ(PlayerPrefs::GetString("rope"), "rope2") << "the front end's run chose the skin";
    EXPECT_EQ(PlayerPrefs::GetInt("rope2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("VIRTUAL_CURRENCY"), balance)
        << "both levels' coins collected, the skin paid";
    Engine::Shutdown();
}

}  // namespace
