// Pictures and texts copied into a surface by our own rasterizer: the same pixels SDL's software
// renderer puts there for the same frame (stretched, sliced, tinted, mirrored, cut by the screen's
// edge), and frames that follow changes of place and tint without leaving anything behind.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Camera/Screen.h"
#include "platform/Core/Transform.h"
#include "platform/Render/Png.h"
#include "platform/Render/SceneRenderer.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

namespace {

constexpr int kWidth = 200, kHeight = 300;

// A picture whose every pixel differs from its neighbours, with a see-through band, so that a
// pixel taken from the wrong place or blended the wrong way shows.
RgbaImage Pattern() {
    RgbaImage image;
    image.width = 16;
    image.height = 12;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto alpha = static_cast<uint8_t>(y >= 4 && y < 6 ? 90 : 255);
            image.pixels.insert(image.pixels.end(),
                                {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 21),
                                 static_cast<uint8_t>(255 - x * 9 - y * 5), alpha});
        }
    return image;
}

// `object`: more fields of the object; `extra`: more fields of its rectangle.
// One colour but for the last column of its first rows, the second column of the next ones and
// its last row: rows that are one colour nearly to their ends.
RgbaImage Banded() {
    RgbaImage image;
    image.width = 12;
    image.height = 8;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool odd = (y < 3 && x == image.width - 1) || (y >= 3 && y < 6 && x == 1) ||
                             y == image.height - 1;
            image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(odd ? 250 : 40),
                                                     static_cast<uint8_t>(odd ? 30 : 160), 90,
                                                     static_cast<uint8_t>(odd ? 255 : 200)});
        }
    return image;
}

std::string Box(const std::string& name, int x, int y, int w, int h, const std::string& extra,
                const std::string& object = "") {
    return R"({"name": ")" + name + "\"" + object +
           R"(, "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
             "pivot": [0, 1], "sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(-y) + "]" + extra + "}";
}

std::string Picture(const std::string& name, int x, int y, int w, int h,
                    const std::string& object = "", const std::string& image = "",
                    const std::string& sprite = "Pattern") {
    return Box(name, x, y, w, h, "", object) +
           R"(, {"type": "Image", "sprite": {"asset": "Sprites/)" + sprite + R"("})" + image +
           "}]}";
}

class PictureCopyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
        std::string error;
        std::filesystem::create_directories(assetsDir / "Textures");
        ASSERT_TRUE(WritePng(assetsDir / "Textures/pattern.png", Pattern(), &error)) << error;
        ASSERT_TRUE(WritePng(assetsDir / "Textures/banded.png", Banded(), &error)) << error;
        WriteAsset("Resources/Textures/Banded.json",
                   R"({"width": 12, "height": 8, "file": "Textures/banded.png"})");
        WriteAsset("Resources/Sprites/Banded.json", R"({"texture": {"asset": "Textures/Banded"}})");
        WriteAsset("Resources/Textures/Pattern.json",
                   R"({"width": 16, "height": 12, "file": "Textures/pattern.png"})");
        WriteAsset("Resources/Sprites/Pattern.json",
                   R"({"texture": {"asset": "Textures/Pattern"}, "border": [5, 4, 5, 4]})");
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
        const std::string objects =
            Picture("Stretched", 6, 8, 71, 45, "", R"(, "color": [0.8, 0.5, 1, 0.9])") + ", " +
            Picture("Shrunk", 90, 8, 11, 7) + ", " +
            Picture("Shrunk mirrored", 60, 150, 13, 9, R"(, "scale": [-1, 1, 1])") + ", " +
            Picture("Shrunk upside down", 80, 150, 9, 10, R"(, "scale": [1, -1, 1])",
                    R"(, "color": [0.4, 0.9, 0.7, 0.8])") +
            ", " + Picture("Shrunk at the edge", -4, 140, 12, 9) + ", " +
            Picture("Sliced", 20, 70, 123, 57, "", R"(, "imageType": "Sliced")") + ", " +
            Picture("Mirrored", 150, 70, 37, 29, R"(, "scale": [-1, 1, 1])") + ", " +
            Picture("Upside down", 150, 130, 37, 29, R"(, "scale": [1, -1, 1])") + ", " +
            Picture("Cut", -13, -9, 40, 33, "", R"(, "color": [1, 1, 1, 0.6])") + ", " +
            Picture("Past the edge", 180, 280, 45, 41) + ", " +
            Picture("Banded", 110, 160, 85, 22, "", "", "Banded") + ", " +
            Picture("Banded as it is", 150, 190, 12, 8, "", R"(, "color": [1, 0.8, 0.9, 1])",
                    "Banded") +
            ", " + Box("Label", 10, 180, 180, 60, "") +
            R"(, {"type": "Text", "text": "Ropes 42", "fontSize": 31, "alignment": "MiddleCenter",
                  "color": [0.2, 0.9, 0.4, 0.8]}]}, )" +
            Box("Shadowed", 10, 235, 180, 50, "") +
            R"(, {"type": "Text", "text": "Level 7", "fontSize": 27, "alignment": "MiddleCenter",
                  "color": [1, 0.95, 0.6, 1]},
                {"type": "Shadow", "effectColor": [0.5, 0.1, 0.1, 0.7], "effectDistance": [3, -2]}]})";
        WriteAsset("Scenes/Main.json",
                   R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
                       {"type": "Canvas"}], "children": [)" +
                       objects + "]}]}");
        Restart();
        Screen::SetResolution(kWidth, kHeight);
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(Engine::LoadFirstScene()) << LogCapture::Lines().back().text;
        Step();
    }
    void TearDown() override {
        if (surface) SDL_FreeSurface(surface);
        EngineTest::TearDown();
    }
    // The last of `frames` frames of the scene as it is now, by a renderer made for it: into
    // the surface, or through SDL's software renderer on it.
    RgbaImage Fresh(bool throughSdl, int frames = 1) {
        SDL_Renderer* sdl = throughSdl ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        EXPECT_EQ(sdl != nullptr, throughSdl);
        RgbaImage image;
        {
            auto renderer = sdl ? std::make_unique<SceneRenderer>(sdl)
                                : std::make_unique<SceneRenderer>(surface);
            for (int i = 0; i < frames; ++i) renderer->Draw();
            EXPECT_TRUE(renderer->ReadPixels(image));
        }
        if (sdl) SDL_DestroyRenderer(sdl);
        return image;
    }
    // Pixels where a channel differs by more than `tolerance`.
    static int Differing(const RgbaImage& a, const RgbaImage& b, int tolerance = 2) {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4) {
            bool off = false;
            for (size_t c = 0; c < 4; ++c)
                off = off || std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance;
            n += off ? 1 : 0;
        }
        return n;
    }
    Graphic* GraphicOf(const std::string& name) {
        GameObject* object = FindGameObject(name);
        return object ? object->GetComponent<Graphic>() : nullptr;
    }

    SDL_Surface* surface = nullptr;
};

