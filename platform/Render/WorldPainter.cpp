#include "platform/Render/WorldPainter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Terrain.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/PixelSize.h"
#include "platform/Render/SceneScan.h"
#include "platform/Render/ScreenProjection.h"
#include "platform/Render/TextureCache.h"
#include "platform/Rope/Rope.h"
#include "platform/UI/LayoutCore.h"

namespace {

// Ropes lie just above the slots and under the pins standing in them.
constexpr float kRopeHeight = 0.05f;
// A rope is at least this wide (pixels), and its darker rim adds a pixel on each side.
constexpr float kMinRopeWidth = 1.5f;
constexpr float kRimWidth = 2.0f;
const Color kDefaultRopeColor(0.9f, 0.85f, 0.7f, 1);
// The rope material's slot that holds its skin's bands, and the rope length one picture spans.
constexpr std::string_view kSkinMap = "_OcclusionMap";
constexpr float kSkinRepeat = 0.6f;
// Particle systems and text meshes draw over the rest of the world.
constexpr int kParticleOrder = 100;
constexpr int kTextOrder = 200;
// The particle stand-in: dots on a ring that widens over each second of the system's time.
constexpr int kParticleDots = 12;
const RgbaColor kPlaceholder{255, 0, 255, 255};

// Twice the signed area of the triangle o, a, b: positive when the path turns from the x axis
// towards the y axis. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain.
void ConvexHull(std::vector<Vector2>& p, std::vector<Vector2>& hull) {
    // The chain needs the points by x, then y. This reorders the caller's vector, so its order
    // means nothing afterwards.
    std::sort(p.begin(), p.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    hull.clear();
    // Fewer than three points enclose no area, and the hull stays empty.
    if (p.size() < 3) return;
    hull.resize(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The second chain runs back over the sorted points. With t = k + 1 it cannot pop the last
    // point of the first chain, where the two join.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The second chain ends on the starting point again, so that repeated corner is cut off.
    hull.resize(k - 1);
}

// The exact bits are kept, so even the smallest change of a value alters the digest.
void Push(std::vector<uint32_t>& d, float v) {
    d.push_back(std::bit_cast<uint32_t>(v));
}

RgbaColor ColorOf(const Renderer* r, const Color& fallback) {
    const Material* m = r ? r->sharedMaterial() : nullptr;
    return RgbaColor::From(m ? m->color() : fallback);
}

}  // namespace

void WorldPainter::Collect(const SceneScan& scan, const Camera& camera, int overlayLayer) {
    items_.clear();
    overlay_.clear();
    solidMeshes_.clear();
    terrains_.clear();
    solidSprites_.clear();
    // The range test comes first because shifting by a layer outside 0 to 31 would be undefined.
    auto seen = [&](const Component* c) {
        const int layer = c->gameObject()->layer;
        return layer >= 0 && layer <= 31 && (camera.cullingMask & (1 << layer)) != 0;
    };
    auto add = [&](Component* c, Kind kind, int order, float height) {
        if (!seen(c)) return;
        const int layer = c->gameObject()->layer;
        (layer == overlayLayer ? overlay_ : items_)
            .push_back({order, height, c->GetInstanceID(), kind, c});
    };
    for (MeshRenderer* r : scan.meshes) {
        // With an orthographic camera, primitives become sorted items and meshes of type None go
        // to the solids. With any other camera, every visible mesh is a solid.
        if (camera.orthographic && r->mesh()->primitive().type != PrimitiveType::None)
            add(r, Kind::Mesh, r->sortingOrder, r->transform()->position().y);
        else if (seen(r))
            solidMeshes_.push_back(r);
    }
    for (Terrain* t : scan.terrains)
        if (seen(t)) terrains_.push_back(t);
    for (Rope* rope : scan.ropes) {
        if (!rope->enabled() || !rope->isCreated()) continue;
        // The renderer is optional: without one the rope still draws, at sorting order 0, but a
        // disabled one hides it.
        auto* r = rope->GetComponent<MeshRenderer>();
        if (r && !r->enabled()) continue;
        add(rope, Kind::Rope, r ? r->sortingOrder : 0, kRopeHeight);
    }
    for (LineRenderer* line : scan.lines)
        if (line->enabled() && line->positions.size() >= 2)
            add(line, Kind::Line, line->sortingOrder, line->transform()->position().y);
    for (SpriteRenderer* sprite : scan.sprites) {
        if (!sprite->enabled() || !sprite->sprite) continue;
        if (camera.orthographic)
            add(sprite, Kind::Sprite, sprite->sortingOrder, sprite->transform()->position().y);
        else if (seen(sprite))
            solidSprites_.push_back(sprite);
    }
    for (ParticleSystem* ps : scan.particles)
        if (ps->isPlaying())
            add(ps, Kind::Particles, kParticleOrder, ps->transform()->position().y);
    for (TextMesh* text : scan.texts)
        if (!text->text.empty()) add(text, Kind::Text, kTextOrder, text->transform()->position().y);

    // The id settles ties, so items with equal order and height do not swap places between frames
    // and flicker.
    auto before = [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.height != b.height) return a.height < b.height;
        return a.id < b.id;
    };
    std::sort(items_.begin(), items_.end(), before);
    std::sort(overlay_.begin(), overlay_.end(), before);
    // Counts the meshes at the front of the sorted list, up to the first item of another kind.
    // With mesh, mesh, rope, mesh it is 2: the last mesh lies over the rope and is not part of the
    // run.
    stillCount_ = 0;
    while (stillCount_ < items_.size() && items_[stillCount_].kind == Kind::Mesh) ++stillCount_;
}

// Writes down what decides the look of the first count items, so that two frames can be compared
// without painting. Each item is cast to MeshRenderer unchecked, so count must not exceed the run
// of meshes that Collect found at the front.
void WorldPainter::Digest(size_t count, std::vector<uint32_t>& d) const {
    for (size_t i = 0; i < count && i < items_.size(); ++i) {
        const auto* r = static_cast<const MeshRenderer*>(items_[i].component);
        const PrimitiveMesh* mesh = &r->mesh()->primitive();
        // The id is written as two halves, low word first.
        d.push_back(static_cast<uint32_t>(items_[i].id));
        d.push_back(static_cast<uint32_t>(items_[i].id >> 32));
        d.push_back(static_cast<uint32_t>(mesh->type));
        for (int k = 0; k < 3; ++k) Push(d, mesh->size[k]);
        const RgbaColor c = ColorOf(r, Color::white);
        d.push_back(uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | uint32_t{c.a} << 24);
        const Matrix4x4 l = r->transform()->localToWorldMatrix();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) Push(d, l(row, col));
        // PaintMesh sizes round shapes by the lossy scale rather than the matrix, so it belongs to
        // the digest too.
        const Vector3 lossy = r->transform()->lossyScale();
        for (int k = 0; k < 3; ++k) Push(d, lossy[k]);
    }
}

