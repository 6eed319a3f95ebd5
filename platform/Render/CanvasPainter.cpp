/*
 * Turns the UI graphics of a scene into draw list entries, back to front. Paint collects the
 * enabled graphics under each root canvas into items_, sorts them, and hands them one by one to
 * PaintGraphic, calling atOrder at the right place between them. PaintGraphic maps canvas
 * positions to target pixels, with y flipped to run down, and then takes one of three ways: text
 * goes out as a text run, a radial fill as a fan, and anything else as the quads or loose
 * triangles of its mesh.
 */
#include "platform/Render/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/Core/Transform.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/PixelSize.h"
#include "platform/Render/SceneScan.h"
#include "platform/Render/TextureCache.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/RoundedCorners.h"

namespace {

// Stands in for an image whose sprite is set but whose pixels can't be had; its alpha is replaced
// by the graphic's, so it fades like the picture would.
const RgbaColor kPlaceholder{255, 0, 255, 255};
// Radial fills step this many times around a full turn.
constexpr int kRadialSteps = 48;

// A hundredth of a pixel absorbs the rounding of the matrix maths when PaintGraphic tests whether
// a quad is upright.
bool Near(float a, float b) {
    return std::abs(a - b) < 0.01f;
}

// A sprite's picture coordinates (0..1 over the sprite, y up) to the texture's (y down).
Vector2 TextureUv(const Sprite* sprite, Vector2 uv) {
    const Texture* t = sprite ? sprite->texture.TryGet() : nullptr;
    // Without a texture or with an empty rect there is nothing to divide by, so the coordinates
    // span the whole texture and only y is flipped.
    if (!t || sprite->rect.width <= 0 || sprite->rect.height <= 0 || t->width <= 0 ||
        t->height <= 0)
        return {uv.x, 1 - uv.y};
    // In a 256 x 256 texture with rect 0, 0, 64, 64, uv (0.5, 1) gives x = 32 / 256 = 0.125 and y
    // = 1 - 64 / 256 = 0.75: the rect is measured from the bottom.
    const auto w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    return {(sprite->rect.x + uv.x * sprite->rect.width) / w,
            1 - (sprite->rect.y + uv.y * sprite->rect.height) / h};
}

// Mesh effects on a text (shadows, outlines, glints) rewrite its glyph quads; the glyphs
// themselves are drawn from the font. The effects' stream is read as whole copies of the text's
// own quads, in drawing order: each copy is the text again, moved by its first vertex's offset,
// in its vertex colours (one colour, or per-corner colours where they differ: a glint). A stream
// of another shape draws the text plainly.
template <class ToPixel>
void PaintTextCopies(const Text& text, Color colour, const ToPixel& pixel, Vector3 corner,
                     bool bold, int pixels, Vector2 align, DrawList& out) {
    const std::vector<UIVertex> own = text.GetMesh(false);
    const std::vector<UIVertex> mesh = text.GetMesh();
    // With 12 vertices of its own, a text whose stream has 36 is drawn three times; a stream of 30
    // is no whole number of copies and falls back to the plain text.
    const size_t n = own.size();
    if (n == 0 || mesh.size() % n != 0) {
        out.AddText(text.DisplayText(), bold, pixels, pixel(corner), align,
                    RgbaColor::From(colour));
        return;
    }
    // Canvas groups fade the copies as they fade the text.
    const float groupAlpha = colour.a / std::max(1e-6f, text.color.a);
    // One buffer serves every copy, since AddText copies the colours into its run.
    std::vector<RgbaColor> corners(n);
    for (size_t first = 0; first < mesh.size(); first += n) {
        bool uniform = true;
        for (size_t i = 0; i < n; ++i) {
            Color c = mesh[first + i].color;
            c.a *= groupAlpha;
            corners[i] = RgbaColor::From(c);
            uniform = uniform && corners[i] == corners[0];
        }
        const Vector3 offset = mesh[first].position - own[0].position;
        // An empty span tells AddText to use the single colour; the comparison is made on the
        // converted bytes, so differences too small to show still count as uniform.
        const std::span<const RgbaColor> perGlyph =
            uniform ? std::span<const RgbaColor>() : std::span<const RgbaColor>(corners);
        out.AddText(text.DisplayText(), bold, pixels, pixel(corner + offset), align, corners[0],
                    perGlyph);
    }
}

}  // namespace

