/*
 * Turns the shown scenes into a picture in two steps. Prepare fills three draw lists (the still
 * board, the rest of the frame, the native views) and renders the solid meshes into a layer of
 * their own; Submit then puts board, solids, frame and native views on the target in that order.
 * Play paints each list with the Rasterizer on a suitable 32-bit surface and with SDL otherwise.
 * On a surface the board's pixels are kept between frames and restored where the damage grid was
 * marked, so whatever is painted over the board has to mark its place.
 */
#include "platform/Render/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Physics/LayerMask.h"
#include "platform/Presentation/Light.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/RenderSettings.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Render/FrameCapture.h"
#include "platform/Render/PixelSize.h"
#include "platform/Render/Rasterizer.h"
#include "platform/Render/ScreenProjection.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/SceneManager.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/TextLayout.h"

namespace {

// Not owned. Null means that the phases below draw and release nothing; the renderer's destructor
// resets it, so it does not outlive the object.
SceneRenderer* attachedRenderer = nullptr;

// A request made in a frame is taken by that frame's render phase, drawn or not, so it never
// spills into a later frame.
const bool renderSystem = [] {
    // Registered by the initialiser of a static, so no set-up call is needed. The variable exists
    // to run this lambda; its value carries nothing.
    Engine::RegisterSystem(FramePhase::Render, [] {
        const bool requested = FrameCapture::TakeRequest();
        if (attachedRenderer) attachedRenderer->RenderPhase(requested);
    });
    // Scenes load right after the end of the frame; a scene added to the ones shown (a level)
    // leaves their pictures in use.
    Engine::RegisterSystem(FramePhase::EndOfFrame, [] {
        if (attachedRenderer && SceneManager::singleLoadPending())
            attachedRenderer->ReleaseCaches();
    });
    return true;
}();

const Color kNoCameraBackground(0.1f, 0.1f, 0.12f, 1);
// The skybox colour the backdrop starts from at the top of the screen.
constexpr std::string_view kSkyTint = "_SkyTint";
// Placeholder boxes for texts without a font: advance, width and inset as fractions of the size.
constexpr float kBoxAdvance = 0.55f, kBoxWidth = 0.45f;

// A tinted copy of a picture (or a picture of a text's copies) is dropped after this many drawn
// frames without use, and every unused one when there are more than kMaxTintedPictures.
constexpr uint64_t kKeepTintedFrames = 120;
// The limit holds for each cache by itself and is soft: pictures used in the frame just drawn stay
// even when there are more of them than this.
constexpr size_t kMaxTintedPictures = 256;

// Play hands the vertices' colours to SDL through a cast to SDL_Color, so the two types must agree
// in size and alignment, and in the order of their channels as well.
static_assert(sizeof(RgbaColor) == sizeof(SDL_Color) && alignof(RgbaColor) == alignof(SDL_Color));

// The rasterizer blends whole 8-bit channels, hence no loss in red, green or blue, and steps
// through rows in whole uint32_t, hence a pitch divisible by 4. A surface refused here, or a null
// one, is left to SDL's own software renderer.
bool RasterizableFormat(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s ? s->format : nullptr;
    return f && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
           s->pitch % 4 == 0;
}

// For surfaces that passed RasterizableFormat. The pixel pointer is taken as it stands at the
// call, so a surface that needs locking has to be locked before. SDL's pitch counts bytes and the
// stride pixels: 2560 becomes 640.
Rasterizer::Target TargetOf(SDL_Surface* s) {
    Rasterizer::Target t;
    t.pixels = static_cast<uint32_t*>(s->pixels);
    t.width = s->w;
    t.height = s->h;
    t.stride = s->pitch / 4;
    t.redShift = s->format->Rshift;
    t.greenShift = s->format->Gshift;
    t.blueShift = s->format->Bshift;
    t.alphaShift = s->format->Amask ? s->format->Ashift : -1;
    return t;
}

// A fixed channel order for cache keys and the board's digest, whatever the target's layout:
// opaque red is 0xFF0000FF. Pixel values for the target come from Rasterizer::Pack instead.
uint32_t Packed(RgbaColor c) {
    return uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | uint32_t{c.a} << 24;
}

// A text line's coverage (one byte a pixel) as the rasterizer reads it.
Rasterizer::Image CoverageOf(const TextCache::Line& line) {
    // Points at the line's coverage without copying it, so the result is good for as long as that
    // coverage is. One byte a pixel makes the stride equal to the width.
    Rasterizer::Image image;
    image.pixels = line.coverage;
    image.width = line.width;
    image.height = line.height;
    image.stride = line.width;
    image.coverage = true;
    return image;
}

// A decoded picture as the rasterizer reads it (tightly packed RGBA rows).
Rasterizer::Image ImageOf(const RgbaImage& picture) {
    Rasterizer::Image image;
    image.pixels = picture.pixels.data();
    image.width = picture.width;
    image.height = picture.height;
    image.stride = picture.width * 4;
    return image;
}

// A hundredth of a pixel of slack, so that rounding in the corners' positions does not turn an
// axis-aligned picture into two triangles.
bool Near(float a, float b) {
    return std::abs(a - b) < 0.01f;
}

// Texts laid out alike, whatever their place and colours: copies of one text.
bool SameLayout(const DrawList::TextRun& a, const DrawList::TextRun& b) {
    // The sizes are compared as asked for, before the clamp to 4..400: 2 and 3 count as different
    // layouts although both are drawn at 4.
    return a.text == b.text && a.bold == b.bold && a.pixelSize == b.pixelSize &&
           a.align.x == b.align.x && a.align.y == b.align.y;
}

// Adds the raw bytes of the value, so T must be trivially copyable and have no padding, whose
// bytes could differ between equal values. 0.0 and -0.0 make different keys, which costs a second
// picture but gives no wrong one.
template <class T>
void Append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

// Widths as the text cache draws them: the same face and size.
class SceneRenderer::FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(TextCache& texts) : texts_(texts) {}
    float LineWidth(std::string_view line, int pixelSize, bool bold) const override {
        // The clamp must stay the one PlayText uses: a text of size 2 is drawn at 4, and measured
        // at 2 its lines would be laid out narrower than they appear.
        return static_cast<float>(texts_.Measure(bold, std::clamp(pixelSize, 4, 400), line));
    }

private:
    TextCache& texts_;
};