// Paints the items from first up to but not including last. A last beyond the list is harmless,
// and two calls that meet at one index paint every item between them once, in order.
void WorldPainter::Paint(size_t first, size_t last, const ScreenProjection& view, DrawList& out,
                         TextureCache& textures) const {
    for (size_t i = first; i < last && i < items_.size(); ++i)
        PaintItem(items_[i], view, out, textures);
}

void WorldPainter::PaintOverlay(const ScreenProjection& view, DrawList& out,
                                TextureCache& textures) const {
    for (const Item& item : overlay_) PaintItem(item, view, out, textures);
}

void WorldPainter::PaintItem(const Item& item, const ScreenProjection& view, DrawList& out,
                             TextureCache& textures) const {
    switch (item.kind) {
        case Kind::Mesh:
            PaintMesh(item, view, out);
            break;
        case Kind::Rope:
            PaintRope(item, view, out, textures);
            break;
        case Kind::Line:
            PaintLine(item, view, out);
            break;
        case Kind::Sprite:
            PaintSprite(item, view, out, textures);
            break;
        case Kind::Particles:
            PaintParticles(item, view, out);
            break;
        case Kind::Text:
            PaintText(item, view, out);
            break;
    }
}

// Takes its input from points_, which the caller fills, and leaves it sorted, so the points cannot
// be used as a path afterwards.
void WorldPainter::FillHull(DrawList& out, RgbaColor color) const {
    ConvexHull(points_, hull_);
    out.FillConvex(hull_, color);
}