void CanvasPainter::Paint(const SceneScan& scan, Vector2 scale, float targetHeight, DrawList& out,
                          DrawList& nativeOut, TextureCache& textures, int order,
                          const std::function<void()>& atOrder) {
    // The list holds raw pointers to graphics, so it is rebuilt on each call and means nothing
    // between calls.
    items_.clear();
    size_t sequence = 0;
    for (Canvas* root : scan.rootCanvases) {
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            Canvas* own = g->canvas();
            // A graphic under a nested canvas sorts by that canvas's order, not the root's. The
            // running sequence number records hierarchy order across all roots.
            items_.push_back({own ? own->effectiveSortingOrder() : root->sortingOrder, sequence++,
                              g, root->nativeView});
        }
    }
    // The game's graphics first, then the native views': whatever their orders say, a native
    // view lies above the game's surface.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // When just one of the two is native, the other comes first. The sequence breaks ties in
        // order, because std::sort alone doesn't keep equal items in place.
        if (a.native != b.native) return b.native;
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    bool reached = false;
    for (const Item& item : items_) {
        // With canvas orders 0, 0, 5 and order 1, atOrder runs before the third graphic. A native
        // item triggers it as well, so what atOrder draws never lands after the native views have
        // begun.
        if (!reached && (item.native || item.order >= order)) {
            reached = true;
            atOrder();
        }
        PaintGraphic(*item.graphic, scale, targetHeight, item.native ? nativeOut : out, textures);
    }
    // Covers an empty list and one where all orders lie below the asked one.
    if (!reached) atOrder();
}