// The format LendGamePixels can hand out as it is; surfaces of other formats have to be read
// through a converting copy.
uint32_t SceneRenderer::SurfaceFormat() {
    return SDL_PIXELFORMAT_RGBA32;
}

// Filled by the constructor that takes a surface. A renderer passed in from outside is not held
// here and stays its creator's to destroy.
SceneRenderer::OwnedRenderer::~OwnedRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
}

// The font paths are read from options_, because the parameter has been moved from by then;
// options_ must therefore be declared before texts_ in the class, as members are initialised in
// the order of their declaration.
SceneRenderer::SceneRenderer(SDL_Renderer* target, Options options)
    : target_(target),
      options_(std::move(options)),
      textures_(target_),
      texts_(target_, options_.fontPath, options_.boldFontPath),
      measure_(std::make_unique<FontMeasure>(texts_)) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

// Makes an SDL renderer over the surface even when the rasterizer does the painting: texts without
// a font are still drawn as boxes by SDL. When surface_ stays null, Submit treats the object like
// one built on a plain renderer. owned_ has to be declared before target_, which is read from it.
SceneRenderer::SceneRenderer(SDL_Surface* target, Options options)
    : owned_{SDL_CreateSoftwareRenderer(target)},
      target_(owned_.renderer),
      surface_(RasterizableFormat(target) ? target : nullptr),
      options_(std::move(options)),
      textures_(target_),
      texts_(target_, options_.fontPath, options_.boldFontPath),
      measure_(std::make_unique<FontMeasure>(texts_)) {
    // A failure leaves target_ null. Draw, Submit and ReadPixels test for that and return early.
    if (!target_)
        Debug::LogError(std::string("no software renderer for the frame: ") + SDL_GetError());
    else
        SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    // Text layout holds a plain pointer to measure_, so it must let go before the members are
    // destroyed. The texture belongs to target_ and is destroyed here in the body, while an owned
    // renderer still exists.
    if (attachedRenderer == this) Attach(nullptr);
    if (solidTexture_) SDL_DestroyTexture(solidTexture_);
}

// Replaces whichever renderer was attached. Text layout then measures with this renderer's fonts,
// so that widths in the layout agree with what is drawn; null takes the measure away too.
void SceneRenderer::Attach(SceneRenderer* renderer) {
    attachedRenderer = renderer;
    TextLayout::SetMeasure(renderer ? renderer->measure_.get() : nullptr);
}
SceneRenderer* SceneRenderer::attached() {
    return attachedRenderer;
}

// A requested frame is drawn under any policy; an unrequested one only under EveryFrame.
// lastDrawSeconds_ stays 0 when nothing is drawn or no clock is set. keepGamePixels_ holds just
// for this one Draw, so a direct call of Draw outside the phase keeps no copy.
void SceneRenderer::RenderPhase(bool requested) {
    lastDrawSeconds_ = 0;
    if (policy_ != DrawPolicy::EveryFrame && !requested) return;
    keepGamePixels_ = requested;
    const double start = drawClock_ ? drawClock_() : 0;
    Draw();
    if (drawClock_) lastDrawSeconds_ = drawClock_() - start;
    keepGamePixels_ = false;
}

void SceneRenderer::ReleaseCaches() {
    tinted_ = {};
    scaled_ = {};
    composites_ = {};
    scratch_ = {};
    scratchPixels_ = {};
    texts_.Release();
    // The kept board refers to pictures that go now.
    boardPixels_ = {};
    boardPixelsValid_ = false;
    // An empty digest equals none that Prepare makes, since those begin with at least five values,
    // so the next frame paints the board anew instead of replaying the list cleared here.
    boardDigest_.clear();
    board_.Clear();
    textures_.Release();
    // Forgetting the handles makes the next Prepare ask for the pictures of every loaded scene
    // again, as their decoded pixels went with the textures.
    decodedScenes_.clear();
}

void SceneRenderer::Draw() {
    if (!target_) return;
    Prepare();
    Submit();
}

// Asks for the pixels of each scene's pictures in the first Prepare that sees the scene, so the
// decoding falls there and not in whichever later frame first shows them. The results are dropped
// here; the calls are made for what the texture cache keeps.
void SceneRenderer::DecodeNewScenesPictures() {
    auto decoded = [&](int handle) {
        return std::find(decodedScenes_.begin(), decodedScenes_.end(), handle) !=
               decodedScenes_.end();
    };
    const int count = SceneManager::sceneCount();
    // Equal counts alone prove nothing: with scenes 1 and 2 remembered and 2 and 3 loaded, 3 is
    // unknown, so its pictures are asked for while those of 2 are skipped.
    bool same = static_cast<size_t>(count) == decodedScenes_.size();
    for (int i = 0; i < count && same; ++i) same = decoded(SceneManager::GetSceneAt(i).handle());
    if (same) return;
    std::vector<int> loaded;
    for (int i = 0; i < count; ++i) {
        const Scene scene = SceneManager::GetSceneAt(i);
        loaded.push_back(scene.handle());
        if (decoded(scene.handle())) continue;
        for (GameObject* root : scene.GetRootGameObjects()) {
            for (Image* image : root->GetComponentsInChildren<Image>(true))
                if (const Sprite* sprite = image->sprite.TryGet())
                    textures_.Pixels(sprite->texture.TryGet());
            for (SpriteRenderer* renderer : root->GetComponentsInChildren<SpriteRenderer>(true))
                if (const Sprite* sprite = renderer->sprite.TryGet())
                    textures_.Pixels(sprite->texture.TryGet());
        }
    }
    // Keeps the handles loaded now and drops those of scenes that have gone, so the list does not
    // grow from load to load.
    decodedScenes_.swap(loaded);
}

