// The game does the same whether or not its frames are drawn: Level 0 played by its solution
// once with every frame drawn (a window) and once with none drawn (a headless run that reads
// nothing back) leaves the same log and the same preferences, with every object and rope
// particle in the same place every tenth frame on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Input/Input.h"
#include "platform/Platform.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Rope/Rope.h"
#include "support/EngineTest.h"

namespace {

constexpr float kFrame = 0.02f;

struct Outcome {
    std::vector<std::string> log;
    std::string state;
    std::string prefs;
    int lastDrawnFrame = 0;
};

// The first line where two traces part, with its number.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool more =
            static_cast<bool>(std::getline(x, lx)) | static_cast<bool>(std::getline(y, ly));
        if (!more) return "no difference";
        if (lx != ly) return "line " + std::to_string(line) + ": '" + lx + "' / '" + ly + "'";
        lx.clear();
        ly.clear();
    }
}

class DrawnFramesTest : public EngineTest {
protected:
    static Vector2 ScreenOf(const Vector3& world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Steps frames, noting the state every tenth one.
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1, kFrame);
            if (Time::frameCount() % 10 == 0) trace_ += State();
        }
    }
    void Drag(GameObject* pin, GameObject* slot) {
        const Vector3 from = pin->transform()->position(), to = slot->transform()->position();
        InputQueue::PointerDown(0, ScreenOf(from));
        Advance(1);
        for (int i = 1; i <= 30; ++i) {
            InputQueue::PointerMove(ScreenOf(Vector3::Lerp(from, to, static_cast<float>(i) / 30)));
            Advance(1);
        }
        Advance(60);
        InputQueue::PointerUp(0, ScreenOf(to));
        Advance(40);
    }
    // Every active object where it is, and every rope particle.
    static std::string State() {
        std::ostringstream out;
        out.precision(9);
        for (GameObject* g : AllSceneObjects()) {
            const Vector3 p = g->transform()->position();
            out << g->name() << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
            if (auto* rope = g->GetComponent<Rope>(); rope && rope->isCreated())
                for (int i = 0; i < rope->activeParticleCount(); ++i) {
                    const Vector3 q = rope->ParticlePosition(i);
                    out << "  " << q.x << ' ' << q.y << ' ' << q.z << '\n';
                }
        }
        return out.str();
    }

    void TearDown() override {
        dataDir = base_;  // the fixture removes it with both runs' folders
        EngineTest::TearDown();
    }
    // A fresh application on its own data folder, so each run starts from no preferences.
    Outcome Play(SceneRenderer::DrawPolicy policy, const std::string& folder) {
        if (base_.empty()) base_ = dataDir;
        dataDir = base_ / folder;
        std::filesystem::create_directories(dataDir);
        Restart();
        Screen::SetResolution(540, 960);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        Outcome run;
        {
            SceneRenderer renderer(surface);
            renderer.SetDrawPolicy(policy);
            SceneRenderer::Attach(&renderer);
            EXPECT_TRUE(Engine::LoadFirstScene());
            Advance(155);  // the level arrives and settles, as a player would wait
            std::ifstream in(std::string(QUORVANE_TEST_DATA_DIR) + "/level_solutions.json");
            const nlohmann::json solutions = nlohmann::json::parse(in);
            for (const auto& move : solutions["Level 0"]) {
                GameObject* rope =
                    FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
                if (!rope) continue;
                GameObject* pin =
                    rope->transform()->Find(move["pin"].get<std::string>())->gameObject();
                const std::string to = move["to"].get<std::string>();
                const std::string slot = "D4_6/Slot " + to.substr(to.rfind('_') + 1);
                Drag(pin, FindGameObject("Slot Sets")->transform()->Find(slot)->gameObject());
            }
            Advance(150);
            run.state = trace_;
            trace_.clear();
            run.lastDrawnFrame = renderer.lastDrawnFrame();
        }
        SDL_FreeSurface(surface);
        for (const LogLine& line : LogCapture::Lines()) run.log.push_back(line.text);
        std::ifstream prefs(dataDir / "prefs.json");
        run.prefs.assign(std::istreambuf_iterator<char>(prefs), {});
        return run;
    }

private:
    std::filesystem::path base_;
    std::string trace_;
};

TEST_F(DrawnFramesTest, DrawingOrNotTheGamePlaysTheSame) {
    const Outcome drawn = Play(SceneRenderer::DrawPolicy::EveryFrame, "drawn");
    const Outcome undrawn = Play(SceneRenderer::DrawPolicy::OnRequest, "undrawn");
    EXPECT_GT(drawn.lastDrawnFrame, 0);
    EXPECT_EQ(undrawn.lastDrawnFrame, -1) << "no frame was asked for";
    EXPECT_NE(drawn.prefs.find("\"Level\""), std::string::npos) << "the level was won";
    EXPECT_EQ(drawn.log, undrawn.log);
    EXPECT_TRUE(drawn.state == undrawn.state) << FirstDifference(drawn.state, undrawn.state);
    EXPECT_EQ(drawn.prefs, undrawn.prefs);
}

}  // namespace
