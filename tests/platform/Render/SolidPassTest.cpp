// Solids through a perspective camera, on both ways of drawing: a nearer solid hides a farther
// one whatever the scene's order, opaque triangles cover exactly their pixels and leave no gap,
// see-through materials blend without hiding what lies behind them and turn opaque again, and
// ground that runs behind the camera is clipped, not dropped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Shader.h"
#include "platform/Render/Png.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/Render/SolidPass.h"
#include "platform/Render/TextureCache.h"
#include "support/EngineTest.h"

namespace {

enum class Backend { Surface, SdlRenderer };

// Looking along +z from the origin; the light travels the same way, so faces turned to the
// camera take their material's colour unshaded.
const char* const kCamera = R"(
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60,
    "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "components": [{"type": "Light"}]})";

std::string Box(const std::string& name, const std::string& material, float z, float size) {
    const std::string s = std::to_string(size);
    return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "MeshFilter", "mesh": {"type": "Box", "size": [)" + s +
           ", " + s + ", " + s +
           R"(]}}, {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/)" + material +
           R"("}]}]})";
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

class SolidPassTest : public EngineTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        WriteAsset("Resources/Materials/Red.json", R"({"colors": {"_BaseColor": [1, 0, 0, 1]}})");
        WriteAsset("Resources/Materials/Blue.json", R"({"colors": {"_BaseColor": [0, 0, 1, 1]}})");
        // Drawn as see-through, every pixel tested against the edges, yet covering as red does.
        WriteAsset("Resources/Materials/Clear Red.json",
                   R"({"shader": "Transparent", "colors": {"_BaseColor": [1, 0, 0, 1]}})");
        WriteAsset("Resources/Materials/Glass.json",
                   R"({"shader": "Transparent", "colors": {"_BaseColor": [0, 0, 1, 0.5]}})");
        WriteAsset("Resources/Materials/Ground.json",
                   R"({"colors": {"_BaseColor": [0, 1, 0, 1]}})");
    }
    void TearDown() override {
        Release();
        EngineTest::TearDown();
    }
    // The scene renderer goes before the SDL renderer and the surface it draws into.
    void Release() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }
    RgbaImage Draw(const std::string& objects) {
        Release();
        WriteAsset("Scenes/Main.json",
                   std::string(R"({"objects": [)") + kCamera + ", " + objects + "]}");
        Restart();
        Screen::SetResolution(200, 200);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        if (GetParam() == Backend::Surface) {
            renderer = std::make_unique<SceneRenderer>(surface);
        } else {
            sdl = SDL_CreateSoftwareRenderer(surface);
            renderer = std::make_unique<SceneRenderer>(sdl);
        }
        SceneRenderer::Attach(renderer.get());
        EXPECT_TRUE(Engine::LoadFirstScene());
        return Redraw();
    }
    RgbaImage Redraw() {
        Step();
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }
    // Colour channels within 1 (the two backends blend with their own rounding; SDL's blend
    // leaves the frame's own alpha a little under opaque).
    static ::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
        for (int shift = 8; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual >> shift) & 0xFF);
            const int e = static_cast<int>((expected >> shift) & 0xFF);
            if (std::abs(a - e) > 1)
                return ::testing::AssertionFailure() << Hex(actual) << " is not " << Hex(expected);
        }
        return ::testing::AssertionSuccess();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_P(SolidPassTest, TheNearerSolidHidesTheFartherInEitherSceneOrder) {
    // On screen the near box is about 19 pixels wide each side of the centre, the far one 43.
    const std::string near = Box("Near", "Red", 5, 1), far = Box("Far", "Blue", 10, 4);
    for (const std::string& objects : {near + ", " + far, far + ", " + near}) {
        const RgbaImage image = Draw(objects);
        EXPECT_EQ(image.At(100, 100), 0xFF0000FFu) << "the near box in front";
        EXPECT_EQ(image.At(130, 100), 0x0000FFFFu) << "the far box around it";
        EXPECT_EQ(image.At(100, 160), 0x000000FFu) << "nothing below them";
        EXPECT_GT(renderer->stats().solidTriangles, 0u);
    }
}