void WorldPainter::PaintMesh(const Item& item, const ScreenProjection& view, DrawList& out) const {
    const auto* r = static_cast<const MeshRenderer*>(item.component);
    const PrimitiveMesh* mesh = r->mesh() ? &r->mesh()->primitive() : nullptr;
    if (!mesh) return;
    const RgbaColor color = ColorOf(r, Color::white);
    // A fully clear mesh would add shapes that change no pixel.
    if (color.a == 0) return;
    const Transform* t = r->transform();
    const Vector3 s = mesh->size;
    const bool round = mesh->type == PrimitiveType::Sphere || mesh->type == PrimitiveType::Capsule;
    // Round shapes face the viewer: circles of their world radius at both ends of the axis.
    float radius = 0, half = 0, worldRadius = 0;
    if (round) {
        radius = 0.5f * std::max(s.x, s.z);
        // Half the length of the capsule's straight part. A size of (1, 2, 1) has radius 0.5 and
        // half 1 - 0.5 = 0.5; a capsule shorter than it is wide gets 0 and draws as a sphere.
        half = mesh->type == PrimitiveType::Capsule ? std::max(0.0f, s.y * 0.5f - radius) : 0;
        const Vector3 lossy = t->lossyScale();
        worldRadius = radius * std::max(std::abs(lossy.x), std::abs(lossy.z));
    }
    points_.clear();

    // Only an orthographic camera paints meshes (Collect leaves the rest to the solid pass).
    const Matrix4x4 l = t->localToWorldMatrix();
    // Draws the sweep between two equal ellipses centred on a and b, with u and v as their half
    // axes in pixels.
    auto ends = [&](Vector2 a, Vector2 b, Vector2 u, Vector2 v) {
        // Centres less than half a pixel apart (0.25 is the square) mean the axis points at the
        // viewer, so one ellipse is enough. A sphere always ends here, as its half is 0.
        if ((a - b).sqrMagnitude() < 0.25f) {
            out.FillEllipse((a + b) * 0.5f, u, v, color);
            return;
        }
        // Seen from the side: the outline of both ends.
        for (const Vector2& cs :
             DrawList::UnitCircle(DrawList::SegmentsFor(std::max(u.magnitude(), v.magnitude())))) {
            points_.push_back(a + u * cs.x + v * cs.y);
            points_.push_back(b + u * cs.x + v * cs.y);
        }
        FillHull(out, color);
    };
    switch (mesh->type) {
        case PrimitiveType::Cylinder:
            ends(view.ProjectLocal(l, {0, s.y * 0.5f, 0}),
                 view.ProjectLocal(l, {0, -s.y * 0.5f, 0}),
                 view.ProjectLocalVector(l, {s.x * 0.5f, 0, 0}),
                 view.ProjectLocalVector(l, {0, 0, s.z * 0.5f}));
            return;
        case PrimitiveType::Sphere:
        case PrimitiveType::Capsule: {
            const Vector3 c = t->position();
            // The centre and two points one world radius away along the camera's right and up are
            // projected; the differences u - o and v - o are the half axes in pixels, so the
            // outline ignores the object's own rotation.
            Vector2 o, u, v;
            view.Project(c, o);
            view.Project(c + view.right() * worldRadius, u);
            view.Project(c + view.up() * worldRadius, v);
            ends(view.ProjectLocal(l, {0, half, 0}), view.ProjectLocal(l, {0, -half, 0}), u - o,
                 v - o);
            return;
        }
        case PrimitiveType::Box:
            // All eight corners are projected and the hull picks the outline, so no face has to be
            // tested for its direction.
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f})
                        points_.push_back(view.ProjectLocal(l, {x * s.x, y * s.y, z * s.z}));
            break;
        case PrimitiveType::Quad:
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    points_.push_back(view.ProjectLocal(l, {x * s.x, y * s.y, 0}));
            break;
        case PrimitiveType::None:
            return;
    }
    FillHull(out, color);
}

