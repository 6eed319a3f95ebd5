/*
 * Builds the triangle lists of images, labels and plain graphics, and registers these components
 * with their data fields. GetMesh is the way in: it calls the virtual OnPopulateMesh, which
 * appends quads through AddQuad, then hands the whole stream to the enabled effects on the object.
 * Text takes its lines from ShownText and DisplayText, whose caches are filled inside const
 * methods, so a returned reference holds just until a later call refreshes the cache.
 */
#include "platform/UI/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/RectTransform.h"

static const RegisterComponent<Graphic> graphicRegistration("Graphic", 0, [](auto& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
});
static const RegisterComponent<Image, Graphic> imageRegistration("Image", 0, [](auto& t) {
    // "type" names the component in an entry (and a copy would write it over the name), so the
    // image type is "imageType" in data.
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
});
static const RegisterComponent<Text, Graphic> textRegistration("Text", 0, [](auto& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("upperCase", &Text::upperCase);
});
static const RegisterComponent<BaseMeshEffect> effectRegistration("BaseMeshEffect");
static const RegisterComponent<Shadow, BaseMeshEffect> shadowRegistration("Shadow", 0, [](auto& t) {
    t.Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
});

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

// The mesh builders below write the plain color, so group alpha is not in the vertices and has to
// be taken from here. Alpha 0.5 under groups of 0.5 and 0.8 gives 0.2.
Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

void Graphic::AddQuad(std::vector<UIVertex>& out, Vector2 lo, Vector2 hi, Color c, Vector2 uvLo,
                      Vector2 uvHi) {
    const UIVertex bl{Vector3(lo.x, lo.y, 0), c, {uvLo.x, uvLo.y}};
    const UIVertex tl{Vector3(lo.x, hi.y, 0), c, {uvLo.x, uvHi.y}};
    const UIVertex tr{Vector3(hi.x, hi.y, 0), c, {uvHi.x, uvHi.y}};
    const UIVertex br{Vector3(hi.x, lo.y, 0), c, {uvHi.x, uvLo.y}};
    // There is no index list: bl and tr are stored twice, so an effect that moves corners has to
    // move both copies alike or the quad tears along its diagonal.
    out.insert(out.end(), {bl, tl, tr, tr, br, bl});
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& out) const {
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        AddQuad(out, r.min(), r.max(), color);
    }
}

// An effect receives what the one before it produced. Two shadows on one quad therefore give 6,
// then 12, then 24 vertices, the second shading the first one's output as well.
std::vector<UIVertex> Graphic::GetMesh(bool applyEffects) const {
    std::vector<UIVertex> vertices;
    OnPopulateMesh(vertices);
    if (!applyEffects) return vertices;
    for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>())
        if (effect->isActiveAndEnabled()) effect->ModifyMesh(vertices);
    return vertices;
}

// Uses the same test as GetMesh, so false means GetMesh returns the same stream with or without
// effects.
bool Graphic::HasMeshEffect() const {
    for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>())
        if (effect->isActiveAndEnabled()) return true;
    return false;
}

void Shadow::ApplyShadow(std::vector<UIVertex>& vertices, Color c, size_t start, size_t end,
                         float x, float y) const {
    vertices.reserve(vertices.size() + (end - start));
    // end was fixed by the caller, so the loop does not reach the copies it appends.
    for (size_t i = start; i < end; ++i) {
        vertices.push_back(vertices[i]);
        // Taken after the push_back, which may move the storage and would leave an earlier
        // reference dangling.
        UIVertex& v = vertices[i];
        v.position.x += x;
        v.position.y += y;
        Color shade = c;
        // The vertex still has its own colour here, since it is overwritten on the line after. A
        // shadow alpha of 0.5 on a vertex of alpha 0.5 gives 0.25.
        if (useGraphicAlpha) shade.a = c.a * vertices[i].color.a;
        v.color = shade;
    }
}

void Shadow::ModifyMesh(std::vector<UIVertex>& vertices) {
    ApplyShadow(vertices, effectColor, 0, vertices.size(), effectDistance.x, effectDistance.y);
}

