#include "platform/Render/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Camera/Camera.h"
#include "platform/Core/Engine.h"
#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Rope/Rope.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/TextLayout.h"

namespace {

SceneRenderer* attachedRenderer = nullptr;

const bool renderSystem = [] {
    Engine::RegisterSystem(FramePhase::Render, [] {
        if (attachedRenderer) attachedRenderer->Draw();
    });
    return true;
}();

const Color kPlaceholder{1.0f, 0.0f, 1.0f, 1.0f};

// A size worked out from data, as an int in [lo, hi]. The clamp comes first: converting a float
// beyond the int range (or NaN, which gives lo) is undefined. Truncates like static_cast.
int ClampedInt(float value, int lo, int hi) {
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int>(value);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; the hull in counter-clockwise order.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vector2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// One world item to draw, in order: lower sorting order first, then lower in the world.
struct WorldItem {
    int sortingOrder = 0;
    float height = 0;
    uint64_t id = 0;
    std::function<void()> draw;
};

bool SafeAssetPath(const std::string& file) {
    std::filesystem::path p(file);
    if (file.empty() || p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

Vector2 AlignmentOf(TextAnchor a) {
    int i = static_cast<int>(a);
    return {0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

}  // namespace

// Widths as DrawText will draw them: the same face and size from the same cache.
class SceneRenderer::FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(SceneRenderer& renderer) : renderer_(renderer) {}
    float LineWidth(std::string_view line, int pixelSize, bool bold) const override {
        TTF_Font* font = renderer_.Font(bold, std::clamp(pixelSize, 4, 400));
        if (!font) return fallback_.LineWidth(line, pixelSize, bold);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) != 0)
            return fallback_.LineWidth(line, pixelSize, bold);
        return static_cast<float>(w);
    }

private:
    SceneRenderer& renderer_;
    FixedTextMeasure fallback_;
};

SceneRenderer::SceneRenderer(SDL_Renderer* target, Options options)
    : target_(target),
      options_(std::move(options)),
      measure_(std::make_unique<FontMeasure>(*this)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Debug::LogError(std::string("text drawing is off: ") + TTF_GetError());
    ttfReady_ = TTF_WasInit() != 0;
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

SceneRenderer::~SceneRenderer() {
    if (attachedRenderer == this) Attach(nullptr);
    for (auto& [file, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

void SceneRenderer::Attach(SceneRenderer* renderer) {
    attachedRenderer = renderer;
    TextLayout::SetMeasure(renderer ? renderer->measure_.get() : nullptr);
}
SceneRenderer* SceneRenderer::attached() {
    return attachedRenderer;
}

void SceneRenderer::Draw() {
    SDL_GetRendererOutputSize(target_, &width_, &height_);
    Camera* camera = Camera::main();
    Color background = camera ? camera->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1);
    SDL_SetRenderDrawColor(target_, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    SDL_RenderClear(target_);
    if (camera) DrawWorld(*camera);
    DrawCanvases();
}

bool SceneRenderer::ReadPixels(RgbaImage& image) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                w * 4) == 0;
}

// ---- world ----------------------------------------------------------------------------------

void SceneRenderer::DrawWorld(const Camera& camera) {
    const float screenH = static_cast<float>(height_);
    auto project = [&](const Vector3& world, bool& visible) {
        Vector3 s = camera.WorldToScreenPoint(world);
        visible = visible && s.z > 0;
        return Vector2(s.x, screenH - s.y);
    };
    // Pixels per world unit at a point, for widths given in world units.
    auto scaleAt = [&](const Vector3& world) {
        bool v = true;
        Vector2 a = project(world, v);
        Vector2 b = project(world + camera.transform()->right(), v);
        return (b - a).magnitude();
    };

    std::vector<WorldItem> items;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        const PrimitiveMesh* mesh = r->mesh();
        if (!r->enabled() || !mesh || mesh->type == PrimitiveType::None) continue;
        Transform* t = r->transform();
        Material* m = r->sharedMaterial();
        Color color = m ? m->color() : Color::white;
        items.push_back(
            {r->sortingOrder, t->position().y, r->GetInstanceID(),
             [=, this, &project, &scaleAt, &camera] {
                 const Vector3 s = mesh->size;
                 std::vector<Vector3> points;
                 auto ring = [&](float y, float rx, float rz) {
                     for (int i = 0; i < 24; ++i) {
                         float a = static_cast<float>(i) * 2.0f * Mathf::PI / 24.0f;
                         points.push_back(
                             t->TransformPoint({rx * std::cos(a), y, rz * std::sin(a)}));
                     }
                 };
                 switch (mesh->type) {
                     case PrimitiveType::Cylinder:
                         ring(s.y * 0.5f, s.x * 0.5f, s.z * 0.5f);
                         ring(-s.y * 0.5f, s.x * 0.5f, s.z * 0.5f);
                         break;
                     case PrimitiveType::Box:
                         for (float x : {-0.5f, 0.5f})
                             for (float y : {-0.5f, 0.5f})
                                 for (float z : {-0.5f, 0.5f})
                                     points.push_back(
                                         t->TransformPoint({x * s.x, y * s.y, z * s.z}));
                         break;
                     case PrimitiveType::Quad:
                         for (float x : {-0.5f, 0.5f})
                             for (float y : {-0.5f, 0.5f})
                                 points.push_back(t->TransformPoint({x * s.x, y * s.y, 0}));
                         break;
                     case PrimitiveType::Sphere:
                     case PrimitiveType::Capsule: {
                         // Round ends seen from the camera: circles at both ends of the axis.
                         float radius = 0.5f * std::max(s.x, s.z);
                         float half = mesh->type == PrimitiveType::Capsule
                                          ? std::max(0.0f, s.y * 0.5f - radius)
                                          : 0;
                         Vector3 lossy = t->lossyScale();
                         float worldRadius =
                             radius * std::max(std::abs(lossy.x), std::abs(lossy.z));
                         Vector3 right = camera.transform()->right() * worldRadius;
                         Vector3 up = camera.transform()->up() * worldRadius;
                         for (float end : {-half, half}) {
                             Vector3 c = t->TransformPoint({0, end, 0});
                             for (int i = 0; i < 24; ++i) {
                                 float a = static_cast<float>(i) * 2.0f * Mathf::PI / 24.0f;
                                 points.push_back(c + right * std::cos(a) + up * std::sin(a));
                             }
                         }
                         break;
                     }
                     default:
                         break;
                 }
                 bool visible = true;
                 std::vector<Vector2> screen;
                 for (auto& p : points) screen.push_back(project(p, visible));
                 if (visible) FillConvex(std::move(screen), color);
             }});
    }

    for (Rope* rope : FindObjectsOfType<Rope>()) {
        if (!rope->isActiveAndEnabled() || !rope->isCreated()) continue;
        auto* r = rope->GetComponent<MeshRenderer>();
        Material* m = r ? r->sharedMaterial() : nullptr;
        Color color = m ? m->color() : Color(0.9f, 0.85f, 0.7f, 1);
        if (r && !r->enabled()) continue;
        items.push_back({r ? r->sortingOrder : 0, 0.05f, rope->GetInstanceID(),
                         [=, this, &project, &scaleAt, &camera] {
                             int n = rope->activeParticleCount();
                             if (n <= 0) return;
                             std::vector<Vector2> points;
                             bool visible = true;
                             Vector3 first = rope->ParticlePosition(0);
                             for (int i = 0; i < n; ++i)
                                 points.push_back(project(rope->ParticlePosition(i), visible));
                             if (!visible) return;
                             float width = std::max(1.5f, rope->thickness * scaleAt(first));
                             // A darker rim makes crossings readable from above.
                             ThickPolyline(points, width + 2.0f,
                                           color * 0.55f + Color(0, 0, 0, 0.45f), true);
                             ThickPolyline(points, width, color, true);
                         }});
    }

    for (LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
        if (!line->enabled() || line->positions.size() < 2) continue;
        items.push_back(
            {line->sortingOrder, line->transform()->position().y, line->GetInstanceID(),
             [=, this, &project, &scaleAt, &camera] {
                 std::vector<Vector2> points;
                 bool visible = true;
                 for (auto& p : line->positions)
                     points.push_back(project(
                         line->useWorldSpace ? p : line->transform()->TransformPoint(p), visible));
                 if (line->loop) points.push_back(points.front());
                 if (!visible) return;
                 float width = std::max(1.0f, 0.5f * (line->startWidth + line->endWidth) *
                                                  scaleAt(line->transform()->position()));
                 ThickPolyline(points, width, Color::Lerp(line->startColor, line->endColor, 0.5f),
                               false);
             }});
    }

    for (SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->enabled() || !sprite->sprite) continue;
        items.push_back(
            {sprite->sortingOrder, sprite->transform()->position().y, sprite->GetInstanceID(),
             [=, this, &project, &scaleAt, &camera] {
                 const Sprite* s = sprite->sprite.TryGet();
                 if (!s) return;
                 Vector2 size = s->size();
                 Transform* t = sprite->transform();
                 bool visible = true;
                 Vector2 c[4];
                 const float xs[4] = {-0.5f, -0.5f, 0.5f, 0.5f}, ys[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
                 for (int i = 0; i < 4; ++i)
                     c[i] =
                         project(t->TransformPoint({xs[i] * size.x, ys[i] * size.y, 0}), visible);
                 if (!visible) return;
                 SDL_Texture* texture = s->texture ? TextureOf(s->texture.TryGet()) : nullptr;
                 Color tint = sprite->color;
                 if (!texture) tint = s->texture ? kPlaceholder : tint;
                 float u0 = sprite->flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
                 float v0 = sprite->flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;
                 Vertex ll{c[0], tint, {u0, v0}}, ul{c[1], tint, {u0, v1}},
                     ur{c[2], tint, {u1, v1}}, lr{c[3], tint, {u1, v0}};
                 Triangles({ll, ul, ur, ur, lr, ll}, texture);
             }});
    }

    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        items.push_back(
            {100, ps->transform()->position().y, ps->GetInstanceID(),
             [=, this, &project, &scaleAt, &camera] {
                 // A burst of dots spreading over the system's duration stands in for particles.
                 bool visible = true;
                 Vector3 centre = ps->transform()->position();
                 Vector2 c = project(centre, visible);
                 if (!visible) return;
                 float spread = (0.3f + 1.5f * std::fmod(ps->time(), 1.0f)) * scaleAt(centre);
                 for (int i = 0; i < 12; ++i) {
                     float a = static_cast<float>(i) * 2.0f * Mathf::PI / 12.0f;
                     FillCircle(c + Vector2(std::cos(a), std::sin(a)) * spread,
                                std::max(2.0f, 0.08f * scaleAt(centre)), ps->startColor);
                 }
             }});
    }

    for (TextMesh* text : FindObjectsOfType<TextMesh>()) {
        if (text->text.empty()) continue;
        items.push_back(
            {200, text->transform()->position().y, text->GetInstanceID(),
             [=, this, &project, &scaleAt, &camera] {
                 bool visible = true;
                 Vector3 p = text->transform()->position();
                 Vector2 at = project(p, visible);
                 if (!visible) return;
                 int size = text->fontSize > 0 ? text->fontSize : 13;
                 int pixels = ClampedInt(
                     std::round(static_cast<float>(size) * text->characterSize * 0.1f * scaleAt(p)),
                     6, 400);
                 Vector2 align = AlignmentOf(text->anchor);
                 DrawText(text->text, false, pixels, at, align.x, 1.0f - align.y, text->color);
             }});
    }

    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.height != b.height) return a.height < b.height;
        return a.id < b.id;
    });
    for (auto& item : items) item.draw();
}

