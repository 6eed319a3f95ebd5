// SceneRenderer: draws the running scenes with SDL2's renderer — a top-down view of the board
// from the main camera (primitive meshes in their material's "_BaseColor", ropes as thick lines
// through their particles, sprites, lines, text meshes), then every canvas in sorting order.
// Into a window's renderer or an off-screen one; the frame can be read back.
//
// Text: the attached renderer is also the UI's text measure (platform/UI/TextLayout.h). Labels
// break their lines in platform/UI with widths from TTF_SizeUTF8 on the same font cache that
// draws them, and the renderer draws each label's DisplayText() line by line.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Math/Color.h"
#include "platform/Math/Vector2.h"
#include "platform/Render/Png.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;
class Texture;
class Camera;

class SceneRenderer {
public:
    struct Options {
        // Regular and bold faces; a missing file logs one line and texts draw as boxes.
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    };

    // Draws into `target`, which the caller owns and keeps alive as long as this renderer.
    explicit SceneRenderer(SDL_Renderer* target, Options options);
    SceneRenderer(SDL_Renderer* target) : SceneRenderer(target, Options()) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of everything loaded, sized to the render target.
    void Draw();
    // The last drawn frame as RGBA rows from the top.
    bool ReadPixels(RgbaImage& image) const;

    // Makes the engine call Draw in its render phase and installs this renderer's fonts as the
    // UI text measure (nullptr detaches both).
    static void Attach(SceneRenderer* renderer);
    static SceneRenderer* attached();

    struct Vertex {
        Vector2 position;  // target pixels, origin top left
        Color color;
        Vector2 uv;
    };

private:
    class FontMeasure;

    void DrawWorld(const Camera& camera);
    void DrawCanvases();
    void FillConvex(std::vector<Vector2> points, const Color& color);
    void FillPolygonFan(const std::vector<Vector2>& points, const Color& color);
    void FillCircle(Vector2 centre, float radius, const Color& color);
    void ThickPolyline(const std::vector<Vector2>& points, float width, const Color& color,
                       bool roundJoints);
    void Triangles(const std::vector<Vertex>& vertices, SDL_Texture* texture);
    void DrawText(const std::string& text, bool bold, int pixelSize, Vector2 anchorPoint,
                  float alignX, float alignY, const Color& color);
    SDL_Texture* TextureOf(const Texture* texture);
    TTF_Font* Font(bool bold, int pixelSize);

    SDL_Renderer* target_;
    Options options_;
    int width_ = 0, height_ = 0;
    std::map<std::string, SDL_Texture*> textures_;  // by picture file
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;  // missing files already logged
    bool ttfReady_ = false;
    std::unique_ptr<FontMeasure> measure_;
};
