// Cost of one frame of normal play with no renderer attached: the real main scene with all its
// controllers, plus a crowded level made here (15 ropes of 60 particles on the largest slot set,
// two posts), stepped at 60 frames a second. Each iteration is one Engine::Step: the fixed steps
// with the rope solver, Update and LateUpdate of every component, routines, tweens and, every
// two seconds or so, the tangle pass. LogicFrame/2 is a small two-rope level for comparison, so
// the per-frame cost that does not grow with the ropes shows. LogicFrameFullLayout runs the same
// frames with every canvas laying out its whole tree each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/PlayerController.h"
#include "Controller/RopeController.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Rope/Rope.h"
#include "platform/Runtime/Engine.h"
#include "platform/UI/Layout.h"
#include "support/BenchMain.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
// Past the first tangle pass (the rope controller runs one about every 2 s), so the timed frames
// start from a board the game has already judged tangled.
constexpr int kWarmUpFrames = 150;
// The shipped levels are "Level 0" to "Level 39"; the level controller rolls "Level 10" to
// "Level 33" for a missing one. This number is clear of both.
constexpr int kLevelNumber = 900;
const std::string kLevelName = "Level " + std::to_string(kLevelNumber);

struct Cell {
    int column, row;
};

struct Layout {
    std::string slotSet;
    std::vector<std::pair<Cell, Cell>> ropes;  // pin slots
    std::vector<std::pair<Cell, Cell>> posts;  // each midway between two slots
    int particles = 0;                         // per rope; 0 = the game's own spacing
};

// Every rope crosses several others, so nothing is ever free without a move.
Layout LayoutFor(int ropes) {
    Layout l;
    if (ropes == 15) {
        l.slotSet = "D6_8";  // 6 columns, 8 rows
        for (int r = 0; r < 8; ++r) l.ropes.push_back({{0, r}, {5, r}});
        for (int c = 1; c <= 4; ++c) l.ropes.push_back({{c, 0}, {c, 7}});
        l.ropes.push_back({{1, 1}, {4, 6}});
        l.ropes.push_back({{4, 1}, {1, 6}});
        l.ropes.push_back({{2, 1}, {3, 6}});
        l.posts = {{{1, 2}, {2, 3}}, {{3, 4}, {4, 5}}};
        l.particles = 60;
    } else if (ropes == 2) {
        l.slotSet = "D4_6";  // as the first level: two short ropes in a cross
        l.ropes = {{{1, 1}, {2, 3}}, {{2, 1}, {1, 3}}};
    }
    return l;
}

// The slot positions of one set of the main scene, by slot number, and the set's column count.
struct SlotGrid {
    std::vector<Vector3> positions;
    int columns = 0;
    bool Holds(Cell c) const {
        return c.column >= 0 && c.column < columns && c.row >= 0 &&
               static_cast<size_t>((c.row + 1) * columns) <= positions.size();
    }
    Vector3 At(Cell c) const {
        return positions.at(static_cast<size_t>(c.row * columns + c.column));
    }
};

// The slots of a set are its children made from the slot template; anything else the set holds
// (its board) is not a slot. Returns why the set cannot be read, or an empty text.
std::string ReadSlots(const fs::path& mainScene, const std::string& set, SlotGrid& grid) {
    std::ifstream in(mainScene);
    const json scene = json::parse(in, nullptr, false);
    if (scene.is_discarded()) return "the main scene cannot be read";
    for (const json& root : scene.value("objects", json::array())) {
        if (root.value("name", "") != "Slot Sets") continue;
        for (const json& group : root.value("children", json::array())) {
            if (group.value("name", "") != set) continue;
            std::map<int, Vector3> byNumber;
            for (const json& slot : group.value("children", json::array())) {
                if (slot.value("template", "") != "Prefabs/Slot") continue;
                const std::string name = slot.value("name", "");
                const json p = slot.value("position", json::array({0, 0, 0}));
                const bool numbered = name.size() > 5 && name.rfind("Slot ", 0) == 0 &&
                                      name.find_first_not_of("0123456789", 5) == std::string::npos;
                if (!numbered || name.size() > 9 || p.size() != 3 || !p[0].is_number() ||
                    !p[1].is_number() || !p[2].is_number())
                    return "the slot set " + set + " holds a slot named \"" + name +
                           "\" without a number or a position";
                if (!byNumber
                         .emplace(std::stoi(name.substr(5)),
                                  Vector3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()})
                         .second)
                    return "the slot set " + set + " holds two slots named \"" + name + "\"";
            }
            if (byNumber.empty()) return "the slot set " + set + " holds no slots";
            if (byNumber.rbegin()->first + 1 != static_cast<int>(byNumber.size()))
                return "the slots of the set " + set + " are not numbered from 0 without a gap";
            for (const auto& [number, position] : byNumber) grid.positions.push_back(position);
            // Slots are numbered row by row: the first row is every slot level with slot 0.
            for (const Vector3& p : grid.positions)
                if (std::fabs(p.z - grid.positions.front().z) < 1e-4f) ++grid.columns;
            if (grid.positions.size() % static_cast<size_t>(grid.columns) != 0)
                return "the slots of the set " + set + " do not make whole rows";
            return {};
        }
    }
    return "the main scene has no slot set " + set;
}