// Needs a sprite whose rect has a positive width and height, because uv edges are divided by them;
// OnPopulateMesh checks this before calling.
void Image::AddSliced(std::vector<UIVertex>& out, Vector2 lo, Vector2 hi) const {
    const Sprite& s = *sprite;
    // Canvas units per sprite pixel: at 200 pixels per unit a 20 pixel border becomes 10 units
    // wide.
    const float units = 100 / s.pixelsPerUnit;
    // Per axis: the three spans' edges in local space and in uv.
    float edge[2][4], uv[2][4];
    const float lowBorder[2] = {s.border.x, s.border.y}, highBorder[2] = {s.border.z, s.border.w};
    const float pixels[2] = {s.rect.width, s.rect.height};
    for (int axis = 0; axis < 2; ++axis) {
        float a = lowBorder[axis] * units, b = highBorder[axis] * units;
        const float size = hi[axis] - lo[axis];
        // Borders that do not fit shrink by one factor. With borders of 20 and 40 in a size of 30,
        // k is 0.5, giving 10 and 20 and leaving no middle. A negative size counts as 0.
        if (a + b > size && a + b > 0) {
            const float k = std::max(0.0f, size) / (a + b);
            a *= k;
            b *= k;
        }
        edge[axis][0] = lo[axis];
        edge[axis][1] = lo[axis] + a;
        edge[axis][2] = hi[axis] - b;
        edge[axis][3] = hi[axis];
        uv[axis][0] = 0;
        // The uv edges keep the full border even when the drawn border was shrunk, so the corner
        // art is squeezed rather than cropped.
        uv[axis][1] = lowBorder[axis] / pixels[axis];
        uv[axis][2] = 1 - highBorder[axis] / pixels[axis];
        uv[axis][3] = 1;
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Spans without extent, such as a side with no border or a middle squeezed away, add
            // no quad.
            if (edge[0][x + 1] <= edge[0][x] || edge[1][y + 1] <= edge[1][y]) continue;
            AddQuad(out, {edge[0][x], edge[1][y]}, {edge[0][x + 1], edge[1][y + 1]}, color,
                    {uv[0][x], uv[1][y]}, {uv[0][x + 1], uv[1][y + 1]});
        }
}

float Image::LayoutPreferred(int axis) const {
    // Sprite pixels at the canvas's 100 pixels per unit; without a sprite, nothing.
    if (!sprite || sprite->pixelsPerUnit <= 0) return 0;
    const float pixels = axis == 0 ? sprite->rect.width : sprite->rect.height;
    // 256 pixels at 200 pixels per unit give 128 canvas units.
    return pixels * 100 / sprite->pixelsPerUnit;
}

void Image::OnPopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    Vector2 lo = r.min(), hi = r.max();
    Vector2 uvLo{0, 0}, uvHi{1, 1};
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 &&
        r.width > 0 && r.height > 0) {
        const float aspect = sprite->rect.width / sprite->rect.height;
        Vector2 size = r.size();
        // A rect of 200 by 100 with a square sprite has ratio 2 against 1, so the width drops to
        // 100; a rect too tall for the sprite loses height instead.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        const Vector2 c = r.center();
        lo = c - size * 0.5f;
        hi = c + size * 0.5f;
    }
    // Tested after the aspect fit, so the nine quads fill the fitted box and not the whole rect.
    if (type == Type::Sliced && sprite && sprite->hasBorder() && sprite->rect.width > 0 &&
        sprite->rect.height > 0) {
        AddSliced(out, lo, hi);
        return;
    }
    if (type == Type::Filled &&
        (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
        const float fill = Mathf::Clamp01(fillAmount);
        if (fill <= 0) return;
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        const float extent = (hi[axis] - lo[axis]) * fill;
        // With a fill of 0.25 over 0..200, origin 0 keeps 0..50 and uv 0..0.25; another origin
        // keeps 150..200 and uv 0.75..1. Cutting both alike keeps the picture from being squashed.
        if (fillOrigin == 0) {
            hi[axis] = lo[axis] + extent;
            uvHi[axis] = fill;
        } else {
            lo[axis] = hi[axis] - extent;
            uvLo[axis] = 1 - fill;
        }
    }
    AddQuad(out, lo, hi, color, uvLo, uvHi);
}

