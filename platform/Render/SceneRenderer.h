// SceneRenderer: draws the running scenes with SDL2: the world from the main camera (seen by an
// orthographic camera, primitive meshes by their outline in their material's "_BaseColor", the
// flat board; meshes of triangles, terrains, and the meshes and sprites a perspective camera
// sees, as solids with a depth buffer by SolidPass; over them ropes through their particles,
// lines, particle bursts, text meshes and, seen orthographically, sprites), then every canvas in
// sorting order, then the world's overlay layer. Shapes are anti-aliased; texts are blended
// glyphs drawn by SDL_ttf.
//
// A frame is prepared (the scenes turned into a DrawList, the CPU side) and then submitted:
//   - into a 32-bit surface (headless, or a window without an accelerated renderer): shapes,
//     pictures and texts are rasterized here straight into the surface (SDL's software renderer
//     on it only draws what has no pixels of ours: placeholder boxes of texts without a font);
//     pictures drawn often in one tint keep a tinted copy, and copies of one text (an outline, a
//     shadow) are blended as one picture, kept while they stay alike; the picture is the same on
//     every machine, however many frames were drawn before it;
//   - through an SDL renderer (a window's, GPU-accelerated): the same triangles go to
//     SDL_RenderGeometry.
// Native views (root canvases with Canvas::nativeView: the SDK stand-ins' screens) are drawn
// last, over everything; a frame drawn for a capture request keeps its picture from before them,
// which is what the game's own capture reads (ReadGamePixels), as on a phone, where those views
// lie above the game's surface.
// The still board (the leading run of primitive meshes in painting order: the board, the slots,
// the posts) is prepared once and, on a surface, kept as pixels; it is redone only when one of
// its meshes, the camera or the target changes. A frame then starts from the board's pixels
// where the frame before painted over them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Render/CanvasPainter.h"
#include "platform/Render/DamageGrid.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/Png.h"
#include "platform/Render/SceneScan.h"
#include "platform/Render/SolidPass.h"
#include "platform/Render/TextCache.h"
#include "platform/Render/TextureCache.h"
#include "platform/Render/WorldPainter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class Rasterizer;

class SceneRenderer {
public:
    struct Options {
        // Regular and bold faces; a missing file logs one line and texts draw as boxes.
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        // World objects on the layer of this name draw over the canvases, as a canvas of
        // overlaySortingOrder would: after the canvases below it, before those at or above it
        // (the fade, the SDK screens). Empty, or a layer nobody named: no overlay.
        std::string overlayLayer = "Overlay";
        int overlaySortingOrder = 100;
        // Keep the still board between frames (off: everything is prepared every frame).
        bool cacheStillBoard = true;
    };
    // When the render phase draws: every frame (a window), or only when FrameCapture asks for
    // the frame (headless runs, which read back few frames).
    enum class DrawPolicy { EveryFrame, OnRequest };

    // The pixel layout of a surface that this renderer fills fastest (an SDL_PixelFormatEnum).
    static uint32_t SurfaceFormat();

    // Through an SDL renderer, which the caller owns and keeps alive as long as this renderer.
    SceneRenderer(SDL_Renderer* target, Options options);
    explicit SceneRenderer(SDL_Renderer* target) : SceneRenderer(target, Options()) {}
    // Into a surface with 32-bit pixels and 8-bit channels, which the caller owns and keeps
    // alive and unresized as long as this renderer (other layouts go through an SDL software
    // renderer on it).
    SceneRenderer(SDL_Surface* target, Options options);
    explicit SceneRenderer(SDL_Surface* target) : SceneRenderer(target, Options()) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void SetDrawPolicy(DrawPolicy policy) { policy_ = policy; }
    DrawPolicy drawPolicy() const { return policy_; }
    // The clock a front end times the render phase's drawing with (seconds from any origin);
    // empty: nothing is timed. The engine never reads a clock of its own.
    void SetDrawClock(std::function<double()> seconds) { drawClock_ = std::move(seconds); }
    // Seconds the last render phase spent drawing by that clock; 0 when it drew nothing or no
    // clock is set.
    double lastDrawSeconds() const { return lastDrawSeconds_; }