json Xyz(const Vector3& v, float y) {
    return json::array({v.x, y, v.z});
}

// A level scene as the content generator writes one: the level root with its solver, the ropes
// from the rope template with their pins moved onto the slots, the posts from theirs.
json LevelScene(const Layout& layout, const SlotGrid& slots) {
    json children = json::array();
    for (size_t i = 0; i < layout.ropes.size(); ++i) {
        const Vector3 a = slots.At(layout.ropes[i].first), b = slots.At(layout.ropes[i].second);
        json rope = {{"type", "Rope"}, {"path", json::array({Xyz(a, 0.08f), Xyz(b, 0.08f)})}};
        if (layout.particles > 0)
            rope["spacing"] = Vector3::Distance(a, b) / static_cast<float>(layout.particles - 1);
        const std::string n = std::to_string(i);
        children.push_back({{"template", "Prefabs/Rope"},
                            {"name", "Rope " + n},
                            {"id", "r" + n},
                            {"overrides",
                             {{"Line", {{"components", json::array({rope})}}},
                              {"Pin A", {{"position", Xyz(a, 0.0f)}}},
                              {"Pin B", {{"position", Xyz(b, 0.0f)}}}}}});
    }
    for (size_t i = 0; i < layout.posts.size(); ++i) {
        const Vector3 p =
            (slots.At(layout.posts[i].first) + slots.At(layout.posts[i].second)) / 2.0f;
        children.push_back({{"template", "Prefabs/Post"},
                            {"name", "Post " + std::to_string(i)},
                            {"position", Xyz(p, 0.0f)}});
    }
    json root = {{"name", kLevelName},
                 {"components", json::array({{{"type", "LevelView"},
                                              {"circleDimension", layout.slotSet},
                                              {"moves", 0},
                                              {"time", 0}},
                                             {{"type", "RopeSolver"}},
                                             {{"type", "RopeFixedUpdater"}, {"substeps", 3}}})},
                 {"children", children}};
    return {{"objects", json::array({root})}};
}

// A copy of the shipped content with the level added to the build list, and an empty data
// folder, both removed again when the run ends.
class TempGame {
public:
    TempGame() {
        std::mt19937_64 gen(std::random_device{}());
        base_ =
            fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(gen() % 1000000000));
        fs::create_directories(data());
        fs::copy(QUORVANE_ASSETS_DIR, assets(), fs::copy_options::recursive);
    }
    ~TempGame() {
        if (Engine::initialised()) Engine::Shutdown();
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    TempGame(const TempGame&) = delete;
    TempGame& operator=(const TempGame&) = delete;

    fs::path assets() const { return base_ / "Assets"; }
    fs::path data() const { return base_ / "data"; }

    bool AddLevel(const json& scene) {
        const fs::path list = assets() / "build.json";
        std::ifstream in(list);
        json build = json::parse(in, nullptr, false);
        in.close();
        if (build.is_discarded() || !build.contains("scenes")) return false;
        const std::string file = "Scenes/" + kLevelName + ".json";
        build["scenes"].push_back("Assets/" + file);
        std::ofstream(list) << build.dump(1);
        std::ofstream(assets() / file) << scene.dump(1);
        return true;
    }

private:
    fs::path base_;
};

std::string FirstError() {
    for (const LogLine& line : LogCapture::Lines())
        if (line.level == LogLevel::Error) return line.text;
    return {};
}