// Collects the scene and builds everything Submit plays; the target's picture is not touched yet.
// The scan has to run first, because the world, the lights and the canvases are all read from it.
void SceneRenderer::Prepare() {
    DecodeNewScenesPictures();
    // Read again in each frame, as the target may have been resized. The size goes into the digest
    // below, so a new one repaints the board.
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    } else if (target_) {
        SDL_GetRendererOutputSize(target_, &width_, &height_);
    }
    scan_.Run();
    Camera* camera = Camera::main();
    // The backdrop: an environment's sky fades into its fog colour towards the bottom of the
    // screen; without a sky it is the camera's background colour.
    background_ = RgbaColor::From(camera ? camera->backgroundColor : kNoCameraBackground);
    background_.a = 255;
    backdropBottom_ = background_;
    if (const Material* sky = RenderSettings::skybox.TryGet(); sky && camera) {
        background_ = RgbaColor::From(sky->GetColor(kSkyTint)).WithAlpha(255);
        backdropBottom_ = RgbaColor::From(RenderSettings::fogColor).WithAlpha(255);
    }
    std::optional<ScreenProjection> view;
    if (camera) view.emplace(*camera, width_, height_);
    const int overlayLayer =
        options_.overlayLayer.empty() ? -1 : LayerMask::NameToLayer(options_.overlayLayer);

    // What the still board's pixels depend on: the target, the background, the view and the
    // board's meshes. A perspective view is not cached (its digest would be the whole camera).
    digest_.clear();
    // The backdrop's two colours belong in here because the kept pixels contain the gradient as
    // well as the board: a change of fog colour alone has to repaint them.
    digest_.insert(digest_.end(), {static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                                   Packed(background_), Packed(backdropBottom_), camera ? 1u : 0u});
    // How many of the world's first items go to the board. It stays 0 with the cache off or a
    // perspective view; the board is then empty, the backdrop alone lies under the frame, and all
    // items go to frame_.
    size_t still = 0;
    boardKept_ = true;
    stats_.solidTriangles = 0;
    if (camera) {
        world_.Collect(scan_, *camera, overlayLayer);
        SolidPass::Light light;
        light.direction = Light::DefaultDirection();
        // The first directional light in the scan's order lights the solid pass and any others are
        // passed over. With none, the default direction stays, with the colour and intensity that
        // SolidPass::Light starts with.
        for (const Light* l : scan_.lights)
            if (l->type == LightType::Directional) {
                light.direction = l->transform()->forward().normalized();
                light.color = l->color;
                light.intensity = l->intensity;
                break;
            }
        // The two quotients turn Screen pixels into target pixels: a target 1920 wide over a
        // Screen 960 wide gives 2.
        solids_.Render(*camera, width_, height_,
                       static_cast<float>(width_) / static_cast<float>(Screen::width()),
                       static_cast<float>(height_) / static_cast<float>(Screen::height()), light,
                       {world_.solidMeshes(), world_.terrains(), world_.solidSprites()}, textures_);
        stats_.solidTriangles = solids_.triangleCount();
        if (options_.cacheStillBoard && view->orthographic()) {
            still = world_.stillCount();
            float d[ScreenProjection::kDigestSize];
            view->Digest(d);
            // Floats go in by their bits, so the smallest move of the view counts as a change,
            // while a NaN still equals itself and does not force a repaint in each frame.
            for (float v : d) digest_.push_back(std::bit_cast<uint32_t>(v));
            world_.Digest(still, digest_);
        } else {
            boardKept_ = false;
        }
    } else {
        solids_.Clear();
    }
    stats_.boardPrepared = !boardKept_ || digest_ != boardDigest_;
    // When nothing changed, board_ keeps the commands of an earlier frame. SubmitToRenderer
    // replays them, so they must not be cleared on this path.
    if (stats_.boardPrepared) {
        board_.Clear();
        if (camera) world_.Paint(0, still, *view, board_, textures_);
        // The swap hands the new digest over without a copy; the old one left in digest_ is
        // cleared at the next Prepare.
        boardDigest_.swap(digest_);
        // Must happen before Submit, which would otherwise lay the old board's pixels under the
        // new frame.
        boardPixelsValid_ = false;
    }

    frame_.Clear();
    native_.Clear();
    // Goes on at the item where the board stopped, so that no item is painted twice or left out.
    // Submit puts the solid layer between the two lists.
    if (camera) world_.Paint(still, world_.itemCount(), *view, frame_, textures_);
    const Vector2 scale(static_cast<float>(width_) / static_cast<float>(Screen::width()),
                        static_cast<float>(height_) / static_cast<float>(Screen::height()));
    // The world's overlay is handed over as a callback, so that it can be painted into frame_ in
    // the midst of the canvases, by the sorting order given, and not just before or after them.
    canvases_.Paint(scan_, scale, static_cast<float>(height_), frame_, native_, textures_,
                    options_.overlaySortingOrder, [&] {
                        if (camera) world_.PaintOverlay(*view, frame_, textures_);
                    });
    stats_.triangles = frame_.triangleCount() + native_.triangleCount();
    stats_.boardTriangles = board_.triangleCount();
}

void SceneRenderer::Submit() {
    if (!target_) return;
    if (surface_)
        SubmitToSurface();
    else
        SubmitToRenderer();
    texts_.EndFrame();
    // Together with gamePixelsFrame_ these two let ReadGamePixels tell whether the target still
    // shows the game alone and whether the kept copy is of the frame drawn last.
    lastDrawnFrame_ = Time::frameCount();
    nativeDrawn_ = !native_.commands().empty();
}

// Called between the game's picture and the native views, the last moment at which the target
// shows the game without them. The copy counts only if reading it worked: otherwise
// gamePixelsFrame_ stays -1 and the readers of game pixels return false.
void SceneRenderer::FinishWithNativeViews(Rasterizer* raster) {
    gamePixelsFrame_ = -1;
    // The game's picture under native views is read only until the next frame is drawn: a
    // frame that keeps none lets go of the last one (a whole screen's pixels).
    if (!keepGamePixels_ || native_.commands().empty()) gamePixels_ = {};
    if (native_.commands().empty()) return;
    if (keepGamePixels_ && ReadPixels(gamePixels_)) gamePixelsFrame_ = Time::frameCount();
    // SDL's queued drawing of the game goes first: the rasterizer paints at once.
    SDL_RenderFlush(target_);
    Play(native_, raster);
}