// ---- canvases -------------------------------------------------------------------------------

void SceneRenderer::DrawCanvases() {
    struct Item {
        int order;
        size_t sequence;
        Graphic* graphic;
    };
    std::vector<Item> items;
    size_t sequence = 0;
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* root : roots) {
        RectTransform::SyncTree(root->transform());
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            Canvas* own = g->canvas();
            int order = own ? own->effectiveSortingOrder() : root->sortingOrder;
            items.push_back({order, sequence++, g});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    const float screenH = static_cast<float>(height_);
    for (const Item& item : items) {
        Graphic* g = item.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Color colour = g->EffectiveColor();
        if (colour.a <= 0.0f) continue;
        const Matrix4x4 toScreen = rt->localToWorldMatrix();
        auto screen = [&](const Vector3& local) {
            Vector3 p = toScreen.MultiplyPoint(local);
            return Vector2(p.x, screenH - p.y);
        };
        if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty()) continue;
            Rect r = rt->rect();
            Vector2 align = AlignmentOf(text->alignment);
            Vector3 corner(r.x + align.x * r.width, r.y + align.y * r.height, 0);
            Vector3 lossy = rt->lossyScale();
            int pixels = ClampedInt(
                std::round(static_cast<float>(text->fontSize) * std::abs(lossy.y)), 4, 400);
            bool bold = text->font.find("Bold") != std::string::npos;
            // Mesh effects (outlines, shadows) draw their copies first, offset.
            if (auto* shadow = text->GetComponent<Shadow>();
                shadow && shadow->isActiveAndEnabled()) {
                Color sc = shadow->effectColor;
                if (shadow->useGraphicAlpha) sc.a *= colour.a;
                Vector3 off(shadow->effectDistance.x, shadow->effectDistance.y, 0);
                DrawText(text->DisplayText(), bold, pixels, screen(corner + off), align.x,
                         1.0f - align.y, sc);
            }
            DrawText(text->DisplayText(), bold, pixels, screen(corner), align.x, 1.0f - align.y,
                     colour);
            continue;
        }
        auto* image = dynamic_cast<Image*>(g);
        SDL_Texture* texture = nullptr;
        if (image && image->sprite) {
            texture = image->sprite->texture ? TextureOf(image->sprite->texture.TryGet()) : nullptr;
            if (!texture) colour = kPlaceholder * Color(1, 1, 1, colour.a);
        }
        if (image && image->type == Image::Type::Filled &&
            image->fillMethod >= Image::FillMethod::Radial90) {
            // Radial fill: a fan from the centre over fillAmount of the full turn.
            Rect r = rt->rect();
            float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (amount <= 0) continue;
            Vector3 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0);
            std::vector<Vector2> fan{screen(centre)};
            int steps = std::max(2, static_cast<int>(48 * amount));
            for (int i = 0; i <= steps; ++i) {
                float a = Mathf::PI * 0.5f - (image->fillClockwise ? 1.0f : -1.0f) * 2.0f *
                                                 Mathf::PI * amount * static_cast<float>(i) /
                                                 static_cast<float>(steps);
                fan.push_back(screen(centre + Vector3(std::cos(a) * r.width * 0.5f,
                                                      std::sin(a) * r.height * 0.5f, 0)));
            }
            FillPolygonFan(fan, colour);
            continue;
        }
        std::vector<UIVertex> mesh = g->GetMesh();
        std::vector<Vertex> vertices;
        vertices.reserve(mesh.size());
        float alpha = colour.a / std::max(1e-6f, g->color.a);
        for (const UIVertex& v : mesh) {
            Color c = v.color;
            c.a *= alpha;
            if (image && image->sprite && !texture) c = kPlaceholder * Color(1, 1, 1, c.a);
            vertices.push_back({screen(v.position), c, {v.uv.x, 1.0f - v.uv.y}});
        }
        Triangles(vertices, texture);
    }
}

