// Cost of drawing a full 540x960 frame into the off-screen surface, and of preparing it alone
// (the CPU side that stays on a phone with a GPU), on fixed boards kept here rather than the
// shipped levels: "board:N" holds N ropes across a slot set, with posts, pins and a HUD.
//   RenderFrame/board:6        prepare and rasterize, the still board cached as it is in play
//   RenderFrame/board:6/dim    the same under the game-over dim (a full-screen 70 % box)
//   RenderFrame/board:6/fade   the same under a half-way fade panel
//   RenderFrame/board:6/cold   the still board prepared and drawn anew every frame
//   RenderFrame/board:6/capture  drawn for the game's own capture under a native view (a
//                              banner strip): the game's picture is kept before the view
//   RenderPrepare/board:6      the draw list alone
//   RenderFrame/solids         a perspective view of solids: a terrain of 65 x 65 samples over
//                              80 x 80 units, 20 boxes, 6 spheres and a see-through pane, drawn
//                              with the depth buffer (RenderPrepare/solids: without the submit)
//   RenderScreen/<screen>/<W>x<H>  the shipped game as the player sees it at that screen size,
//                              one frame of play stepped (untimed) before each drawn frame, the
//                              same frames every run: menu (the first level under the menu),
//                              shop, challenge, gameover (a won first level, its coins in
//                              flight) and showcase (the scene kit's, through the menu's extras)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "Controller/CameraController.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Services/Navigation.h"
#include "Views/LevelView.h"
#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/GameObject.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/BenchMain.h"

namespace {

using nlohmann::json;

// Two families of benchmarks share the engine here. Render writes a generated JSON scene and its
// materials to a temporary assets folder, loads it, and times the renderer on a scene that no
// longer moves. RenderScreen runs the shipped game through ScreenRun, which steers it to a screen
// with queued pointer input, and times a draw after each untimed step. Both work on the one global
// engine, so a run has to end before another starts. The registrations happen in a static
// initializer, before main hands over to the benchmark runner.
constexpr int kWidth = 540, kHeight = 960;
constexpr float kSpacing = 1.2f;  // between slots (m)

// Filled by position, so the field order matters: {6, 8, 6, 30, 2} means 6 columns, 8 rows, 6
// ropes of 30 particles each and 2 posts.
struct Board {
    int columns, rows, ropes, particles, posts;
};

// Returns the component list of an upright cylinder, with the diameter used for both x and z. The
// material is a bare name under Materials/, so a file of that name has to be written by Render
// before the scene loads.
json Disc(float diameter, float height, const std::string& material) {
    return json::array(
        {{{"type", "MeshFilter"},
          {"mesh", {{"type", "Cylinder"}, {"size", {diameter, height, diameter}}}}},
         {{"type", "MeshRenderer"},
          {"sharedMaterials", json::array({{{"asset", "Materials/" + material}}})}}});
}

// The anchors are fractions of the parent. With both at the same point, size is the element's own
// size; with {0, 0} and {1, 1}, size is added to the parent's, so zero fills it.
json Rect(std::vector<float> anchorMin, std::vector<float> anchorMax, std::vector<float> size,
          std::vector<float> position) {
    return {{"type", "RectTransform"},
            {"anchorMin", anchorMin},
            {"anchorMax", anchorMax},
            {"sizeDelta", size},
            {"anchoredPosition", position}};
}

json Label(const std::string& text, int size, float y) {
    return {{"name", text},
            {"components",
             {Rect({0.5f, 1}, {0.5f, 1}, {500, size * 1.6f}, {0, y}),
              {{"type", "Text"},
               {"text", text},
               {"fontSize", size},
               {"alignment", "MiddleCenter"},
               {"color", {1, 1, 1, 1}}}}}};
}

// The panel gets a canvas of its own, so that its order decides what it covers regardless of the
// HUD. The fourth component of the colour is the opacity.
json FullScreen(const std::string& name, int order, std::vector<float> colour) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"sortingOrder", order}}}},
            {"children",
             {{{"name", "Panel"},
               {"components",
                {Rect({0, 0}, {1, 1}, {0, 0}, {0, 0}), {{"type", "Image"}, {"color", colour}}}}}}}};
}