// Brings the board back, drops the old damage, then paints solids, frame and native views while
// marking new damage. The order matters: marks read after the reset, or painting done before the
// restore, would leave the last frame's picture standing or wipe out the new one.
void SceneRenderer::SubmitToSurface() {
    const bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    Rasterizer::Target target = TargetOf(surface_);
    target.damage = &damage_;
    Rasterizer raster(target);
    const auto width = static_cast<size_t>(surface_->w);
    auto row = [&](int y) {
        return static_cast<uint32_t*>(surface_->pixels) +
               static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch / 4);
    };
    // The size is tested besides the flag, because the copies below step through boardPixels_ by
    // the surface's present width and height.
    if (boardPixelsValid_ && boardPixels_.size() == width * static_cast<size_t>(surface_->h)) {
        // The board is under everything else: put it back where the last frame covered it.
        damage_.ForEachRun([&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y)
                std::memcpy(row(y) + x0, boardPixels_.data() + static_cast<size_t>(y) * width + x0,
                            static_cast<size_t>(x1 - x0) * 4);
        });
    } else {
        // raster holds its own copy of the target and goes on marking. The board is painted
        // without marks, since it is the picture that damaged tiles are restored to.
        target.damage = nullptr;
        Rasterizer boardRaster(target);
        boardRaster.ClearGradient(background_, backdropBottom_);
        Play(board_, &boardRaster);
        // A board that is not kept is painted afresh in each frame, so copying its pixels would be
        // wasted. The copy has to be taken here, before the solids and the frame cover the board.
        if (boardKept_) {
            boardPixels_.resize(width * static_cast<size_t>(surface_->h));
            for (int y = 0; y < surface_->h; ++y)
                std::memcpy(boardPixels_.data() + static_cast<size_t>(y) * width, row(y),
                            width * 4);
            boardPixelsValid_ = true;
        }
    }
    // The marks of the last frame have served the restore above and can go. What is marked from
    // here on tells the next frame where to put the board back.
    damage_.Reset(surface_->w, surface_->h);
    // A target of its own, because the damage pointer in the first one may have been set to null
    // above, and the solid layer must be marked like the rest.
    Rasterizer::Target solids = TargetOf(surface_);
    solids.damage = &damage_;
    solids_.Composite(solids);
    Play(frame_, &raster);
    FinishWithNativeViews(&raster);
    SDL_RenderFlush(target_);
    if (locked) SDL_UnlockSurface(surface_);
    ++drawnFrames_;
    auto trim = [&](auto& cache) {
        const bool crowded = cache.size() > kMaxTintedPictures;
        for (auto it = cache.begin(); it != cache.end();) {
            // The counter has already moved on, so a picture used in this frame has an idle count
            // of 0 and one last used in the frame before has 1. A picture goes once its count
            // reaches 121, or from 1 on when the cache is crowded.
            const uint64_t idle = drawnFrames_ - 1 - it->second.lastUsed;
            if (idle > kKeepTintedFrames || (crowded && idle > 0))
                it = cache.erase(it);
            else
                ++it;
        }
    };
    trim(tinted_);
    trim(scaled_);
    trim(composites_);
}