void CanvasPainter::PaintGraphic(Graphic& g, Vector2 scale, float targetHeight, DrawList& out,
                                 TextureCache& textures) const {
    RectTransform* rt = g.rectTransform();
    if (!rt) return;
    const Color colour = g.EffectiveColor();
    // Written as a negation so that a NaN alpha is skipped too.
    if (!(colour.a > 0.0f)) return;
    const Matrix4x4 toScreen = rt->localToWorldMatrix();
    // With scale 0.5 and a target 540 high, canvas point (100, 200) lands at (50, 440).
    auto pixel = [&](const Vector3& local) {
        const Vector3 p = toScreen.MultiplyPoint(local);
        return Vector2(p.x * scale.x, targetHeight - p.y * scale.y);
    };
    // Font size and corner radius are lengths rather than points, so they don't pass through the
    // matrix and need the scale by hand.
    const Vector3 lossy = rt->lossyScale();

    if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->DisplayText().empty()) return;
        const Rect r = rt->rect();
        const Vector2 align(AlignmentOnAxis(text->alignment, 0),
                            AlignmentOnAxis(text->alignment, 1));
        // The alignment counts from the top while the rect's y runs up, hence 1 - align.y.
        // LowerCenter gives align (0.5, 1) and so the middle of the bottom edge.
        const Vector3 corner(r.x + align.x * r.width, r.y + (1 - align.y) * r.height, 0);
        // Font size 20 under a transform scale of 1.5 and a target scale of 0.5 asks for 15
        // pixels. The absolute value keeps a mirrored transform from giving a negative size.
        const int pixels = ClampedPixels(
            static_cast<float>(text->fontSize) * std::abs(lossy.y) * scale.y, 4, kMaxTextPixels);
        const bool bold = text->font.find("Bold") != std::string::npos;
        if (text->HasMeshEffect()) {
            PaintTextCopies(*text, colour, pixel, corner, bold, pixels, align, out);
            return;
        }
        out.AddText(text->DisplayText(), bold, pixels, pixel(corner), align,
                    RgbaColor::From(colour));
        return;
    }

    auto* image = dynamic_cast<Image*>(&g);
    const Sprite* sprite = image ? image->sprite.TryGet() : nullptr;
    const RgbaImage* decoded = nullptr;
    bool placeholder = false;
    // An image with no sprite set is a plain coloured box, not a placeholder; only a sprite that
    // is set but has no pixels gets that.
    if (image && image->sprite) {
        const Texture* asset = sprite ? sprite->texture.TryGet() : nullptr;
        decoded = asset ? textures.Pixels(asset) : nullptr;
        placeholder = !decoded;
    }

    // The comparison relies on the radial methods standing at Radial90 and after it in the enum.
    if (image && image->type == Image::Type::Filled &&
        image->fillMethod >= Image::FillMethod::Radial90) {
        // Radial fill: a fan from the centre over fillAmount of the full turn.
        const Rect r = rt->rect();
        const float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        const RgbaColor c = placeholder ? kPlaceholder.WithAlpha(RgbaColor::From(colour).a)
                                        : RgbaColor::From(colour);
        const Vector3 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0);
        // A quarter turn takes 12 steps; tiny amounts still get 2.
        const int steps = std::max(2, static_cast<int>(kRadialSteps * amount));
        const float turn = (image->fillClockwise ? -1.0f : 1.0f) * 2.0f * Mathf::PI * amount;
        std::vector<DrawVertex> fan;
        fan.reserve(static_cast<size_t>(steps) * 3);
        const Vector2 c0 = pixel(centre);
        Vector2 previous;
        for (int i = 0; i <= steps; ++i) {
            // Angles start at the top, a quarter turn from the x axis. At amount 0.25 clockwise,
            // turn is -PI / 2 and the sweep ends at the right.
            const float a =
                Mathf::PI * 0.5f + turn * static_cast<float>(i) / static_cast<float>(steps);
            const Vector2 p = pixel(
                centre + Vector3(std::cos(a) * r.width * 0.5f, std::sin(a) * r.height * 0.5f, 0));
            // The first pass only sets the starting rim point; each later one adds a triangle.
            if (i > 0)
                fan.insert(fan.end(),
                           {{c0.x, c0.y, c}, {previous.x, previous.y, c}, {p.x, p.y, c}});
            previous = p;
        }
        out.FillTriangles(fan);
        return;
    }

    const std::vector<UIVertex> mesh = g.GetMesh();
    // Leaves just the fade added on top of the graphic's own alpha: 0.4 effective over 0.8 own
    // gives 0.5. Multiplying by the full effective alpha would count the graphic's own twice.
    const float alpha = colour.a / std::max(1e-6f, g.color.a);
    auto colourOf = [&](const UIVertex& v) {
        Color c = v.color;
        c.a *= alpha;
        return placeholder ? kPlaceholder.WithAlpha(RgbaColor::From(c).a) : RgbaColor::From(c);
    };
    const RoundedCorners* rounded = g.GetComponent<RoundedCorners>();
    if (rounded && !rounded->enabled()) rounded = nullptr;
    size_t i = 0;
    // Quads as Graphic::AddQuad lays them out: lower left, upper left, upper right twice, lower
    // right, lower left again.
    for (; i + 6 <= mesh.size(); i += 6) {
        const UIVertex* q = &mesh[i];
        // Six vertices that don't share corners this way are no quad. The loop stops with i on
        // them, and everything from there on is drawn as triangles below.
        if (q[0].position != q[5].position || q[2].position != q[3].position) break;
        const UIVertex* corners[4] = {&q[0], &q[1], &q[2], &q[4]};
        Vector2 p[4];
        for (int k = 0; k < 4; ++k) p[k] = pixel(corners[k]->position);
        // The first vertex's colour serves the whole quad.
        const RgbaColor c = colourOf(q[0]);
        if (decoded) {
            DrawList::Picture picture;
            picture.image = decoded;
            for (int k = 0; k < 4; ++k) {
                picture.corners[k] = p[k];
                picture.uv[k] = TextureUv(sprite, corners[k]->uv);
            }
            picture.tint = c;
            out.AddPicture(picture);
            continue;
        }
        const bool upright = Near(p[0].x, p[1].x) && Near(p[1].y, p[2].y) && Near(p[2].x, p[3].x) &&
                             Near(p[3].y, p[0].y);
        // A mirrored transform can swap the corners, so the edges are sorted here.
        const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        if (upright && rounded && !placeholder)
            out.FillRoundedRect(x0, y0, x1, y1, rounded->radius * std::abs(lossy.x) * scale.x, c);
        else if (upright)
            out.FillRect(x0, y0, x1, y1, c);
        else
            out.FillConvex(p, c);
    }
    // Also picks up a tail of fewer than six vertices; here every vertex keeps its own colour.
    if (i < mesh.size()) {
        std::vector<DrawVertex> rest;
        for (; i < mesh.size(); ++i) {
            const Vector2 p = pixel(mesh[i].position);
            rest.push_back({p.x, p.y, colourOf(mesh[i])});
        }
        out.FillTriangles(rest);
    }
}