// The slot set, its ropes (straight-ish and bent, as a tangle lies) with their pins, posts and a
// HUD, framed as the game frames a slot set of that size.
json BoardScene(const Board& b, const std::string& overlay) {
    // The slot centres span one spacing less than their count, and 0.9 adds room for the widest
    // slot disc. Six columns and eight rows give 6.9 by 9.3.
    const float width = static_cast<float>(b.columns - 1) * kSpacing + 0.9f;
    const float height = static_cast<float>(b.rows - 1) * kSpacing + 0.9f;
    const float margin = 0.06f * kWidth, banner = 75;
    // Pixels per world unit, taken from the tighter direction so that the whole set fits. For 6 by
    // 8 slots the width allows 475.2 / 6.9 = 68.9 and the height 820.2 / 9.3 = 88.2, so the width
    // decides.
    const float unit =
        std::min((kWidth - 2 * margin) / width, (kHeight - 2 * margin - banner) / height);
    json objects = json::array();
    // The camera looks straight down with +z up the screen. Moving it by half the banner's height
    // towards -z lifts the board on the screen and leaves the strip at the bottom free. The
    // orthographic size is half the visible height in world units, about 6.97 for the 6 by 8
    // board.
    objects.push_back({{"name", "Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 20, -banner * 0.5f / unit}},
                       {"rotation", {90, 0, 0}},
                       {"components",
                        {{{"type", "Camera"},
                          {"orthographic", true},
                          {"orthographicSize", kHeight * 0.5f / unit},
                          {"backgroundColor", {0.13, 0.34, 0.42, 1}}}}}});
    // Reaches 0.35 past the slot area on each side. The negative sorting order puts it before the
    // slots, pins and ropes, which set none.
    json board = {{"name", "Board"},
                  {"position", {0, -0.02, 0}},
                  {"components",
                   {{{"type", "MeshFilter"},
                     {"mesh", {{"type", "Box"}, {"size", {width + 0.7f, 0.02, height + 0.7f}}}}},
                    {{"type", "MeshRenderer"},
                     {"sharedMaterials", {{{"asset", "Materials/Board"}}}},
                     {"sortingOrder", -10}}}}};
    objects.push_back(board);
    // Maps a column and row to x and z with the set centred on the origin. Row 0 is the far row
    // with the largest z: on a 6 by 8 board, slot (0, 0) lies at (-3, 4.2).
    auto slotAt = [&](int c, int r) {
        return std::pair((static_cast<float>(c) - static_cast<float>(b.columns - 1) / 2) * kSpacing,
                         (static_cast<float>(b.rows - 1) / 2 - static_cast<float>(r)) * kSpacing);
    };
    json slots = json::array();
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.columns; ++c) {
            auto [x, z] = slotAt(c, r);
            json slot = {{"name", "Slot"},
                         {"position", {x, 0, z}},
                         {"components", Disc(0.78f, 0.02f, "Slot")}};
            slot["children"] = json::array();
            // Each slot carries four inactive discs, which add objects to the scene but nothing to
            // the picture: 192 of them on a 6 by 8 board.
            for (const auto& [name, d] : {std::pair("Last", 0.62f),
                                          {"Selected", 0.9f},
                                          {"Effect", 0.5f},
                                          {"Tutorial", 0.3f}})
                slot["children"].push_back(
                    {{"name", name}, {"active", false}, {"components", Disc(d, 0.02f, "Slot")}});
            slots.push_back(slot);
        }
    objects.push_back({{"name", "Slots"}, {"children", slots}});

    // The fixed seed makes every run of the same build lay the same ropes, which keeps timings
    // comparable.
    std::mt19937 random(7);
    json level = {
        {"name", "Level"}, {"components", {{{"type", "RopeSolver"}}}}, {"children", json::array()}};
    const char* colours[] = {"Red", "Blue", "Yellow", "Green", "Purple", "Orange"};
    for (int k = 0; k < b.ropes; ++k) {
        // Ends on two slots a few apart, the path bent to the side along the way.
        std::uniform_int_distribution<int> col(0, b.columns - 1), row(0, b.rows - 1);
        float ax, az, bx, bz;
        // Draws again until the ends are 2 to 5 units apart. With slots 1.2 apart, this rules out
        // the same slot, direct neighbours and diagonal ones (1.7). The board must offer at least
        // one pair in that range, or the loop never ends; a 2 by 2 board has none.
        do {
            std::tie(ax, az) = slotAt(col(random), row(random));
            std::tie(bx, bz) = slotAt(col(random), row(random));
        } while (std::hypot(bx - ax, bz - az) < 2.0f || std::hypot(bx - ax, bz - az) > 5.0f);
        // (nx, nz) is the line between the ends turned by 90 degrees and not normalized, so bend
        // is a share of the rope's straight length. Its sign alternates: rope 0 gets -0.1, rope 1
        // gets 0.24 and rope 2 gets -0.3.
        const float nx = -(bz - az), nz = bx - ax,
                    bend = (k % 2 ? 0.12f : -0.1f) * static_cast<float>(1 + k % 3);
        json path = json::array();
        // Starting px and pz at the first end makes the first point add nothing to the length. The
        // sum over the bent path later gives the particle spacing: 30 particles need 29 gaps.
        float length = 0, px = ax, pz = az;
        for (int i = 0; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8;
            // The sine is zero at both ends and largest in the middle, so the path still begins
            // and ends on its slots, where the pins are put.
            const float s = std::sin(3.14159265f * t) * bend;
            const float x = ax + (bx - ax) * t + nx * s, z = az + (bz - az) * t + nz * s;
            length += std::hypot(x - px, z - pz);
            px = x;
            pz = z;
            path.push_back({x, 0.08, z});
        }
        // The colours repeat after six ropes. Each name needs a material file of the same name.
        const std::string colour = colours[k % 6];
        level["children"].push_back(
            {{"name", "Rope " + std::to_string(k)},
             {"components",
              {{{"type", "Rope"},
                {"path", path},
                {"spacing", length / static_cast<float>(b.particles - 1)},
                {"particleRadius", 0.08},
                {"thickness", 0.2}},
               {{"type", "MeshRenderer"},
                {"sharedMaterials", {{{"asset", "Materials/" + colour}}}}}}}});
        for (auto [x, z] : {std::pair(ax, az), std::pair(bx, bz)})
            level["children"].push_back({{"name", "Pin"},
                                         {"position", {x, 0.15, z}},
                                         {"components", Disc(0.5f, 0.3f, "Pin")}});
    }
    // Half a spacing to the right and towards the viewer's bottom puts a post in the middle of
    // four slots. The first stands by slot (1, 2), the second by (3, 5); a third would need row 8,
    // past the last row of an 8-row board.
    for (int p = 0; p < b.posts; ++p) {
        auto [x, z] = slotAt(1 + 2 * p, 2 + 3 * p);
        level["children"].push_back({{"name", "Post"},
                                     {"position", {x + 0.6f, 0, z - 0.6f}},
                                     {"components", Disc(0.55f, 0.6f, "Post")}});
    }
    objects.push_back(level);

    // The reference resolution equals the benchmark's own screen, so the HUD is laid out at scale
    // 1.
    json hud = {{"name", "HUD"},
                {"components",
                 {{{"type", "RectTransform"}},
                  {{"type", "Canvas"}},
                  {{"type", "CanvasScaler"},
                   {"uiScaleMode", "ScaleWithScreenSize"},
                   {"referenceResolution", {540, 960}},
                   {"matchWidthOrHeight", 0.5}}}},
                {"children", {Label("LEVEL 10", 40, -60), Label("MOVES 12", 26, -110)}}};
    objects.push_back(hud);
    // Both orders lie above the HUD's canvas, which sets none, so the panel covers the labels as
    // well. An empty overlay name adds nothing.
    if (overlay == "dim") objects.push_back(FullScreen("Dim", 10, {0.02f, 0.05f, 0.08f, 0.7f}));
    if (overlay == "fade") objects.push_back(FullScreen("Fade", 100, {0.05f, 0.08f, 0.1f, 0.5f}));
    return {{"objects", objects}};
}