// No pixels are kept between frames here, so the backdrop and the board's commands are drawn in
// full each time, even when Prepare left the board as it was.
void SceneRenderer::SubmitToRenderer() {
    SDL_SetRenderDrawColor(target_, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(target_);
    // The clear has already painted a flat backdrop; a ramp needs two triangles over it, with SDL
    // blending the corner colours from top to bottom.
    if (backdropBottom_ != background_) {
        auto vertex = [](float x, float y, RgbaColor c) {
            return SDL_Vertex{{x, y}, {c.r, c.g, c.b, 255}, {0, 0}};
        };
        const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
        const SDL_Vertex quad[4] = {vertex(0, 0, background_), vertex(w, 0, background_),
                                    vertex(w, h, backdropBottom_), vertex(0, h, backdropBottom_)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(target_, nullptr, quad, 4, indices, 6);
    }
    Play(board_, nullptr);
    PlaySolids();
    Play(frame_, nullptr);
    FinishWithNativeViews(nullptr);
}

// Uploads and copies just the part of the solid layer that holds something. The texture is as
// large as the whole layer, so the same rectangle serves as source and destination.
void SceneRenderer::PlaySolids() {
    const SolidPass::Extent& e = solids_.extent();
    if (e.empty()) return;
    // Made again only when the size changes (a failure is logged once per size).
    if (solidTextureWidth_ != solids_.width() || solidTextureHeight_ != solids_.height()) {
        if (solidTexture_) SDL_DestroyTexture(solidTexture_);
        solidTexture_ =
            SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              solids_.width(), solids_.height());
        solidTextureWidth_ = solids_.width();
        solidTextureHeight_ = solids_.height();
        if (!solidTexture_) {
            Debug::LogError(std::string("no texture for the solid pass: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(solidTexture_, SDL_BLENDMODE_BLEND);
    }
    if (!solidTexture_) return;
    const SDL_Rect rect{e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
    // The first pixel of the rectangle inside the layer: with a width of 100, y0 = 2 and x0 = 10
    // it is number 210. The pitch passed on is that of the whole layer, so SDL skips the rest of
    // each row.
    const uint32_t* first = solids_.pixels().data() +
                            static_cast<size_t>(e.y0) * static_cast<size_t>(solids_.width()) +
                            static_cast<size_t>(e.x0);
    SDL_UpdateTexture(solidTexture_, &rect, first, solids_.width() * 4);
    SDL_RenderCopy(target_, solidTexture_, &rect, &rect);
}

// Plays the commands in list order, which is the painting order. Without a rasterizer, triangles
// are gathered into runs, and any other SDL drawing must first end the run with geometry(0, 0), or
// the triangles gathered before it would land on top.
void SceneRenderer::Play(const DrawList& list, Rasterizer* raster) {
    // On a surface, SDL's own drawing (pictures, glyphs) is queued; it is flushed before the
    // rasterizer paints over it, so the painting order holds.
    sdlPending_ = false;
    auto direct = [&] { FlushSdl(); };
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    // Through SDL, a run of triangles (circles' polygons included) goes in one call.
    uint32_t runFirst = 0, runCount = 0;
    // Joins a range to the run when it begins where the run ends: 0 to 30 followed by 30 to 42
    // becomes one call with 42 indices. geometry(0, 0) sends what is waiting and leaves an empty
    // run. The vertices are touched only when a run waits, so an empty list is fine.
    auto geometry = [&](uint32_t first, uint32_t count) {
        if (runCount > 0 && runFirst + runCount == first) {
            runCount += count;
            return;
        }
        if (runCount > 0)
            SDL_RenderGeometryRaw(target_, nullptr, &vertices[0].x, sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&vertices[0].color),
                                  sizeof(DrawVertex), nullptr, 0, static_cast<int>(vertices.size()),
                                  indices.data() + runFirst, static_cast<int>(runCount), 4);
        runFirst = first;
        runCount = count;
    };
    const auto& commands = list.commands();
    for (size_t at = 0; at < commands.size(); ++at) {
        const DrawList::Command& command = commands[at];
        switch (command.kind) {
            case DrawList::Kind::Triangles:
                if (raster) {
                    direct();
                    raster->FillTriangles(vertices.data(), indices.data() + command.first,
                                          command.count);
                } else {
                    geometry(command.first, command.count);
                }
                break;
            case DrawList::Kind::Circle: {
                const DrawList::CircleFill& c = list.circle(command.first);
                if (raster) {
                    direct();
                    raster->FillCircle(c.centre.x, c.centre.y, c.radius, c.color);
                } else {
                    // For SDL the circle is the polygon whose indices already stand in the list;
                    // the rasterizer draws the exact disc instead.
                    geometry(c.firstIndex, c.indexCount);
                }
                break;
            }
            case DrawList::Kind::Rect: {
                const DrawList::RectFill& r = list.rect(command.first);
                if (raster) {
                    direct();
                    raster->FillRect(r.x0, r.y0, r.x1, r.y1, r.color);
                } else {
                    geometry(0, 0);
                    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                    SDL_SetRenderDrawColor(target_, r.color.r, r.color.g, r.color.b, r.color.a);
                    SDL_RenderFillRect(target_, &rect);
                }
                break;
            }
            case DrawList::Kind::Picture:
                if (!raster) geometry(0, 0);
                PlayPicture(list.picture(command.first), raster);
                break;
            case DrawList::Kind::Text: {
                if (!raster) {
                    geometry(0, 0);
                    PlayText(list.text(command.first), raster);
                    break;
                }
                // Copies of one text in a row (an outline, a shadow) go as one picture.
                size_t copies = 1;
                // Looks only at neighbours: a copy further on, with another command between, must
                // be painted after that command and cannot join the picture.
                while (at + copies < commands.size() &&
                       commands[at + copies].kind == DrawList::Kind::Text &&
                       SameLayout(list.text(command.first), list.text(commands[at + copies].first)))
                    ++copies;
                // On false nothing has been painted yet, so this one text is drawn alone and the
                // loop comes to the next copy by itself. On true, the loop's own increment steps
                // over the last of the copies.
                if (copies > 1 && PlayTextCopies(list, at, copies, *raster)) {
                    at += copies - 1;
                    break;
                }
                PlayText(list.text(command.first), raster);
                break;
            }
        }
    }
    if (!raster) geometry(0, 0);
}

// Lets each rasterizer call ask for the flush; when SDL has drawn nothing since the last one, it
// costs no call to SDL.
void SceneRenderer::FlushSdl() {
    if (sdlPending_) SDL_RenderFlush(target_);
    sdlPending_ = false;
}

void SceneRenderer::PlayPicture(const DrawList::Picture& p, Rasterizer* raster) {
    const Vector2* c = p.corners;
    const Vector2* uv = p.uv;
    // The corners run round the quad, so 0 and 2 lie opposite each other and hold the whole
    // rectangle. Texture coordinates are compared exactly. A quad that fails is drawn as two
    // triangles further down.
    const bool upright = Near(c[0].x, c[1].x) && Near(c[1].y, c[2].y) && Near(c[2].x, c[3].x) &&
                         Near(c[3].y, c[0].y) && uv[0].x == uv[1].x && uv[1].y == uv[2].y &&
                         uv[2].x == uv[3].x && uv[3].y == uv[0].y;
    const int tw = p.image->width, th = p.image->height;
    // SDL draws from its own copy of the picture, made the first time it draws it.
    SDL_Texture* texture = raster ? nullptr : textures_.TextureOf(*p.image);
    if (!raster && !texture) return;
    if (upright) {
        // One copy, mirrored where the texture runs backwards.
        const float u0 = std::min(uv[0].x, uv[2].x), u1 = std::max(uv[0].x, uv[2].x);
        const float v0 = std::min(uv[0].y, uv[2].y), v1 = std::max(uv[0].y, uv[2].y);
        // Fractions become texels, rounded to the nearest: 0.25 to 0.5 across a picture 64 wide
        // starts at texel 16 and is 16 wide.
        const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                           static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                           static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                           static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
        const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        // Edges snapped to whole pixels the same way on both sides, so pictures laid edge to edge
        // (the nine pieces of a sliced image) meet without a seam; SDL would truncate the origin
        // and the size of a float rectangle separately.
        constexpr int kFar = 1 << 20;  // far past any target
        const int left = ClampedPixels(x0, -kFar, kFar), right = ClampedPixels(x1, -kFar, kFar);
        const int top = ClampedPixels(y0, -kFar, kFar), bottom = ClampedPixels(y1, -kFar, kFar);
        // A picture thinner than a pixel can have both edges snapped to the same one; it then
        // covers nothing and is skipped.
        if (right <= left || bottom <= top) return;
        const SDL_Rect dst{left, top, right - left, bottom - top};
        // Which way the texture runs along the screen's axes.
        const bool flipX = (uv[2].x - uv[0].x) * (c[2].x - c[0].x) < 0;
        // Two reversals cancel out: a texture running from 1 to 0 over corners running from 90 to
        // 10 gives -1 * -80, which is positive, so nothing is mirrored.
        const bool flipY = (uv[2].y - uv[0].y) * (c[2].y - c[0].y) < 0;
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (raster) {
            FlushSdl();
            const int dw = right - left, dh = bottom - top;
            // Shrunk on both axes, the picture is kept at its drawn size, which takes fewer pixels
            // than the source region. When either side is as long as the source or longer, the
            // full-size tinted copy below is used.
            if (dw < src.w && dh < src.h) {
                // The tint's alpha is left out, so a picture that fades keeps one copy; DrawImage
                // applies the alpha. The mirroring is part of the key because the kept pixels are
                // already mirrored and are drawn with both flips false.
                const ScaledKey key{
                    p.image, Packed(p.tint.WithAlpha(255)), src.x, src.y, src.w, src.h, dw, dh,
                    flip};
                TintedPicture& scaled = scaled_[key];
                // Drawn in frame 7 and again in frame 8, lastUsed + 1 is 8 and the copy is made. A
                // size that passes by in a single frame leaves just an empty entry, which the trim
                // removes later.
                if (scaled.colours.empty() && scaled.lastUsed + 1 == drawnFrames_)
                    raster->TintStretched(ImageOf(*p.image), src.x, src.y, src.w, src.h, dw, dh,
                                          flipX, flipY, p.tint.WithAlpha(255), scaled.colours,
                                          scaled.alphas);
                // Set after the test above, which needs the frame of the previous use.
                scaled.lastUsed = drawnFrames_;
                if (!scaled.colours.empty()) {
                    Rasterizer::Image image;
                    image.pixels = reinterpret_cast<const uint8_t*>(scaled.colours.data());
                    image.width = dw;
                    image.height = dh;
                    image.stride = dw * 4;
                    image.colours = scaled.colours.data();
                    image.alphas = scaled.alphas.data();
                    raster->DrawImage(image, 0, 0, dw, dh, left, top, right, bottom, false, false,
                                      p.tint);
                    return;
                }
                // Not kept at this size (yet, or ever: a size that changes every frame keeps
                // none), and never tinted whole for it.
                raster->DrawImage(ImageOf(*p.image), src.x, src.y, src.w, src.h, left, top, right,
                                  bottom, flipX, flipY, p.tint);
                return;
            }
            Rasterizer::Image image = ImageOf(*p.image);
            // Keyed by picture and tint without the region: the whole picture is tinted once, and
            // the nine pieces of a sliced image share that copy.
            TintedPicture& tinted = tinted_[{p.image, Packed(p.tint.WithAlpha(255))}];
            if (tinted.colours.empty() && tinted.lastUsed + 1 == drawnFrames_)
                raster->Tint(image, p.tint.WithAlpha(255), tinted.colours, tinted.alphas);
            tinted.lastUsed = drawnFrames_;
            if (!tinted.colours.empty()) {
                image.colours = tinted.colours.data();
                image.alphas = tinted.alphas.data();
            }
            raster->DrawImage(image, src.x, src.y, src.w, src.h, left, top, right, bottom, flipX,
                              flipY, p.tint);
            return;
        }
        sdlPending_ = true;
        SDL_SetTextureColorMod(texture, p.tint.r, p.tint.g, p.tint.b);
        SDL_SetTextureAlphaMod(texture, p.tint.a);
        MarkDamage(x0, y0, x1, y1);
        SDL_RenderCopyEx(target_, texture, &src, &dst, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (raster) {
        FlushSdl();
        Rasterizer::Image image = ImageOf(*p.image);
        // As the quad goes to SDL: corners 0, 1, 2 and 2, 3, 0.
        for (const auto& t : {std::array{0, 1, 2}, std::array{2, 3, 0}}) {
            // Both triangles have the edge between corners 2 and 0. The rasterizer gives each
            // pixel on it to one of them, so a translucent picture shows no diagonal line.
            const float xy[6] = {c[t[0]].x, c[t[0]].y, c[t[1]].x, c[t[1]].y, c[t[2]].x, c[t[2]].y};
            const float st[6] = {uv[t[0]].x, uv[t[0]].y, uv[t[1]].x,
                                 uv[t[1]].y, uv[t[2]].x, uv[t[2]].y};
            const RgbaColor tints[3] = {p.tint, p.tint, p.tint};
            raster->DrawImageTriangle(image, xy, st, tints);
        }
        return;
    }
    sdlPending_ = true;
    // The vertices carry the tint here. A texture keeps its modulation from one draw to the next,
    // so it is set back to white, or an earlier tint would be multiplied in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color tint{p.tint.r, p.tint.g, p.tint.b, p.tint.a};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{c[i].x, c[i].y}, tint, {uv[i].x, uv[i].y}};
    const int quad[6] = {0, 1, 2, 2, 3, 0};
    MarkDamage(
        std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
        std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    SDL_RenderGeometry(target_, texture, v, 4, quad, 6);
}

// Blends the copies of one text into a picture and lays that on the target at once. Each return of
// false comes before any painting, so the caller can still draw the texts one by one.
bool SceneRenderer::PlayTextCopies(const DrawList& list, size_t first, size_t count,
                                   Rasterizer& raster) {
    const auto& commands = list.commands();
    const DrawList::TextRun& lead = list.text(commands[first].first);
    const int size = std::clamp(lead.pixelSize, 4, 400);
    // Without a font PlayText draws boxes through SDL straight onto the target, which could not go
    // into the picture composed here.
    if (!texts_.HasFont(lead.bold)) return false;
    // Where the copies' lines lie, as PlayText lays them.
    size_t lines = 1;
    for (char ch : lead.text) lines += ch == '\n' ? 1 : 0;
    const auto lineHeight = static_cast<float>(texts_.LineHeight(lead.bold, size));
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (size_t i = first; i < first + count; ++i) {
        const DrawList::TextRun& run = list.text(commands[i].first);
        std::string_view rest = run.text;
        // This walk over the lines has to match PlayText step by step, or the picture would be too
        // small for the text painted into it.
        float y = run.anchor.y - lineHeight * static_cast<float>(lines) * run.align.y;
        while (true) {
            const size_t cut = rest.find('\n');
            const std::string_view line = rest.substr(0, cut);
            if (!line.empty()) {
                const TextCache::Line picture = texts_.Get(run.bold, size, line);
                if (!picture.coverage) return false;
                const float x = run.anchor.x - static_cast<float>(picture.width) * run.align.x;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + static_cast<float>(picture.width));
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + static_cast<float>(picture.height));
            }
            y += lineHeight;
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
    }
    // Written as negations so that a NaN fails too. A text of nothing but line breaks leaves the
    // bounds at their infinities and ends here; the limit of 4096 bounds the memory of the
    // composed picture.
    if (!(x1 > x0) || !(y1 > y0) || !(x1 - x0 < 4096) || !(y1 - y0 < 4096)) return false;
    // A whole-pixel origin, so the copies land on the same pixels as drawn one by one.
    const float ox = std::floor(x0) - 1, oy = std::floor(y0) - 1;
    // Leaves spare pixels on both sides: with x0 = 10.3 and x1 = 50.6, ox is 9 and w is 51 - 9 + 2
    // = 44, which covers pixels 9 to 52.
    const int w = static_cast<int>(std::ceil(x1) - ox) + 2;
    const int h = static_cast<int>(std::ceil(y1) - oy) + 2;

    key_.clear();
    key_.append(lead.text);
    key_.push_back('\0');
    Append(key_, lead.bold);
    Append(key_, size);
    Append(key_, lead.align);
    for (size_t i = first; i < first + count; ++i) {
        const DrawList::TextRun& run = list.text(commands[i].first);
        // Anchors are stored relative to the origin, so a text moved by whole pixels can find its
        // picture again, while a move by a fraction changes the rounding of its lines and makes a
        // new key.
        Append(key_, run.anchor.x - ox);
        Append(key_, run.anchor.y - oy);
        Append(key_, run.color);
        key_.append(reinterpret_cast<const char*>(run.glyphColors.data()),
                    run.glyphColors.size() * sizeof(RgbaColor));
        key_.push_back('|');
    }
    // Always blended as one picture, so that a frame is the same whether or not the picture
    // was kept from the frame before; kept once the copies are drawn alike two frames in a row
    // (a text that changes every frame keeps nothing).
    auto it = composites_.find(key_);
    const bool seen = it != composites_.end();
    if (!seen) it = composites_.emplace(key_, Composite{}).first;
    const bool again = seen && it->second.lastUsed + 1 == drawnFrames_;
    // Uses the kept entry when it has pixels or is due to get them now, and otherwise the shared
    // scratch_. The entry's lastUsed is renewed either way, so that the next frame can tell a
    // repeat.
    Composite& composite = !it->second.colours.empty() || again ? it->second : scratch_;
    it->second.lastUsed = drawnFrames_;
    // scratch_ may still hold the picture of some other text, so it is composed anew even when it
    // is not empty.
    if (composite.colours.empty() || &composite == &scratch_) {
        // The copies blended one over another onto clear pixels: their colours come out
        // multiplied by the alpha of the whole.
        std::vector<uint32_t>& pixels = scratchPixels_;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        // Left at the default channel order, red in the lowest byte and alpha in the highest,
        // which is what Premultiplied expects. It has no damage grid, because its pixels are not
        // the screen's; DrawPremultiplied paints on the real target.
        Rasterizer::Target target;
        target.pixels = pixels.data();
        target.width = w;
        target.height = h;
        target.stride = w;
        Rasterizer picture(target);
        for (size_t i = first; i < first + count; ++i) {
            // A copy of the run, since its anchor is moved to the picture's origin while the list
            // must stay as it is for later frames.
            DrawList::TextRun run = list.text(commands[i].first);
            run.anchor.x -= ox;
            run.anchor.y -= oy;
            PlayText(run, &picture);
        }
        // Called on raster and not on picture, because the result has to be in the layout of the
        // real target.
        raster.Premultiplied(pixels, composite.colours, composite.alphas);
        composite.width = w;
        composite.height = h;
    }
    raster.DrawPremultiplied(composite.colours.data(), composite.alphas.data(), composite.width,
                             composite.height, static_cast<int>(ox), static_cast<int>(oy));
    return true;
}

// Lays the lines down from the anchor, with align giving the share of the block's height and of
// each line's width that lies before it. raster is the real target, the picture composed by
// PlayTextCopies, or null for drawing through SDL.
void SceneRenderer::PlayText(const DrawList::TextRun& run, Rasterizer* raster) {
    std::string_view rest = run.text;
    size_t lines = 1;
    for (char ch : rest) lines += ch == '\n' ? 1 : 0;
    const int size = std::clamp(run.pixelSize, 4, 400);
    const auto lineHeight = static_cast<float>(texts_.LineHeight(run.bold, size));
    float y = run.anchor.y - lineHeight * static_cast<float>(lines) * run.align.y;
    const bool haveFont = texts_.HasFont(run.bold);
    // Counts visible characters across the lines, so that the index into glyphColors runs on over
    // a line break instead of starting again.
    size_t glyph = 0;
    while (true) {
        const size_t cut = rest.find('\n');
        const std::string_view line = rest.substr(0, cut);
        if (!line.empty() && haveFont) {
            const TextCache::Line picture = texts_.Get(run.bold, size, line);
            if (picture.coverage && !run.glyphColors.empty()) {
                PlayColouredLine(run, size, line, picture, raster,
                                 run.anchor.x - static_cast<float>(picture.width) * run.align.x, y,
                                 glyph);
            } else if (picture.coverage && raster) {
                FlushSdl();
                Rasterizer::Image image = CoverageOf(picture);
                // Where SDL puts a float rectangle on a surface: truncated.
                const auto x = static_cast<int>(run.anchor.x -
                                                static_cast<float>(picture.width) * run.align.x);
                const auto top = static_cast<int>(y);
                raster->DrawImage(image, 0, 0, picture.width, picture.height, x, top,
                                  x + picture.width, top + picture.height, false, false, run.color);
            } else if (SDL_Texture* texture =
                           picture.coverage ? texts_.Texture(run.bold, size, line) : nullptr) {
                sdlPending_ = true;
                SDL_SetTextureColorMod(texture, run.color.r, run.color.g, run.color.b);
                SDL_SetTextureAlphaMod(texture, run.color.a);
                const SDL_FRect dst{run.anchor.x - static_cast<float>(picture.width) * run.align.x,
                                    y, static_cast<float>(picture.width),
                                    static_cast<float>(picture.height)};
                MarkDamage(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
                SDL_RenderCopyF(target_, texture, nullptr, &dst);
            }
        } else if (!line.empty()) {
            // Placeholder: one box per character.
            const float advance = kBoxAdvance * static_cast<float>(size);
            // At size 20 the boxes are 9 wide and stand 11 apart, leaving gaps of 2.
            const float x = run.anchor.x - advance * static_cast<float>(line.size()) * run.align.x;
            // Drawn by SDL even when there is a rasterizer, hence the pending flag, which makes
            // the next rasterizer call flush first, and the damage marks, which SDL does not set
            // itself.
            sdlPending_ = true;
            SDL_SetRenderDrawColor(target_, run.color.r, run.color.g, run.color.b, run.color.a);
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == ' ') continue;
                const SDL_FRect box{x + advance * static_cast<float>(i), y + 2,
                                    kBoxWidth * static_cast<float>(size), lineHeight - 4};
                MarkDamage(box.x, box.y, box.x + box.w, box.y + box.h);
                SDL_RenderFillRectF(target_, &box);
            }
        }
        y += lineHeight;
        // Tested before the prefix is cut: npos + 1 wraps round to 0, so nothing would be removed
        // and the loop would not end.
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
}

// Draws a line whose characters have colours of their own, one quad for each visible character,
// cut from the line's single picture. glyph is read and moved on, so the caller's next line
// continues with the right colours.
void SceneRenderer::PlayColouredLine(const DrawList::TextRun& run, int size, std::string_view line,
                                     const TextCache::Line& picture, Rasterizer* raster, float x,
                                     float y, size_t& glyph) {
    // The visible characters' byte ranges, and where each begins in the line's picture. Each
    // character's slice of the picture runs to where the next visible one begins (the first
    // from the picture's left edge, the last to its right edge), so no ink is cut off.
    struct Slice {
        size_t start = 0;
        float left = 0, right = 0;
    };
    std::vector<Slice> slices;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // Bytes of the form 10xxxxxx continue a UTF-8 character. For one stored as C3 A9, the
        // slice begins at C3 and A9 is passed over, so it takes one set of colours and not two.
        if ((byte & 0xC0) == 0x80 || line[i] == ' ' || line[i] == '\t') continue;
        Slice slice;
        slice.start = i;
        // A character begins where the text before it ends, measured in the same face and size as
        // the picture. In "ab c" the slice of b runs on over the space up to c.
        slice.left = slices.empty()
                         ? 0
                         : static_cast<float>(texts_.Measure(run.bold, size, line.substr(0, i)));
        if (!slices.empty()) slices.back().right = slice.left;
        slices.push_back(slice);
    }
    // A line of blanks has no slices, and back() below needs at least one.
    if (slices.empty()) return;
    const auto w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    slices.back().right = w;

    if (picture.coverage && raster) {
        FlushSdl();
        Rasterizer::Image image = CoverageOf(picture);
        for (const Slice& slice : slices) {
            const float x0 = x + slice.left, x1 = x + slice.right;
            const float u0 = slice.left / w, u1 = slice.right / w;
            // The two triangles of the glyph's quad, in its vertex order.
            const float at[12] = {x0, y + h, x0, y, x1, y, x1, y, x1, y + h, x0, y + h};
            const float st[12] = {u0, 1, u0, 0, u1, 0, u1, 0, u1, 1, u0, 1};
            RgbaColor tints[6];
            for (size_t k = 0; k < 6; ++k) {
                // Six colours for each visible character: the second one, glyph 1, takes entries 6
                // to 11. Where the list is too short, the text's own colour stands in.
                const size_t index = glyph * 6 + k;
                tints[k] = index < run.glyphColors.size() ? run.glyphColors[index] : run.color;
            }
            raster->DrawImageTriangle(image, at, st, tints);
            raster->DrawImageTriangle(image, at + 6, st + 6, tints + 3);
            ++glyph;
        }
        return;
    }
    // Without a rasterizer the quads go to SDL in one call for the line, with the colours on the
    // vertices and the texture's modulation set to white, so that neither tints twice.
    SDL_Texture* texture = texts_.Texture(run.bold, size, line);
    if (!texture) return;
    sdlPending_ = true;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(slices.size() * 6);
    for (const Slice& slice : slices) {
        const float x0 = x + slice.left, x1 = x + slice.right;
        const float u0 = slice.left / w, u1 = slice.right / w;
        // A UI quad's vertex order: lower left, upper left, upper right, upper right, lower
        // right, lower left.
        const SDL_FPoint at[6] = {{x0, y + h}, {x0, y}, {x1, y}, {x1, y}, {x1, y + h}, {x0, y + h}};
        const SDL_FPoint uv[6] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        for (size_t k = 0; k < 6; ++k) {
            const size_t index = glyph * 6 + k;
            const RgbaColor c = index < run.glyphColors.size() ? run.glyphColors[index] : run.color;
            vertices.push_back({at[k], {c.r, c.g, c.b, c.a}, uv[k]});
        }
        ++glyph;
    }
    MarkDamage(x, y, x + w, y + h);
    // No indices are passed, so SDL takes the vertices three by three in the order they were
    // added.
    SDL_RenderGeometry(target_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

// For drawing done by SDL; the rasterizer marks through its own target. Without the mark, the next
// frame would not put the board back there and the old drawing would remain. Nothing is recorded
// when there is no surface, as no board pixels are kept then.
void SceneRenderer::MarkDamage(float x0, float y0, float x1, float y1) {
    if (!surface_) return;
    // A pixel more on each side: SDL rounds its destination rectangles its own way.
    damage_.MarkRect(static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                     static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1);
}

// Without native views the target itself shows the game and is read directly. With them only the
// copy will do, and it exists just for a frame that was drawn on request.
bool SceneRenderer::ReadGamePixels(RgbaImage& image) const {
    if (!nativeDrawn_) return ReadPixels(image);
    // The copy must belong to the frame drawn last; one from an earlier frame is refused rather
    // than passed off as current.
    if (gamePixelsFrame_ < 0 || gamePixelsFrame_ != lastDrawnFrame_) return false;
    image = gamePixels_;
    return true;
}

// Gives out pointers into the kept copy or into the surface itself without copying, so they are
// good only until the next frame is drawn or that memory goes. On false, ReadGamePixels may still
// succeed, since it can convert.
bool SceneRenderer::LendGamePixels(const uint8_t*& pixels, size_t& pitch, int& width,
                                   int& height) const {
    if (nativeDrawn_) {
        if (gamePixelsFrame_ < 0 || gamePixelsFrame_ != lastDrawnFrame_) return false;
        pixels = gamePixels_.pixels.data();
        pitch = static_cast<size_t>(gamePixels_.width) * 4;
        width = gamePixels_.width;
        height = gamePixels_.height;
        return !gamePixels_.pixels.empty();
    }
    // Nothing is converted here, so the surface has to be in RGBA32 already, and one that needs
    // locking is refused because its pixels could not be lent beyond the lock.
    if (!target_ || !surface_ || SDL_MUSTLOCK(surface_) ||
        surface_->format->format != SDL_PIXELFORMAT_RGBA32 || surface_->w <= 0 || surface_->h <= 0)
        return false;
    SDL_RenderFlush(target_);
    pixels = static_cast<const uint8_t*>(surface_->pixels);
    pitch = static_cast<size_t>(surface_->pitch);
    width = surface_->w;
    height = surface_->h;
    return true;
}

// Copies the target as it stands, native views included, into tightly packed RGBA rows. The image
// is resized before the reading, so after a failed read it has the right size but no usable
// picture.
bool SceneRenderer::ReadPixels(RgbaImage& image) const {
    if (!target_) return false;
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else {
        SDL_GetRendererOutputSize(target_, &w, &h);
    }
    if (w <= 0 || h <= 0) return false;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (surface_) {
        // SDL may still hold queued drawing, which would not be in the surface's pixels when they
        // are read directly.
        SDL_RenderFlush(target_);
        return SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch,
                                 SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) == 0;
    }
    return SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                w * 4) == 0;
}