    // Draws one frame of everything loaded, sized to the target: Prepare, then Submit.
    void Draw();
    // Turns the scenes into this frame's draw list (reads the scenes, changes nothing in them).
    void Prepare();
    // Plays the prepared frame onto the target.
    void Submit();
    // Time::frameCount() of the last Draw; -1 before the first.
    int lastDrawnFrame() const { return lastDrawnFrame_; }
    // The last drawn frame as RGBA rows from the top, as the screen shows it.
    bool ReadPixels(RgbaImage& image) const;
    // The game's own picture of the last drawn frame: without the native views. False when that
    // frame drew native views and was not drawn for a capture request (RenderPhase), so their
    // picture was not kept.
    bool ReadGamePixels(RgbaImage& image) const;
    // The same picture, lent rather than copied (RGBA rows from the top, `pitch` bytes apart,
    // valid until the next Draw) where the renderer holds it whole: the game's kept picture
    // under native views, or its own RGBA surface. False otherwise (ReadGamePixels then copies).
    bool LendGamePixels(const uint8_t*& pixels, size_t& pitch, int& width, int& height) const;

    // Of the last prepared frame: triangles drawn after the still board and in it, and whether
    // the board was prepared anew.
    struct Stats {
        size_t triangles = 0;
        size_t boardTriangles = 0;
        size_t solidTriangles = 0;
        bool boardPrepared = false;
    };
    const Stats& stats() const { return stats_; }
    // Lines of text as this renderer draws them, for layout that measures text.
    TextCache& textCache() { return texts_; }
    // Lets go of what the frames drawn so far kept for the next ones (decoded and tinted
    // pictures, texts' pictures and fonts, the still board); the next frame makes what it draws
    // again. The render phase does this before a scene load that replaces the loaded ones, so
    // the new scene is read and made in the room the old screens' pictures held.
    void ReleaseCaches();
    const TextureCache& textureCache() const { return textures_; }
    // Pictures kept for the next frames now: tinted pictures, texts' copies, the still board and
    // the game's picture of a frame drawn under native views for a capture.
    size_t keptPictureCount() const {
        return tinted_.size() + scaled_.size() + composites_.size() +
               (boardPixels_.empty() ? 0 : 1) + (gamePixels_.pixels.empty() ? 0 : 1);
    }

    // Makes the engine's render phase use this renderer and installs its fonts as the UI's text
    // measure (platform/UI/TextLayout.h), so wrapped labels break where their drawn words would
    // leave the rectangle (nullptr detaches both).
    static void Attach(SceneRenderer* renderer);
    static SceneRenderer* attached();
    // The render phase: draws when the policy or a request says so; a requested frame keeps the
    // game's picture for ReadGamePixels.
    void RenderPhase(bool requested);

private:
    class FontMeasure;

    // Decodes the pictures of the images and sprites of scenes loaded since the last frame,
    // shown or not, so that no screen's first frame waits for its pictures.
    void DecodeNewScenesPictures();
    void Play(const DrawList& list, Rasterizer* raster);
    // Pictures and plain texts go through `raster` when it is there and has their pixels,
    // through SDL otherwise.
    void PlayPicture(const DrawList::Picture& picture, Rasterizer* raster);
    void PlayText(const DrawList::TextRun& run, Rasterizer* raster);
    // The `count` text commands from `first`, copies of one text, as one picture, kept from the
    // second frame in a row they are drawn alike; false when they are to be drawn one by one.
    bool PlayTextCopies(const DrawList& list, size_t first, size_t count, Rasterizer& raster);
    // Draws what SDL has queued on the surface, before the rasterizer paints over it.
    void FlushSdl();
    // One line of a run whose characters carry their own corner colours; `glyph` counts the
    // visible characters of the run drawn so far.
    void PlayColouredLine(const DrawList::TextRun& run, int size, std::string_view line,
                          const TextCache::Line& picture, Rasterizer* raster, float x, float y,
                          size_t& glyph);
    void SubmitToSurface();
    // After the game's picture is played: keeps it when asked to (a frame drawn for a capture
    // request), then plays the native views over it.
    void FinishWithNativeViews(Rasterizer* raster);
    // Notes pixels that SDL paints on the surface (pictures, glyphs), in target pixels.
    void MarkDamage(float x0, float y0, float x1, float y1);
    void SubmitToRenderer();
    // The solid pass's layer through the SDL renderer, as one streamed texture.
    void PlaySolids();