// The level on screen, if it is ours with every rope still listed and none freed.
LevelView* TangledLevel(size_t ropes, std::string& why) {
    LevelController* level =
        Controller::self ? Controller::self->levelController.TryGet() : nullptr;
    LevelView* view = level ? level->currentLevelView.TryGet() : nullptr;
    if (!view || view->gameObject()->name() != kLevelName) {
        why = "the generated level did not arrive";
        return nullptr;
    }
    if (view->ropeViews.size() != ropes) {
        why = std::to_string(ropes - view->ropeViews.size()) + " of " + std::to_string(ropes) +
              " ropes were freed";
        return nullptr;
    }
    for (const Ref<RopeView>& rope : view->ropeViews)
        if (!rope || rope->untangled) {
            why = "a listed rope is gone or freed";
            return nullptr;
        }
    return view;
}

void LogicFrame(benchmark::State& state) {
    const Layout layout = LayoutFor(static_cast<int>(state.range(0)));
    if (layout.ropes.empty()) {
        state.SkipWithError("no level layout for this rope count");
        return;
    }
    TempGame game;
    SlotGrid slots;
    if (const std::string why =
            ReadSlots(game.assets() / "Scenes/Main.json", layout.slotSet, slots);
        !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (const auto& cells : {layout.ropes, layout.posts})
        for (const auto& [a, b] : cells)
            if (!slots.Holds(a) || !slots.Holds(b)) {
                state.SkipWithError(
                    ("the slot set " + layout.slotSet + " is smaller than the level").c_str());
                return;
            }
    if (!game.AddLevel(LevelScene(layout, slots))) {
        state.SkipWithError("the build list cannot be read");
        return;
    }

    // Started as the front end starts a headless run, with the time of day and the random
    // numbers fixed so every run plays the same frames.
    Engine::Options options;
    options.assetsDir = game.assets();
    options.dataDir = game.data();
    options.echoLog = false;
    if (!Engine::Init(options)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    Screen::SetResolution(540, 960);
    Random::InitState(1);
    Clock::SetFixed(DateTime(2026, 3, 14, 9, 26, 53));
    if (!Engine::LoadFirstScene() || !Controller::self) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    Controller::self->levelController->debugLevel = kLevelNumber;  // read by its Start
    for (int i = 0; i < kWarmUpFrames; ++i) Engine::Step(kFrame);

    std::string why;
    LevelView* level = TangledLevel(layout.ropes.size(), why);
    if (!level) {
        state.SkipWithError(why.c_str());
        return;
    }
    int particles = 0;
    for (const Ref<RopeView>& rope : level->ropeViews) {
        const int count = rope->rope ? rope->rope->particleCount() : 0;
        if (count < 2 || (layout.particles > 0 && count != layout.particles)) {
            state.SkipWithError("a rope does not have the particles it was made with");
            return;
        }
        if (!RopeController::instance->IsTangled(*rope)) {
            state.SkipWithError("a rope of the level is not tangled");
            return;
        }
        particles += count;
    }
    if (Controller::self->playerController->isDown) {
        state.SkipWithError("the pointer is held");
        return;
    }
    if (const std::string error = FirstError(); !error.empty()) {
        state.SkipWithError(("an error was logged: " + error).c_str());
        return;
    }

    for (auto _ : state) Engine::Step(kFrame);

    // The work stays the same only while every rope stays on the board.
    if (!TangledLevel(layout.ropes.size(), why)) {
        state.SkipWithError(("during the timed frames " + why).c_str());
        return;
    }
    if (const std::string error = FirstError(); !error.empty()) {
        state.SkipWithError(("an error was logged: " + error).c_str());
        return;
    }
    state.counters["ropes"] = static_cast<double>(layout.ropes.size());
    state.counters["particles"] = particles;
    // Every component of the loaded scenes, inactive ones too, is visited by each dispatch pass.
    int components = 0, live = 0;
    for (GameObject* g : AllSceneObjects(true))
        for (const auto& c : g->components()) {
            ++components;
            live += c->isActiveAndEnabled();
        }
    state.counters["objects"] = Engine::loadedObjectCount();
    state.counters["components"] = components;
    state.counters["live"] = live;
}

BENCHMARK(LogicFrame)->Arg(15)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same frames with every root canvas laying out its whole tree each frame, as it did before
// canvases laid out only what changed: what the skipped layouts save.
void LogicFrameFullLayout(benchmark::State& state) {
    LayoutRecord::alwaysFull = true;
    LogicFrame(state);
    LayoutRecord::alwaysFull = false;
}

BENCHMARK(LogicFrameFullLayout)->Arg(15)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