// A follow camera's view over a showcase-like ground with obstacles.
json SolidsScene() {
    json objects = json::array();
    // With no orthographic flag, unlike the board's camera, this one keeps the component's default
    // projection.
    objects.push_back(
        {{"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 8, -14}},
         {"rotation", {28, 0, 0}},
         {"components", {{{"type", "Camera"}, {"backgroundColor", {0.55, 0.75, 0.92, 1}}}}}});
    objects.push_back(
        {{"name", "Sun"}, {"rotation", {50, -30, 0}}, {"components", {{{"type", "Light"}}}}});
    constexpr int n = 65;
    json heights = json::array();
    // One flat list, row after row along x, with z as the outer index. The wave stays within 0 to
    // 1.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights.push_back(0.5 + 0.5 * std::sin(x * 0.3) * std::cos(z * 0.25));
    objects.push_back(
        {{"name", "Ground"},
         {"position", {-40, -1.5, -20}},
         {"components",
          {{{"type", "Terrain"},
            {"terrainData", {{"resolution", n}, {"size", {80, 1.5, 80}}, {"heights", heights}}},
            {"materialTemplate", {{"asset", "Materials/Green"}}}}}}});
    // The yaw comes from the x position, 7 degrees per unit, so columns of solids show different
    // faces: x = -8 turns by -56 degrees and x = 0 not at all.
    auto solid = [&](const std::string& shape, std::vector<float> size, const std::string& material,
                     std::vector<float> position) {
        objects.push_back({{"name", shape},
                           {"position", position},
                           {"rotation", {0, position[0] * 7, 0}},
                           {"components",
                            {{{"type", "MeshFilter"}, {"mesh", {{"type", shape}, {"size", size}}}},
                             {{"type", "MeshRenderer"},
                              {"sharedMaterials", {{{"asset", "Materials/" + material}}}}}}}});
    };
    const char* colours[] = {"Red", "Blue", "Yellow", "Purple", "Orange"};
    // Five columns 4 apart and four rows 5 apart, with heights of 1.5, 2.5 and 3.5 in turn. Box 7
    // lands at x = 0, z = 5 and is 2.5 high.
    for (int i = 0; i < 20; ++i)
        solid("Box", {1.5f, 1.5f + static_cast<float>(i % 3), 1.5f}, colours[i % 5],
              {static_cast<float>(i % 5) * 4 - 8, 0.5f, static_cast<float>(i / 5) * 5});
    for (int i = 0; i < 6; ++i)
        solid("Sphere", {1, 1, 1}, "Green", {static_cast<float>(i) * 3 - 7.5f, 1, -3});
    // Stands nearer to the camera than the boxes and spheres, so that solids lie behind it to
    // blend with.
    solid("Box", {4, 2, 0.2f}, "Glass", {0, 1, -7});
    return {{"objects", objects}};
}

// Replaces a file that exists. The stream is a temporary, so the text is flushed and the file
// closed when the statement ends, before the engine reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Expects three components and appends an alpha of 1; rgb is a copy, so the caller's list stays as
// it was. Glass needs a shader and an alpha of its own and is written separately.
void WriteMaterial(const std::filesystem::path& dir, const std::string& name,
                   std::vector<float> rgb) {
    rgb.push_back(1);
    WriteFile(dir / "Resources/Materials" / (name + ".json"),
              json{{"colors", {{"_BaseColor", rgb}}}}.dump());
}

// A strip along the bottom in a native-view canvas, as the banner stand-in draws it.
void AddNativeBanner() {
    // Adds to the scene that is already running, so it has to come after loading, and before the
    // step that lays out the canvases.
    GameObject* root = GameObject::Create("Banner");
    auto* rect = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->nativeView = true;
    GameObject* strip = GameObject::Create("Strip");
    auto* area = strip->AddComponent<RectTransform>();
    area->SetParent(rect, false);
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 0});
    // Zero adds nothing to the stretched width, and the height is 64. Placing the centre at 32
    // lets the strip cover 0 to 64 from the bottom edge.
    area->SetSizeDelta({0, 64});
    area->SetAnchoredPosition({0, 32});
    strip->AddComponent<Image>()->color = Color(0, 0, 0, 1);
}