    // The software renderer made for a surface; declared first so that it goes after the
    // caches that hold its textures.
    struct OwnedRenderer {
        SDL_Renderer* renderer = nullptr;
        ~OwnedRenderer();
    };
    OwnedRenderer owned_;
    SDL_Renderer* target_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // set when shapes are rasterized here
    Options options_;
    DrawPolicy policy_ = DrawPolicy::EveryFrame;
    TextureCache textures_;
    TextCache texts_;
    std::unique_ptr<FontMeasure> measure_;
    SceneScan scan_;
    WorldPainter world_;
    SolidPass solids_;
    SDL_Texture* solidTexture_ = nullptr;
    int solidTextureWidth_ = 0, solidTextureHeight_ = 0;
    CanvasPainter canvases_;
    DrawList board_, frame_, native_;
    std::vector<uint32_t> boardDigest_, digest_;
    std::vector<uint32_t> boardPixels_;
    bool boardPixelsValid_ = false;
    bool boardKept_ = false;  // the board may be kept for the next frame
    // On a surface: the tiles the last frame painted over the still board.
    DamageGrid damage_;
    RgbaColor background_;      // the backdrop's top row
    RgbaColor backdropBottom_;  // and its last row
    int width_ = 0, height_ = 0;
    int lastDrawnFrame_ = -1;
    bool keepGamePixels_ = false;  // for the frame being drawn
    RgbaImage gamePixels_;
    int gamePixelsFrame_ = -1;  // the frame gamePixels_ shows; -1 when none
    bool nativeDrawn_ = false;  // the last drawn frame had native views
    std::function<double()> drawClock_;
    double lastDrawSeconds_ = 0;
    bool sdlPending_ = false;  // SDL has drawing queued on the surface
    // Pictures multiplied by a tint's colour in the surface's layout, made on the second frame
    // in a row that draws them in that colour (so a colour that changes every frame makes none)
    // and dropped when unused for a while.
    struct TintedPicture {
        std::vector<uint32_t> colours;
        std::vector<uint8_t> alphas;
        uint64_t lastUsed = 0;
    };
    std::map<std::pair<const RgbaImage*, uint32_t>, TintedPicture> tinted_;
    // Pictures drawn smaller than their pixels, copied at the size they are drawn at (a region
    // of the picture, its size on the screen, its mirroring and the tint's colour), made and
    // dropped alike; such a picture is never tinted whole (a shrinking one is drawn from its
    // pixels until its size holds).
    struct ScaledKey {
        const RgbaImage* image = nullptr;
        uint32_t tint = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0, flip = 0;
        friend auto operator<=>(const ScaledKey&, const ScaledKey&) = default;
    };
    std::map<ScaledKey, TintedPicture> scaled_;
    std::vector<int> decodedScenes_;  // the loaded scenes whose pictures are decoded
    // Copies of a text (an outline, a shadow) as one picture, colours multiplied by alpha, in
    // the surface's layout, by the text, its size and each copy's place and colours.
    struct Composite {
        std::vector<uint32_t> colours;
        std::vector<uint8_t> alphas;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Composite> composites_;  // no pixels until kept
    Composite scratch_;                                      // copies not kept
    std::vector<uint32_t> scratchPixels_;
    std::string key_;  // reused lookup key
    uint64_t drawnFrames_ = 0;
    Stats stats_;
};