TEST_F(PictureCopyTest, PicturesAndTextsAreTheOnesSdlWouldCopy) {
    // By the third frame pictures are copied in their tints and the shadowed label is one
    // picture.
    const RgbaImage ours = Fresh(false, 3), sdls = Fresh(true);
    ASSERT_EQ(ours.pixels.size(), sdls.pixels.size());
    // As the reference pictures are compared: faint edges of glyphs round the other way.
    EXPECT_LE(Differing(ours, sdls), kWidth * kHeight / 1000);
    // Each picture is there at all: a pixel inside each is not the background.
    for (auto [x, y] :
         {std::pair(40, 20), std::pair(95, 10), std::pair(80, 100), std::pair(130, 85),
          std::pair(170, 115), std::pair(5, 5), std::pair(190, 290)})
        EXPECT_NE(ours.At(x, y), sdls.At(0, kHeight - 1)) << x << ", " << y;
}

TEST_F(PictureCopyTest, PicturesKeptForTheNextFramesDrawWhatTheFirstFrameDrew) {
    // The third frame draws from copies: tinted ones, pictures drawn smaller than their pixels
    // copied at the size they are drawn (mirrored, tinted, cut by the screen's edge too), the
    // shadowed label as one picture.
    EXPECT_EQ(Differing(Fresh(false, 3), Fresh(false, 1), 0), 0);
}

TEST_F(PictureCopyTest, AChangedPictureOverTheKeptFrameLeavesNothingBehind) {
    struct Change {
        const char* what;
        void (*apply)(Graphic&);
    };
    const Change changes[] = {
        {"moved",
         [](Graphic& g) {
             RectTransform* rt = g.rectTransform();
             rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(23, -31));
         }},
        {"tinted", [](Graphic& g) { g.color = Color(0.2f, 1, 0.3f, 1); }},
        {"faded", [](Graphic& g) { g.color.a = 0.35f; }},
        {"hidden", [](Graphic& g) { g.gameObject()->SetActive(false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(Engine::LoadFirstScene());
        Step();
        SceneRenderer renderer(surface);
        for (int i = 0; i < 3; ++i) renderer.Draw();  // the tinted copies made and used
        for (const char* name : {"Stretched", "Sliced", "Shrunk mirrored", "Label", "Shadowed"}) {
            Graphic* g = GraphicOf(name);
            ASSERT_NE(g, nullptr) << name;
            change.apply(*g);
        }
        Step();
        renderer.Draw();
        RgbaImage kept;
        ASSERT_TRUE(renderer.ReadPixels(kept));
        EXPECT_EQ(Differing(kept, Fresh(false), 0), 0);
    }
}

}  // namespace