// The benchmark library may call this several times to settle on an iteration count, so each call
// builds the folder, engine and renderer from scratch. prepareOnly is tested before capture and
// wins if both are set.
void Render(benchmark::State& state, json scene, bool cold, bool prepareOnly, bool capture) {
    // The process id keeps benchmark processes that run at the same time out of each other's
    // folders.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quorvane-bench-render-" + std::to_string(getpid()));
    // The scene is listed under Assets/ but written directly below dir, because dir itself serves
    // as the assets folder.
    WriteFile(dir / "build.json", R"({"scenes": ["Assets/Scenes/Board.json"]})");
    WriteFile(dir / "Scenes/Board.json", scene.dump());
    WriteMaterial(dir, "Board", {0.18f, 0.44f, 0.52f});
    WriteMaterial(dir, "Slot", {0.08f, 0.2f, 0.26f});
    WriteMaterial(dir, "Pin", {0.93f, 0.93f, 0.9f});
    WriteMaterial(dir, "Post", {0.45f, 0.3f, 0.2f});
    WriteMaterial(dir, "Red", {0.91f, 0.26f, 0.24f});
    WriteMaterial(dir, "Blue", {0.22f, 0.49f, 0.93f});
    WriteMaterial(dir, "Yellow", {0.97f, 0.79f, 0.19f});
    WriteMaterial(dir, "Green", {0.30f, 0.78f, 0.36f});
    WriteMaterial(dir, "Purple", {0.63f, 0.36f, 0.86f});
    WriteMaterial(dir, "Orange", {0.98f, 0.55f, 0.18f});
    WriteFile(dir / "Resources/Materials/Glass.json",
              R"({"shader": "Transparent", "colors": {"_BaseColor": [0.6, 0.85, 1, 0.45]}})");

    Engine::Options options;
    options.assetsDir = dir;
    options.dataDir = dir / "data";
    options.echoLog = false;
    Engine::Init(options);
    // Set before the scene loads, so that the first layout already uses this size.
    Screen::SetResolution(kWidth, kHeight);
    if (!Engine::LoadFirstScene()) {
        state.SkipWithError("the board scene did not load");
        return;
    }
    if (capture) AddNativeBanner();
    Engine::Step(1.0f / 60);  // Starts, and the canvases' layout

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    {
        SceneRenderer::Options drawing;
        drawing.cacheStillBoard = !cold;
        SceneRenderer renderer(surface, drawing);
        renderer.Draw();  // the still board and the text pictures, as after the first frame
        // The engine is not stepped in here, so every iteration draws the same state and the time
        // is the renderer's alone.
        for (auto _ : state) {
            if (prepareOnly)
                renderer.Prepare();
            else if (capture)
                renderer.RenderPhase(true);
            else
                renderer.Draw();
            benchmark::ClobberMemory();
        }
        // Has to be read while the renderer is still alive.
        state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
        state.counters["board_triangles"] = static_cast<double>(renderer.stats().boardTriangles);
        state.counters["solid_triangles"] = static_cast<double>(renderer.stats().solidTriangles);
    }
    SDL_FreeSurface(surface);
    Engine::Shutdown();
    // With an error code, a folder that cannot be removed does not throw out of the benchmark.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// ---- The shipped screens ----

constexpr float kPlayFrame = 1.0f / 60;
// Frames drawn before a screen is opened again (as the flying coins, which land within 2 s).
constexpr int kScreenFrames = 180;
const char* const kScreens[] = {"menu", "shop", "challenge", "gameover", "showcase"};

// Advances by a fixed time step rather than by the clock, so a slow machine plays the same frames
// as a fast one.
void Play(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Step(kPlayFrame);
}

// Tests before every step, so a condition that already holds costs no frame, and once more at the
// end, so the last step counts too. done may be called again after it has returned true and should
// change nothing.
template <class Done>
bool PlayUntil(const Done& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Engine::Step(kPlayFrame);
    return done();
}

// Press and release go into separate steps, so the game sees the pointer down for a frame before
// it is lifted.
void TapAt(Vector2 at) {
    InputQueue::PointerDown(0, at);
    Play(1);
    InputQueue::PointerUp(0, at);
    Play(1);
}

// Taps the centre of the UI element at `path` under `root`; false when there is none.
bool Tap(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->Find(path) : nullptr;
    auto* rect = t ? dynamic_cast<RectTransform*>(t) : nullptr;
    if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
    // Brings the rectangle up to date before its centre is read. The true returned below only says
    // that a tap was sent; callers check for themselves that the screen reacted.
    rect->SyncChain();
    TapAt(rect->screenRect().center());
    return true;
}

// Uses the game's touch camera, so the Controller must exist; OpenScreen waits for it before any
// drag begins.
Vector2 TouchPoint(const Vector3& world) {
    const Vector3 s = Controller::self->cameraController->touchCamera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The first level's recorded solution, dragged as a finger drags: press on the pin, move to the
// slot over half a second, hold, release.
bool WinFirstLevel(std::string& why) {
    std::ifstream in(std::filesystem::path(QUORVANE_ASSETS_DIR) /
                     "../tests/data/level_solutions.json");
    // Parsing without exceptions yields a discarded value for bad text, and also for a file that
    // did not open, so both end in the same message.
    const json solutions = json::parse(in, nullptr, false);
    if (solutions.is_discarded() || !solutions.contains("Level 0")) {
        why = "no solution of the first level";
        return false;
    }
    for (const json& move : solutions["Level 0"]) {
        GameObject* rope = FindGameObject("Rope " + move["rope"].get<std::string>().substr(1));
        Transform* pin = rope ? rope->transform()->Find(move["pin"].get<std::string>()) : nullptr;
        // The target splits at its last underscore, and the first letter of the set is replaced by
        // D. For example, "S2_5" would be looked up as "D2/Slot 5".
        const std::string id = move["to"].get<std::string>();
        std::string set = id.substr(0, id.rfind('_'));
        set[0] = 'D';
        GameObject* sets = FindGameObject("Slot Sets");
        Transform* slot =
            sets ? sets->transform()->Find(set + "/Slot " + id.substr(id.rfind('_') + 1)) : nullptr;
        if (!pin || !slot) {
            why = "the first level's solution names a pin or slot the scene lacks";
            return false;
        }
        // Both positions are copied before the press, because the pin may move while it is dragged
        // and the path must keep its starting point.
        const Vector3 from = pin->position(), to = slot->position();
        InputQueue::PointerDown(0, TouchPoint(from));
        Play(1);
        // Starts at 1, since the press already covered the starting point, and ends at 30 / 30,
        // exactly on the slot. The screen point is worked out anew for each frame.
        for (int i = 1; i <= 30; ++i) {
            InputQueue::PointerMove(
                TouchPoint(Vector3::Lerp(from, to, static_cast<float>(i) / 30)));
            Play(1);
        }
        // Holds over the slot for one second, then gives the ropes 40 frames after the release
        // before the next move begins.
        Play(60);
        InputQueue::PointerUp(0, TouchPoint(to));
        Play(40);
    }
    return true;
}

// Brings the screen up from a fresh start as a player would; false with the reason when it
// does not come.
bool OpenScreen(const std::string& screen, std::string& why) {
    if (!Engine::LoadFirstScene()) {
        why = "the main scene did not load";
        return false;
    }
    // Waits up to 10 seconds for the level and for the fade to go, so that the fade is not part of
    // the picture. A missing Navigation or canvas counts as no fade.
    const bool arrived = PlayUntil(
        [] {
            Navigation* fade = Navigation::Instance.TryGet();
            return Controller::self && Controller::self->levelController->currentLevelView &&
                   (!fade || !fade->canvas || !fade->canvas->gameObject()->activeSelf());
        },
        600);
    if (!arrived) {
        why = "the first level did not arrive";
        return false;
    }
    // Dereferences the Controller, which the wait above has just shown to exist.
    UIController& ui = *Controller::self->uiController;
    if (screen == "menu") return true;
    if (screen == "shop" || screen == "challenge") {
        // A reference to the field, so the wait below sees the page even if it is assigned after
        // the tap.
        const Ref<GameObject>& page = screen == "shop" ? ui.shop : ui.challengeUI;
        if (!Tap(ui.menu.TryGet(), screen == "shop" ? "Shop" : "Challenges") ||
            !PlayUntil([&] { return page && page->activeInHierarchy(); }, 60)) {
            why = "the menu's button did not open the " + screen;
            return false;
        }
        Play(60);  // its opening
        return true;
    }
    if (screen == "showcase") {
        if (!Tap(ui.menu.TryGet(), "Extras") ||
            !PlayUntil([] { return SceneManager::GetActiveScene().buildIndex() == 2; }, 300)) {
            why = "the menu's extras did not open the showcase";
            return false;
        }
        Play(60);
        return true;
    }
    // gameover
    if (!Tap(ui.menu.TryGet(), "Play")) {
        why = "no PLAY on the menu";
        return false;
    }
    Play(30);
    if (!WinFirstLevel(why)) return false;
    // Allows up to 5 seconds between the last move and the game-over page.
    if (!PlayUntil([&] { return ui.gameOver && ui.gameOver->activeInHierarchy(); }, 300)) {
        why = "the won level showed no game-over screen";
        return false;
    }
    Play(20);  // its opening
    // The coin effect must already be active when the tap's two steps are over. The 10 frames that
    // follow are short enough to leave the coins in flight for the first timed draw.
    if (!Tap(ui.gameOver.TryGet(), "Card/Meter/Collect") || !ui.coinGetEffect ||
        !ui.coinGetEffect->activeSelf()) {
        why = "the collect did not send the coins";
        return false;
    }
    Play(10);
    return true;
}

// Still the screen it was opened as, at the end of the run.
bool StillShown(const std::string& screen) {
    // Asked before the Controller is looked at, since the answer depends only on the active scene.
    if (screen == "showcase") return SceneManager::GetActiveScene().buildIndex() == 2;
    if (!Controller::self) return false;
    UIController& ui = *Controller::self->uiController;
    if (screen == "shop") return ui.shop && ui.shop->activeInHierarchy();
    if (screen == "challenge") return ui.challengeUI && ui.challengeUI->activeInHierarchy();
    // Follows the coins and not the game-over page, so the screen counts as gone once their effect
    // is switched off. RenderScreen then opens it again.
    if (screen == "gameover") return ui.coinGetEffect && ui.coinGetEffect->activeInHierarchy();
    return ui.menu && ui.menu->activeInHierarchy();
}

// One run of a screen: the engine on a fresh data folder, the screen opened, the renderer
// attached (its fonts measure wrapped labels) and warmed up by one drawn frame.
class ScreenRun {
public:
    // The renderer is attached before the screen opens, because layout during the opening already
    // measures text with its fonts. A failed opening does not throw: opened() stays false and
    // why() holds the reason.
    ScreenRun(const std::string& screen, int width, int height)
        : data_(std::filesystem::temp_directory_path() /
                ("quorvane-bench-screen-" + std::to_string(getpid()))),
          surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                  SceneRenderer::SurfaceFormat())) {
        std::filesystem::create_directories(data_);
        Engine::Options options;
        // Only the data folder is replaced; the assets folder keeps its default, which brings in
        // the shipped game. A new data folder means no saved progress, so play starts at the first
        // level.
        options.dataDir = data_;
        options.echoLog = false;
        Engine::Init(options);
        Screen::SetResolution(width, height);
        renderer_.emplace(surface_);
        renderer_->SetDrawPolicy(SceneRenderer::DrawPolicy::OnRequest);
        SceneRenderer::Attach(&*renderer_);
        opened_ = OpenScreen(screen, why_);
        if (opened_) renderer_->Draw();
    }
    // The order matters. The renderer is detached first so the engine keeps no pointer to it, the
    // engine stops next, and the renderer goes before the surface it draws into. Removing the
    // folder lets the next run start without saved data.
    ~ScreenRun() {
        SceneRenderer::Attach(nullptr);
        Engine::Shutdown();
        renderer_.reset();
        SDL_FreeSurface(surface_);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    // A copy would free the same surface and shut the engine down a second time.
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

    bool opened() const { return opened_; }
    const std::string& why() const { return why_; }
    SceneRenderer& renderer() { return *renderer_; }

private:
    std::filesystem::path data_;
    SDL_Surface* surface_;
    // Optional because it can only be built in the constructor's body, after the engine has
    // started.
    std::optional<SceneRenderer> renderer_;
    bool opened_ = false;
    std::string why_;
};

// Each timed frame is drawn after an untimed step of play. A screen that goes by itself (the
// coins land, the next level comes) is opened again, untimed.
void RenderScreen(benchmark::State& state, const std::string& screen, int width, int height) {
    auto run = std::make_unique<ScreenRun>(screen, width, height);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Step(kPlayFrame);
        // frames grows only while the screen is still shown. The 181st step after the first
        // opening exceeds the limit and starts a fresh run.
        if (!StillShown(screen) || ++frames > kScreenFrames) {
            // The old run must be gone before the new one is built. Assigning alone would
            // construct the new run first, and the old destructor would then shut down the new
            // engine and delete the folder both share.
            run.reset();
            run = std::make_unique<ScreenRun>(screen, width, height);
            frames = 0;
        }
        // Catches a failure of the first opening as well as of a later one.
        if (!run->opened()) {
            state.SkipWithError(run->why().c_str());
            break;
        }
        state.ResumeTiming();
        run->renderer().Draw();
        benchmark::ClobberMemory();
    }
}