TEST_P(SolidPassTest, OpaqueSolidsCoverExactlyThePixelsTheirTrianglesHold) {
    // Boxes turned every way at odd places, apart on screen: an opaque box and the same box
    // drawn see-through at full alpha (which tests each pixel against each edge) must paint
    // the same pixels, up to their edges' ends.
    auto boxes = [](const std::string& material) {
        std::string objects;
        for (int i = 0; i < 16; ++i) {
            const float x = -6.3f + static_cast<float>(i % 4) * 4.1f;
            const float y = -6.1f + static_cast<float>(i / 4) * 4.05f;
            const std::string n = std::to_string(i);
            objects += std::string(i ? ", " : "") + R"({"name": "Box )" + n +
                       R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
                       R"(, 20], "rotation": [)" + std::to_string(i * 23 % 90) + ", " +
                       std::to_string(i * 37 % 180) + ", " + std::to_string(i * 11 % 45) +
                       R"(], "components": [{"type": "MeshFilter", "mesh": {"type": "Box",
                       "size": [1.9, 1.3, 1.6]}}, {"type": "MeshRenderer", "sharedMaterials":
                       [{"asset": "Materials/)" +
                       material + R"("}]}]})";
        }
        return objects;
    };
    const RgbaImage opaque = Draw(boxes("Red"));
    const RgbaImage tested = Draw(boxes("Clear Red"));
    ASSERT_EQ(opaque.pixels.size(), tested.pixels.size());
    int drawn = 0, differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            drawn += opaque.At(x, y) != 0x000000FFu ? 1 : 0;
            differing += Near(opaque.At(x, y), tested.At(x, y)) ? 0 : 1;
        }
    EXPECT_GT(drawn, 2000) << "the boxes are on screen";
    EXPECT_EQ(differing, 0);

    // A turned face over the whole screen, split on its diagonal: no pixel left out.
    const RgbaImage wall = Draw(R"({"name": "Wall", "position": [0.37, -0.21, 6],
        "rotation": [0, 0, 17], "components": [{"type": "MeshFilter", "mesh": {"type": "Box",
        "size": [40, 40, 1]}}, {"type": "MeshRenderer", "sharedMaterials":
        [{"asset": "Materials/Red"}]}]})");
    int uncovered = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) uncovered += wall.At(x, y) == 0x000000FFu ? 1 : 0;
    EXPECT_EQ(uncovered, 0);
}

TEST_P(SolidPassTest, SeeThroughBlendsOverWhatIsBehindAndTurnsOpaqueAgain) {
    // The pane is drawn first in the scene and nearer: it must neither hide the red box nor be
    // hidden by it.
    RgbaImage image = Draw(Box("Pane", "Glass", 3, 1) + ", " + Box("Back", "Red", 5, 1));
    EXPECT_TRUE(Near(image.At(100, 100), 0x800080FFu)) << "half blue over red";
    EXPECT_TRUE(Near(image.At(124, 100), 0x000080FFu)) << "half blue over the background";

    Material* glass = FindGameObject("Pane")->GetComponent<MeshRenderer>()->material();
    Shader* transparent = glass->shader();
    glass->setShader(Shader::Find("Standard"));
    image = Redraw();
    EXPECT_EQ(image.At(100, 100), 0x0000FFFFu) << "opaque, the pane hides the box";
    glass->setShader(transparent);
    glass->setColor(Color(0, 0, 1, 0.5f));
    image = Redraw();
    EXPECT_TRUE(Near(image.At(100, 100), 0x800080FFu)) << "see-through again";
}