// ---- drawing primitives ---------------------------------------------------------------------

void SceneRenderer::Triangles(const std::vector<Vertex>& vertices, SDL_Texture* texture) {
    if (vertices.empty()) return;
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices)
        out.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    SDL_RenderGeometry(target_, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

void SceneRenderer::FillPolygonFan(const std::vector<Vector2>& p, const Color& color) {
    if (p.size() < 3) return;
    std::vector<Vertex> v;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        v.push_back({p[0], color, {}});
        v.push_back({p[i], color, {}});
        v.push_back({p[i + 1], color, {}});
    }
    Triangles(v, nullptr);
}

void SceneRenderer::FillConvex(std::vector<Vector2> points, const Color& color) {
    FillPolygonFan(ConvexHull(std::move(points)), color);
}

void SceneRenderer::FillCircle(Vector2 centre, float radius, const Color& color) {
    std::vector<Vector2> p;
    int steps = ClampedInt(radius, 12, 48);
    for (int i = 0; i < steps; ++i) {
        float a = static_cast<float>(i) * 2.0f * Mathf::PI / static_cast<float>(steps);
        p.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
    }
    FillPolygonFan(p, color);
}

void SceneRenderer::ThickPolyline(const std::vector<Vector2>& points, float width,
                                  const Color& color, bool roundJoints) {
    std::vector<Vertex> v;
    const float h = width * 0.5f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i], b = points[i + 1];
        Vector2 d = b - a;
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        Vector2 n(-d.y / len * h, d.x / len * h);
        Vertex q[4] = {
            {a + n, color, {}}, {b + n, color, {}}, {b - n, color, {}}, {a - n, color, {}}};
        v.insert(v.end(), {q[0], q[1], q[2], q[2], q[3], q[0]});
    }
    Triangles(v, nullptr);
    if (roundJoints && h >= 1.5f)
        for (const Vector2& p : points) FillCircle(p, h, color);
}