// The variable exists only so that its initializer runs before main. The scenes are built here
// once, for all benchmarks, even those a filter leaves out; each call of Render then receives its
// own copy.
const bool registered = [] {
    const std::pair<const char*, Board> boards[] = {{"board:2", {4, 6, 2, 24, 0}},
                                                    {"board:6", {6, 8, 6, 30, 2}},
                                                    {"board:15", {6, 8, 15, 60, 2}}};
    for (const auto& [name, board] : boards) {
        const std::string n = name;
        // The three flags are cold, prepareOnly and capture, in that order.
        benchmark::RegisterBenchmark(("RenderFrame/" + n).c_str(), Render, BoardScene(board, ""),
                                     false, false, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RenderPrepare/" + n).c_str(), Render, BoardScene(board, ""),
                                     false, true, false)
            ->Unit(benchmark::kMillisecond);
    }
    // The same numbers as board:6 above. They have to stay equal for the overlay, cold and capture
    // variants to be comparable with the plain frame.
    const Board six{6, 8, 6, 30, 2};
    for (const char* overlay : {"dim", "fade"})
        benchmark::RegisterBenchmark((std::string("RenderFrame/board:6/") + overlay).c_str(),
                                     Render, BoardScene(six, overlay), false, false, false)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderFrame/board:6/cold", Render, BoardScene(six, ""), true,
                                 false, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderFrame/board:6/capture", Render, BoardScene(six, ""), false,
                                 false, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderFrame/solids", Render, SolidsScene(), false, false, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderPrepare/solids", Render, SolidsScene(), false, true, false)
        ->Unit(benchmark::kMillisecond);
    // Five screens at two sizes make ten benchmarks; the taller size also has a different aspect
    // ratio, so layouts differ in more than scale.
    for (const char* screen : kScreens)
        for (auto [w, h] : {std::pair(540, 960), std::pair(720, 1600)})
            benchmark::RegisterBenchmark(("RenderScreen/" + std::string(screen) + "/" +
                                          std::to_string(w) + "x" + std::to_string(h))
                                             .c_str(),
                                         RenderScreen, std::string(screen), w, h)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