void WorldPainter::PaintRope(const Item& item, const ScreenProjection& view, DrawList& out,
                             TextureCache& textures) const {
    const auto* rope = static_cast<const Rope*>(item.component);
    const int n = rope->activeParticleCount();
    if (n <= 0) return;
    points_.clear();
    for (int i = 0; i < n; ++i) {
        Vector2 p;
        // One particle that cannot be projected drops the whole rope for this frame, since a path
        // with a gap would join the wrong points.
        if (!view.Project(rope->ParticlePosition(i), p)) return;
        points_.push_back(p);
    }
    const auto* renderer = rope->GetComponent<MeshRenderer>();
    const RgbaColor body = ColorOf(renderer, kDefaultRopeColor);
    // A darker rim keeps crossings readable from above.
    const RgbaColor rim{static_cast<uint8_t>(body.r * 55 / 100),
                        static_cast<uint8_t>(body.g * 55 / 100),
                        static_cast<uint8_t>(body.b * 55 / 100),
                        static_cast<uint8_t>(std::min(255, body.a * 55 / 100 + 115))};
    // The scale is taken at the first particle and used for the whole length, so the rope has one
    // width throughout.
    const float width =
        std::max(kMinRopeWidth, rope->thickness * view.PixelsPerUnit(rope->ParticlePosition(0)));
    const DrawList::StrokeStyle style{true, false};
    // The rim has to go first: the body then covers its middle and leaves one pixel showing on
    // each side.
    out.Stroke(points_, width + kRimWidth, rim, rim, style);
    out.Stroke(points_, width, body, body, style);
    PaintRopeSkin(*rope, renderer ? renderer->sharedMaterial() : nullptr, width, out, textures);
}