SDL_Texture* SceneRenderer::TextureOf(const Texture* texture) {
    if (!texture || texture->file.empty()) return nullptr;
    auto it = textures_.find(texture->file);
    if (it != textures_.end()) return it->second;
    SDL_Texture* result = nullptr;
    RgbaImage image;
    std::string error;
    if (!SafeAssetPath(texture->file)) {
        error = "refused path (pictures stay inside Assets/)";
    } else if (ReadPng(Engine::assetsDir() / texture->file, image, &error)) {
        result = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                   image.width, image.height);
        if (result) {
            SDL_UpdateTexture(result, nullptr, image.pixels.data(), image.width * 4);
            SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
        } else {
            error = SDL_GetError();
        }
    }
    if (!result && reported_.insert(texture->file).second)
        Debug::LogError("picture '" + texture->file +
                        "' cannot be drawn, using a placeholder: " + error);
    textures_[texture->file] = result;
    return result;
}

TTF_Font* SceneRenderer::Font(bool bold, int pixelSize) {
    // Sizes snap to a short ladder, so a text that grows in an animation opens a few fonts,
    // not one per pixel; the cache is emptied if it still grows large.
    pixelSize = pixelSize <= 32   ? pixelSize
                : pixelSize <= 96 ? (pixelSize + 2) / 4 * 4
                                  : (pixelSize + 8) / 16 * 16;
    if (fonts_.size() > 64) {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const std::string& path = bold ? options_.boldFontPath : options_.fontPath;
    if (ttfReady_) font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && bold) font = Font(false, pixelSize);
    if (!font && reported_.insert(path).second)
        Debug::LogError("font '" + path +
                        "' cannot be opened, texts draw as boxes: " + TTF_GetError());
    fonts_[key] = font;
    return font;
}