namespace {
// Characters per line; a UTF-8 sequence counts once.
std::vector<std::string> Lines(const std::string& text) {
    // Starts with one empty line, so empty text counts as one line and "a\n" as two. This affects
    // the preferred height.
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(ch);
    }
    return lines;
}
bool StartsGlyph(char ch) {
    // UTF-8 continuation bytes have the top bits 10. A two-byte letter such as C3 A9 counts once,
    // for its first byte.
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
}
int GlyphCount(const std::string& line) {
    int n = 0;
    for (char ch : line) n += StartsGlyph(ch) ? 1 : 0;
    return n;
}
}  // namespace

// The cache is keyed by the source text. Just the bytes a-z change, so multi-byte sequences stay
// whole and the length stays the same.
const std::string& Text::ShownText() const {
    if (!upperCase) return text;
    if (upper_.text != text) {
        upper_.text = text;
        upper_.result = text;
        for (char& ch : upper_.result)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return upper_.result;
}

const std::string& Text::DisplayText() const {
    const RectTransform* rt = rectTransform();
    const std::string& shown = ShownText();
    if (horizontalOverflow == HorizontalWrapMode::Overflow || !rt) return shown;
    Canvas* c = canvas();
    const float scale = c ? c->effectiveScaleFactor() : 1.0f;
    // Wrapping is measured in screen pixels, so width and font size are both scaled. Size 14 at
    // scale 1.5 is measured at 21 pixels; at scale 0.2 it would round to 3 and is raised to 4.
    const float width = rt->rect().width * scale;
    const int pixelSize =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    const unsigned generation = TextLayout::measureGeneration();
    WrapCache& w = wrap_;
    // A new cache cannot match, because its pixelSize is 0 and the computed one is at least 4.
    // Anything else that comes to affect line breaks has to join this comparison.
    if (w.text != shown || w.width != width || w.pixelSize != pixelSize || w.bold != bold() ||
        w.generation != generation) {
        w.text = shown;
        w.width = width;
        w.pixelSize = pixelSize;
        w.bold = bold();
        w.generation = generation;
        w.result.clear();
        const auto lines =
            TextLayout::BreakLines(shown, width, pixelSize, w.bold, TextLayout::measure());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) w.result.push_back('\n');
            w.result += lines[i];
        }
    }
    return w.result;
}

// The width comes from the unwrapped text, so it does not depend on the rect's width, while the
// height counts lines wrapped at the current width. Three lines of size 14 with spacing 1.5 ask
// for 63.
float Text::LayoutPreferred(int axis) const {
    const float size = static_cast<float>(fontSize);
    if (axis == 1) return static_cast<float>(Lines(DisplayText()).size()) * size * lineSpacing;
    int widest = 0;
    for (const auto& l : Lines(ShownText())) widest = std::max(widest, GlyphCount(l));
    return static_cast<float>(widest) * size * kGlyphWidth;
}

void Text::OnPopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Rect r = rt->rect();
    const auto lines = Lines(DisplayText());
    const float size = static_cast<float>(fontSize);
    const float cell = size * kGlyphWidth;
    const float lineHeight = size * lineSpacing;
    const float block = static_cast<float>(lines.size()) * lineHeight;
    const float alignX = AlignmentOnAxis(alignment, 0);
    const float alignY = AlignmentOnAxis(alignment, 1);  // 0 upper, 1 lower
    // In a rect 100 high, a block of 40 with alignY 0.5 starts 30 below the top edge. A block
    // taller than the rect makes the difference negative and sticks out above and below.
    const float top = r.yMax() - (r.height - block) * alignY;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = static_cast<float>(GlyphCount(lines[i])) * cell;
        float x = r.xMin() + (r.width - width) * alignX;
        const float yTop = top - static_cast<float>(i) * lineHeight;
        for (char ch : lines[i]) {
            if (!StartsGlyph(ch)) continue;
            if (ch != ' ' && ch != '\t')
                AddQuad(out, {x, yTop - lineHeight}, {x + cell, yTop}, color);
            // Spaces and tabs advance one cell without a quad; continuation bytes were skipped
            // above and do not advance.
            x += cell;
        }
    }
}