TEST_P(SolidPassTest, GroundRunningBehindTheCameraIsClippedAtTheNearPlane) {
    // One cell of two triangles, 200 units wide, under a camera looking down a little: both
    // triangles reach behind the camera.
    const RgbaImage image = Draw(R"(
      {"name": "Ground", "position": [-100, -2, -100], "components": [{"type": "Terrain",
        "terrainData": {"resolution": 2, "size": [200, 0, 200]},
        "materialTemplate": {"asset": "Materials/Ground"}}]})");
    const uint32_t top = image.At(100, 5), bottom = image.At(100, 195);
    EXPECT_EQ(top, 0x000000FFu) << "sky above the horizon";
    EXPECT_NE(bottom, 0x000000FFu) << "ground right under the view";
    EXPECT_EQ(bottom & 0xFF00FF00u, 0u) << "green, shaded";
    EXPECT_NE(image.At(0, 199), 0x000000FFu) << "to the picture's corner";
}

TEST_P(SolidPassTest, SpritesAmongSolidsAreHiddenByWhatIsInFront) {
    // Two by two texels: red, green over blue, white.
    RgbaImage texels;
    texels.width = texels.height = 2;
    texels.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string error;
    std::filesystem::create_directories(assetsDir / "Textures");
    ASSERT_TRUE(WritePng(assetsDir / "Textures/quad.png", texels, &error)) << error;
    WriteAsset("Resources/Textures/Quad.json",
               R"({"width": 2, "height": 2, "file": "Textures/quad.png"})");
    WriteAsset("Resources/Sprites/Quad.json",
               R"({"texture": {"asset": "Textures/Quad"}, "pixelsPerUnit": 2})");
    // The sprite is a unit square 4 ahead (about 22 pixels each side of the centre); a small box
    // in front of its middle, a large one behind it.
    RgbaImage image = Draw(R"({"name": "Sign", "position": [0, 0, 4], "components": [
        {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/Quad"}}]}, )" +
                           Box("Front", "Blue", 2, 0.2f) + ", " + Box("Back", "Red", 8, 6));
    EXPECT_EQ(image.At(88, 88), 0xFF0000FFu) << "top left texel";
    EXPECT_EQ(image.At(112, 88), 0x00FF00FFu) << "top right";
    EXPECT_EQ(image.At(88, 112), 0x0000FFFFu) << "bottom left";
    EXPECT_EQ(image.At(112, 112), 0xFFFFFFFFu) << "bottom right";
    EXPECT_EQ(image.At(96, 100), 0x0000FFFFu) << "the box in front hides the middle";
    EXPECT_EQ(image.At(140, 100), 0xFF0000FFu) << "the box behind shows around it";
    // Turned round, the sprite shows its back, mirrored.
    FindGameObject("Sign")->transform()->SetEulerAngles({0, 180, 0});
    image = Redraw();
    EXPECT_EQ(image.At(88, 88), 0x00FF00FFu);
}

// A screen turned from portrait to landscape keeps its pixel count: the next layer starts empty
// rather than being cleared by the last frame's extent in rows of the old width.
TEST_P(SolidPassTest, ALayerOfTheSamePixelCountTurnedRoundStartsEmpty) {
    Draw(Box("Near", "Red", 5, 1));
    const std::vector<MeshRenderer*> meshes = FindObjectsOfType<MeshRenderer>(), noMeshes;
    const std::vector<Terrain*> noTerrains;
    const std::vector<SpriteRenderer*> noSprites;
    TextureCache textures(nullptr);
    SolidPass pass;
    pass.Render(*Camera::main(), 100, 200, 0.5f, 1, {}, {meshes, noTerrains, noSprites}, textures);
    ASSERT_GT(pass.extent().y1, 100) << "drawn below the landscape layer's last row";
    pass.Render(*Camera::main(), 200, 100, 1, 0.5f, {}, {noMeshes, noTerrains, noSprites},
                textures);
    ASSERT_EQ(pass.pixels().size(), 200u * 100u);
    for (uint32_t pixel : pass.pixels()) ASSERT_EQ(pixel, 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, SolidPassTest,
                         ::testing::Values(Backend::Surface, Backend::SdlRenderer),
                         [](const auto& test) {
                             return test.param == Backend::Surface ? "Surface" : "SdlRenderer";
                         });

}  // namespace