void SceneRenderer::DrawText(const std::string& text, bool bold, int pixelSize, Vector2 anchorPoint,
                             float alignX, float alignY, const Color& color) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) return;
    TTF_Font* font = Font(bold, std::clamp(pixelSize, 4, 400));
    const float lineHeight =
        font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float y = anchorPoint.y - blockHeight * alignY;
    for (const std::string& line : lines) {
        if (line.empty()) {
            y += lineHeight;
            continue;
        }
        if (!font) {
            // Placeholder: one box per character.
            float w = 0.55f * static_cast<float>(pixelSize) * static_cast<float>(line.size());
            float x = anchorPoint.x - w * alignX;
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == ' ') continue;
                float cx = x + 0.55f * static_cast<float>(pixelSize) * static_cast<float>(i);
                FillPolygonFan({{cx, y + 2},
                                {cx + 0.45f * static_cast<float>(pixelSize), y + 2},
                                {cx + 0.45f * static_cast<float>(pixelSize), y + lineHeight - 2},
                                {cx, y + lineHeight - 2}},
                               color);
            }
            y += lineHeight;
            continue;
        }
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            y += lineHeight;
            continue;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        if (texture) {
            SDL_Color c = ToSdl(color);
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_FRect dest{anchorPoint.x - static_cast<float>(surface->w) * alignX, y,
                           static_cast<float>(surface->w), static_cast<float>(surface->h)};
            SDL_RenderCopyF(target_, texture, nullptr, &dest);
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(surface);
        y += lineHeight;
    }
}