// A skin's occlusion map, read along its middle row, lays bands over the rope's own colour: one
// width of the picture covers kSkinRepeat of rope, and each pixel's alpha says how much of its
// colour covers the body there.
void WorldPainter::PaintRopeSkin(const Rope& rope, const Material* material, float width,
                                 DrawList& out, TextureCache& textures) const {
    // The property id is looked up once, on the first call, and kept for all ropes.
    static const int skinMap = Material::PropertyToID(kSkinMap);
    const Texture* skin = material ? material->GetTexture(skinMap) : nullptr;
    const RgbaImage* image = skin ? textures.Pixels(skin) : nullptr;
    // points_ still holds the path from PaintRope, one point per particle in order, and the loop
    // below pairs them by index.
    if (!image || points_.size() < 2) return;
    // Gives the skin's colour at a distance along the rope. With a picture 64 wide, 0.7 gives u =
    // 1.17, its fraction 0.17 and column 10. The min guards against a fraction just below 1 that
    // rounds up to the width.
    auto band = [image](float along) {
        float u = along / kSkinRepeat;
        u -= std::floor(u);
        const int x =
            std::min(image->width - 1, static_cast<int>(u * static_cast<float>(image->width)));
        const uint32_t c = image->At(x, image->height / 2);
        return RgbaColor{static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                         static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
    };
    float along = 0;
    RgbaColor from = band(0);
    const DrawList::StrokeStyle style{false, false};
    for (size_t i = 1; i < points_.size(); ++i) {
        // The distance is measured in the world and not in pixels, so the bands stay fixed to the
        // rope when the camera moves or zooms.
        along += Vector3::Distance(rope.ParticlePosition(static_cast<int>(i) - 1),
                                   rope.ParticlePosition(static_cast<int>(i)));
        const RgbaColor to = band(along);
        // A stretch that is clear at both ends is skipped; one clear end still needs the stroke,
        // to fade the band out.
        if (from.a > 0 || to.a > 0) {
            const Vector2 segment[2] = {points_[i - 1], points_[i]};
            out.Stroke(segment, width, from, to, style);
        }
        from = to;
    }
}

void WorldPainter::PaintLine(const Item& item, const ScreenProjection& view, DrawList& out) const {
    const auto* line = static_cast<const LineRenderer*>(item.component);
    points_.clear();
    // As with ropes, one point that cannot be projected drops the whole line.
    for (const Vector3& p : line->positions) {
        Vector2 pixel;
        if (!view.Project(line->useWorldSpace ? p : line->transform()->TransformPoint(p), pixel))
            return;
        points_.push_back(pixel);
    }
    // The whole line gets the mean of its two widths: 0.1 and 0.3 at 50 pixels per unit give 0.2 *
    // 50 = 10 pixels.
    const float width = 0.5f * (line->startWidth + line->endWidth) *
                        view.PixelsPerUnit(line->transform()->position());
    // At least one pixel wide, so a distant line does not vanish. The colour still runs from start
    // to end.
    out.Stroke(points_, std::max(1.0f, width), RgbaColor::From(line->startColor),
               RgbaColor::From(line->endColor), {false, line->loop});
}

void WorldPainter::PaintSprite(const Item& item, const ScreenProjection& view, DrawList& out,
                               TextureCache& textures) const {
    const auto* sprite = static_cast<const SpriteRenderer*>(item.component);
    const Sprite* s = sprite->sprite.TryGet();
    if (!s) return;
    const Vector2 size = s->size();
    const Transform* t = sprite->transform();
    DrawList::Picture picture;
    // Lower left, upper left, upper right, lower right.
    const float xs[4] = {-0.5f, -0.5f, 0.5f, 0.5f}, ys[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    // The corners go through the sprite's full transform, so rotation and scale show. Their order
    // must match that of the uv entries below.
    for (int i = 0; i < 4; ++i)
        if (!view.Project(t->TransformPoint({xs[i] * size.x, ys[i] * size.y, 0}),
                          picture.corners[i]))
            return;
    const Texture* asset = s->texture.TryGet();
    picture.image = asset ? textures.Pixels(asset) : nullptr;
    picture.tint = RgbaColor::From(sprite->color);
    // A sprite without a texture fills its shape with its own colour, while one whose picture
    // cannot be read gets the placeholder colour. Past this return asset is not null, which the
    // code below relies on.
    if (!picture.image) {
        out.FillConvex(picture.corners,
                       asset ? kPlaceholder.WithAlpha(picture.tint.a) : picture.tint);
        return;
    }
    // The sprite's rectangle of the texture (its y counts from the bottom), flipped as asked.
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    // An empty rect, or a texture of unknown size, leaves the whole picture in use.
    if (s->rect.width > 0 && s->rect.height > 0 && asset->width > 0 && asset->height > 0) {
        const auto w = static_cast<float>(asset->width), h = static_cast<float>(asset->height);
        u0 = s->rect.x / w;
        u1 = (s->rect.x + s->rect.width) / w;
        // Picture rows count from the top, so y is turned round. In a texture 64 wide and 32 high,
        // a rect at (16, 8) of 16 x 8 gives u from 0.25 to 0.5, vBottom 0.75 and vTop 0.5.
        vBottom = 1 - s->rect.y / h;
        vTop = 1 - (s->rect.y + s->rect.height) / h;
    }
    // Flipping swaps the edges after the rect is applied, so the sprite mirrors within its own
    // part of the texture.
    if (sprite->flipX) std::swap(u0, u1);
    if (sprite->flipY) std::swap(vBottom, vTop);
    picture.uv[0] = {u0, vBottom};
    picture.uv[1] = {u0, vTop};
    picture.uv[2] = {u1, vTop};
    picture.uv[3] = {u1, vBottom};
    out.AddPicture(picture);
}

void WorldPainter::PaintParticles(const Item& item, const ScreenProjection& view,
                                  DrawList& out) const {
    const auto* ps = static_cast<const ParticleSystem*>(item.component);
    const Vector3 centre = ps->transform()->position();
    Vector2 c;
    if (!view.Project(centre, c)) return;
    const float unit = view.PixelsPerUnit(centre);
    // The ring grows from 0.3 to 1.8 units and starts over each second: at time 2.5 it is 0.3 +
    // 1.5 * 0.5 = 1.05 units, or 42 pixels at 40 pixels per unit.
    const float spread = (0.3f + 1.5f * std::fmod(ps->time(), 1.0f)) * unit;
    // The lower bound of 2 pixels keeps the dots visible from afar.
    const float dot = std::max(2.0f, 0.08f * unit);
    const RgbaColor color = RgbaColor::From(ps->startColor);
    const std::span<const Vector2> ring = DrawList::UnitCircle(kParticleDots);
    for (const Vector2& cs : ring) out.FillCircle(c + cs * spread, dot, color);
}

void WorldPainter::PaintText(const Item& item, const ScreenProjection& view, DrawList& out) const {
    const auto* text = static_cast<const TextMesh*>(item.component);
    const Vector3 p = text->transform()->position();
    Vector2 at;
    if (!view.Project(p, at)) return;
    // A font size of 0 or less means 13. With character size 1 at 40 pixels per unit that gives 13
    // * 0.1 * 40 = 52 pixels, within the limits of 6 and kMaxTextPixels.
    const int size = text->fontSize > 0 ? text->fontSize : 13;
    const int pixels =
        ClampedPixels(static_cast<float>(size) * text->characterSize * 0.1f * view.PixelsPerUnit(p),
                      6, kMaxTextPixels);
    out.AddText(text->text, false, pixels, at,
                {AlignmentOnAxis(text->anchor, 0), AlignmentOnAxis(text->anchor, 1)},
                RgbaColor::From(text->color));
}
