/*
 * Paints rectangles, triangles, discs and pictures into a target of 32-bit pixels, clipping each
 * to the target and noting the touched area where the target carries a damage record. Colour
 * travels as a pixel packed in the target's channel order with its 0..255 alpha beside it, and
 * PaintSpan, Blend or a plain store joins the two to what is already there. Pictures can be tinted
 * ahead of time into colour and alpha arrays, which saves that work on each draw. The column and
 * row buffers are members reused from call to call, so calls on one Rasterizer must not overlap.
 */
#include "platform/Render/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Keeps the float to int conversions in range and leaves float enough precision for fractions of a
// pixel.
constexpr float kCoordinateLimit = 32768.0f;

// Smallest whole number >= v, for |v| well inside the int range.
int Ceil(float v) {
    // The cast cuts toward zero, which is already the ceiling for negative values: -2.3 gives -2,
    // while 2.3 gives 2 and needs the extra 1.
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// Written byte by byte so that the compiler blends many pixels at once; the bytes of a pixel in
// memory are the bytes of its value from the lowest.
static_assert(std::endian::native == std::endian::little);
// Each byte becomes (source * alpha + old * (255 - alpha)) / 255, rounded. The source half and the
// rounding 128 are the same for every pixel, so they are worked out once in `add`. With source
// 200, old 100 and alpha 128, t is 25728 + 12700 = 38428 and the result is 150.
void BlendSpan(uint32_t* pixels, int n, uint32_t source, uint32_t alpha) {
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    uint16_t add[4];
    for (int c = 0; c < 4; ++c)
        add[c] = static_cast<uint16_t>(((source >> (8 * c)) & 0xFFu) * alpha + 128);
    const auto inverse = static_cast<uint16_t>(255 - alpha);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            // The two weights sum to 255, so t is at most 255 * 255 + 128 = 65153 and fits 16
            // bits. Wider types would halve the number of pixels blended at once.
            const auto t = static_cast<uint16_t>(bytes[4 * i + c] * inverse + add[c]);
            // Divides by 255 with rounding, using shifts alone.
            bytes[4 * i + c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

void PaintSpan(uint32_t* p, int n, uint32_t packed, uint32_t alpha) {
    // An opaque span is a plain fill that never reads the target, and alpha 0 leaves it untouched.
    if (alpha >= 255)
        std::fill(p, p + n, packed);
    else if (alpha > 0)
        BlendSpan(p, n, packed, alpha);
}

uint32_t ToByte(float v) {
    // Negative values and NaN must stop here, because converting them to an unsigned integer is
    // undefined. Interpolated channels can fall slightly outside 0..255 through rounding.
    if (!(v > 0.5f)) return 0;  // NaN too
    return v >= 254.5f ? 255u : static_cast<uint32_t>(v + 0.5f);
}

// The pointer keeps a corner tied to its colour while the corners are sorted.
struct Point {
    float x, y;
    const DrawVertex* vertex;
};

// An edge walked from its upper end; both triangles that share an edge walk it from the same end
// with the same numbers, so they agree on every row to the last bit.
struct Edge {
    float x0 = 0, y0 = 0, slope = 0;
    // Divides by the height, so `bottom` must lie strictly below `top`; callers test that first.
    Edge(const Point& top, const Point& bottom)
        : x0(top.x), y0(top.y), slope((bottom.x - top.x) / (bottom.y - top.y)) {}
    float At(float y) const { return x0 + (y - y0) * slope; }
};

// A colour channel as a linear function of the pixel centre.
struct Plane {
    // atOrigin is the value at the centre of pixel (0, 0), so At takes whole pixel indices and
    // adds no half.
    float atOrigin = 0, dx = 0, dy = 0;
    float At(int x, int y) const {
        return atOrigin + dx * static_cast<float>(x) + dy * static_cast<float>(y);
    }
};

// Sorts the corners from the top (then the left); false for a triangle that paints nothing or
// lies beyond the coordinate limit.
bool Sorted(Point p[3]) {
    for (int i = 0; i < 3; ++i) {
        // Written as negated comparisons so that NaN is refused as well.
        if (!(std::abs(p[i].x) <= kCoordinateLimit) || !(std::abs(p[i].y) <= kCoordinateLimit))
            return false;
    }
    auto above = [](const Point& u, const Point& v) {
        return u.y < v.y || (u.y == v.y && u.x < v.x);
    };
    // Three compare-and-swap steps sort three corners. The order depends on position alone, so
    // either winding of a triangle ends up the same.
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    if (above(p[2], p[1])) std::swap(p[1], p[2]);
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    // Twice the signed area. Zero means the corners lie on one line, and PlaneThrough divides by
    // this same value.
    const float cross =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    return cross != 0 && p[2].y > p[0].y;
}

// Rows whose pixel centre y + 1/2 lies in [top, bottom) of the sorted triangle, and in each row
// the pixels whose centre lies in [left, right): a partition of the plane among triangles that
// share edges. Calls span(y, x0, x1) for each non-empty row inside width x height. The same walk
// as FillTriangle's, which keeps its own inline: it is the ropes' hot path.
template <class Span>
void Spans(const Point& top, const Point& middle, const Point& bottom, int width, int height,
           const Span& span) {
    const float cross =
        (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);
    // Row y belongs when y + 1/2 >= top, which is y >= top - 1/2, hence the ceiling. From top 1.5
    // to bottom 4.5 the rows are 1, 2 and 3; a neighbour starting at 4.5 takes row 4, so no row is
    // painted twice or missed.
    const int firstRow = std::max(Ceil(top.y - 0.5f), 0);
    const int endRow = std::min(Ceil(bottom.y - 0.5f), height);
    if (firstRow >= endRow) return;
    // First row whose centre is at or below the middle corner; from here on the short side follows
    // the lower edge.
    const int splitRow = Ceil(middle.y - 0.5f);
    // The middle vertex lies right of the long edge when cross > 0 (y down).
    const bool longOnLeft = cross > 0;
    const Edge longEdge(top, bottom);
    // With a flat top or bottom one short edge has no height and its slope would divide by zero.
    // The long edge stands in for it but is never read in that role: a flat top puts splitRow at
    // or before firstRow, a flat bottom at or past endRow.
    const bool hasUpper = middle.y > top.y, hasLower = bottom.y > middle.y;
    const Edge upper = hasUpper ? Edge(top, middle) : longEdge;
    const Edge lower = hasLower ? Edge(middle, bottom) : longEdge;
    for (int y = firstRow; y < endRow; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        // Each row is computed afresh from the edge's upper end. Adding the slope row by row would
        // build up error and could open gaps between neighbours.
        const float xLong = longEdge.At(centre);
        const float xShort = (y < splitRow ? upper : lower).At(centre);
        const float left = longOnLeft ? xLong : xShort, right = longOnLeft ? xShort : xLong;
        // The same half-open rule as for rows, then cut to the target; a pixel centre exactly on a
        // shared edge goes to the triangle on its right.
        const int x0 = std::max(Ceil(left - 0.5f), 0);
        const int x1 = std::min(Ceil(right - 0.5f), width);
        if (x0 < x1) span(y, x0, x1);
    }
}

// A value given at the three sorted corners as a linear function of the pixel centre.
Plane PlaneThrough(const Point& top, const Point& middle, const Point& bottom, float f0, float f1,
                   float f2) {
    const float det =
        (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);
    // Solves for the two slopes from the differences to the top corner. With corners (0,0), (4,0),
    // (0,4) and values 0, 100, 0, det is 16, dx is 400 / 16 = 25 and dy is 0.
    Plane pl;
    pl.dx = ((f1 - f0) * (bottom.y - top.y) - (f2 - f0) * (middle.y - top.y)) / det;
    pl.dy = ((f2 - f0) * (middle.x - top.x) - (f1 - f0) * (bottom.x - top.x)) / det;
    // Moves the value from the top corner to the centre of pixel (0, 0): 12.5 in that example, so
    // pixel x = 1 reads 37.5.
    pl.atOrigin = f0 + pl.dx * (0.5f - top.x) + pl.dy * (0.5f - top.y);
    return pl;
}

}  // namespace

void Rasterizer::Clear(RgbaColor color) {
    // Alpha is forced to 255 so that old pixels are replaced, not blended with.
    FillRect(0, 0, target_.width, target_.height, color.WithAlpha(255));
}

void Rasterizer::ClearGradient(RgbaColor top, RgbaColor bottom) {
    // A single row would make `last` zero, and `mix` divides by it.
    if (top == bottom || target_.height < 2) return Clear(top);
    const int last = target_.height - 1;
    auto mix = [last](uint8_t a, uint8_t b, int y) {
        // Rounded weighted mean in whole numbers that hits both ends exactly. With last = 4, going
        // from 0 to 10, row 1 gives (0 + 10 + 2) / 4 = 3.
        return static_cast<uint8_t>((a * (last - y) + b * y + last / 2) / last);
    };
    for (int y = 0; y <= last; ++y)
        FillRect(0, y, target_.width, y + 1,
                 {mix(top.r, bottom.r, y), mix(top.g, bottom.g, y), mix(top.b, bottom.b, y), 255});
}

void Rasterizer::FillRect(int x0, int y0, int x1, int y1, RgbaColor color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target_.width);
    y1 = std::min(y1, target_.height);
    // Tested after clipping, so a rectangle wholly outside the target or turned inside out paints
    // and marks nothing.
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y) PaintSpan(Row(y) + x0, x1 - x0, packed, color.a);
    // The damage record is optional and gets the clipped rectangle, so it never sees coordinates
    // outside the target.
    if (target_.damage) target_.damage->MarkRect(x0, y0, x1, y1);
}

void Rasterizer::FillTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t count) {
    // Indices left over after the last full group of three are ignored.
    for (size_t i = 0; i + 2 < count; i += 3)
        FillTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
}

// Rows whose pixel centre y + 1/2 lies in [top, bottom) of the triangle, and in each row the
// pixels whose centre lies in [left, right): a partition of the plane among triangles that share
// edges.
void Rasterizer::FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    Point p[3] = {{a.x, a.y, &a}, {b.x, b.y, &b}, {c.x, c.y, &c}};
    for (Point& q : p) {
        if (!(std::abs(q.x) <= kCoordinateLimit) || !(std::abs(q.y) <= kCoordinateLimit)) return;
    }
    auto above = [](const Point& u, const Point& v) {
        return u.y < v.y || (u.y == v.y && u.x < v.x);
    };
    // Sorting gives a shared edge the same upper end in both triangles, whatever order their
    // corners came in, and that is what makes their rows meet without a gap.
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    if (above(p[2], p[1])) std::swap(p[1], p[2]);
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    const Point &top = p[0], &middle = p[1], &bottom = p[2];
    const float cross =
        (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);
    // Beyond painting nothing, a triangle without area would divide by zero in the edges and
    // planes below.
    if (cross == 0 || !(bottom.y > top.y)) return;

    const int firstRow = std::max(Ceil(top.y - 0.5f), 0);
    const int endRow = std::min(Ceil(bottom.y - 0.5f), target_.height);
    if (firstRow >= endRow) return;
    const int splitRow = Ceil(middle.y - 0.5f);
    // The middle vertex lies right of the long edge when cross > 0 (y down).
    const bool longOnLeft = cross > 0;
    const Edge longEdge(top, bottom);
    const bool hasUpper = middle.y > top.y, hasLower = bottom.y > middle.y;
    const Edge upper = hasUpper ? Edge(top, middle) : longEdge;
    const Edge lower = hasLower ? Edge(middle, bottom) : longEdge;

    const RgbaColor c0 = top.vertex->color, c1 = middle.vertex->color, c2 = bottom.vertex->color;
    // Chooses one of three loops: a flat colour paints whole spans, one rgb with varying alpha
    // (the anti-aliasing fringes) interpolates alpha alone, and anything else interpolates four
    // channels per pixel.
    const bool uniform = c0 == c1 && c1 == c2;
    if (uniform && c0.a == 0) return;
    const bool sameRgb = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g &&
                         c0.b == c1.b && c0.b == c2.b;
    Plane planes[4];
    if (!uniform) {
        const float det =
            (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);
        auto plane = [&](float f0, float f1, float f2) {
            Plane pl;
            // Same solution as PlaneThrough; det is the non-zero cross product tested above.
            pl.dx = ((f1 - f0) * (bottom.y - top.y) - (f2 - f0) * (middle.y - top.y)) / det;
            pl.dy = ((f2 - f0) * (middle.x - top.x) - (f1 - f0) * (bottom.x - top.x)) / det;
            pl.atOrigin = f0 + pl.dx * (0.5f - top.x) + pl.dy * (0.5f - top.y);
            return pl;
        };
        // Alpha is needed whenever the corners differ; the rgb planes stay unset when the corners
        // share their rgb, and the loop for that case does not read them.
        planes[3] = plane(c0.a, c1.a, c2.a);
        if (!sameRgb) {
            planes[0] = plane(c0.r, c1.r, c2.r);
            planes[1] = plane(c0.g, c1.g, c2.g);
            planes[2] = plane(c0.b, c1.b, c2.b);
        }
    }
    const uint32_t packed = Pack(c0);

    for (int y = firstRow; y < endRow; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        const float xLong = longEdge.At(centre);
        const float xShort = (y < splitRow ? upper : lower).At(centre);
        const float left = longOnLeft ? xLong : xShort, right = longOnLeft ? xShort : xLong;
        const int x0 = std::max(Ceil(left - 0.5f), 0);
        const int x1 = std::min(Ceil(right - 0.5f), target_.width);
        if (x0 >= x1) continue;
        // Marks the full span, including pixels whose alpha rounds to zero.
        if (target_.damage) target_.damage->MarkSpan(x0, x1, y);
        uint32_t* out = Row(y);
        if (uniform) {
            PaintSpan(out + x0, x1 - x0, packed, c0.a);
        } else if (sameRgb) {
            // Evaluated at the start of each row and then stepped, so rounding error from the
            // additions cannot carry into the next row.
            float alpha = planes[3].At(x0, y);
            for (int x = x0; x < x1; ++x, alpha += planes[3].dx) {
                // Rounding may bring the alpha to 255 or to 0; these pixels are copied or skipped
                // without a blend.
                const uint32_t w = ToByte(alpha);
                if (w >= 255)
                    out[x] = packed;
                else if (w > 0)
                    out[x] = Blend(out[x], packed, w);
            }
        } else {
            for (int x = x0; x < x1; ++x) {
                // Alpha comes first, so that a clear pixel costs no colour work.
                const uint32_t w = ToByte(planes[3].At(x, y));
                if (w == 0) continue;
                const RgbaColor colour{static_cast<uint8_t>(ToByte(planes[0].At(x, y))),
                                       static_cast<uint8_t>(ToByte(planes[1].At(x, y))),
                                       static_cast<uint8_t>(ToByte(planes[2].At(x, y))), 255};
                out[x] = w >= 255 ? Pack(colour) : Blend(out[x], Pack(colour), w);
            }
        }
    }
}

void Rasterizer::FillCircle(float cx, float cy, float radius, RgbaColor color) {
    // The negated comparisons also turn away NaN, and the limits keep the conversions to int below
    // defined.
    if (color.a == 0 || !(radius > 0) || !(std::abs(cx) <= kCoordinateLimit) ||
        !(std::abs(cy) <= kCoordinateLimit) || !(radius <= kCoordinateLimit))
        return;
    // Full inside radius - 1/2, ramping to clear at radius + 1/2.
    const float outer = radius + 0.5f, inner = radius - 0.5f;
    const int firstRow = std::max(Ceil(cy - outer - 0.5f), 0);
    const int endRow = std::min(Ceil(cy + outer - 0.5f), target_.height);
    const uint32_t packed = Pack(color);
    const auto alpha = static_cast<float>(color.a);
    for (int y = firstRow; y < endRow; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float outerSq = outer * outer - dy * dy;
        // Such a row only touches the rim or misses it, and the square root needs a positive
        // value.
        if (!(outerSq > 0)) continue;
        const float halfOuter = std::sqrt(outerSq);
        // For centre (5, 5), radius 2 and row 4, dy is -0.5 and halfOuter about 2.45, so the row
        // covers pixels 3 to 6. The inner half width of about 1.41 makes 4 and 5 the solid middle,
        // and pixels 3 and 6 get partial cover.
        const int x0 = std::max(Ceil(cx - halfOuter - 0.5f), 0);
        const int x1 = std::min(Ceil(cx + halfOuter - 0.5f), target_.width);
        if (x0 >= x1) continue;
        // The opaque middle of the row, where every pixel centre lies within `inner`.
        int i0 = x1, i1 = x1;
        // The sign test matters for radii under half a pixel: radius 0.3 has inner -0.2, whose
        // square is positive and would pass for a solid middle. Without a middle both bounds stay
        // at x1, and the first edge call handles the whole row.
        if (inner > 0 && inner * inner > dy * dy) {
            const float halfInner = std::sqrt(inner * inner - dy * dy);
            // Clamping keeps x0 <= i0 <= i1 <= x1, so the three parts never overlap; a pixel
            // painted twice would come out too strong in a translucent disc.
            i0 = std::clamp(Ceil(cx - halfInner - 0.5f), x0, x1);
            i1 = std::clamp(Ceil(cx + halfInner - 0.5f), i0, x1);
        }
        uint32_t* out = Row(y);
        auto edge = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                // Cover falls by one over one pixel of distance. At radius 10 it is 1 up to
                // distance 9.5, 0.5 at 10 and 0 at 10.5. A tiny disc never reaches 1: radius 0.25
                // gives at most 0.75.
                const float cover = std::min(outer - std::sqrt(dx * dx + dy * dy), 1.0f);
                const uint32_t w = ToByte(cover * alpha);
                if (w >= 255)
                    out[x] = packed;
                else if (w > 0)
                    out[x] = Blend(out[x], packed, w);
            }
        };
        edge(x0, i0);
        if (i1 > i0) PaintSpan(out + i0, i1 - i0, packed, color.a);
        edge(i1, x1);
        if (target_.damage) target_.damage->MarkSpan(x0, x1, y);
    }
}

namespace {

// round(a * b / 255) for bytes.
uint32_t Times(uint32_t a, uint32_t b) {
    // The rounding is the same as in BlendSpan, and 255 is neutral: Times(255, b) is b. Times(128,
    // 128) is 64.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The source index of each of `n` target pixels stretched from `count` source pixels.
void StretchIndices(int count, int n, bool flip, std::vector<int>& out) {
    out.resize(static_cast<size_t>(n));
    // Steps in 16.16 fixed point; the 64-bit dividend keeps the shift from overflowing.
    const auto step =
        static_cast<uint32_t>((static_cast<uint64_t>(count) << 16) / static_cast<uint64_t>(n));
    // Starting half a step in samples at the centre of each target pixel. Stretching 2 to 4 gives
    // step 32768 and indices 0, 0, 1, 1; shrinking 4 to 2 gives 1, 3.
    uint32_t at = step / 2;
    for (int i = 0; i < n; ++i, at += step) {
        const int index = std::min(static_cast<int>(at >> 16), count - 1);
        // A flip writes the same indices from the far end, so a mirrored picture shows exactly the
        // same source pixels.
        out[static_cast<size_t>(flip ? n - 1 - i : i)] = index;
    }
}

}  // namespace

void Rasterizer::Tint(const Image& image, RgbaColor tint, std::vector<uint32_t>& colours,
                      std::vector<uint8_t>& alphas) const {
    // Negative sizes count as zero before the conversion to size_t, which would turn them into
    // huge ones. The result is packed row after row without the picture's stride, the layout
    // DrawImage expects when it multiplies a row by the width.
    const size_t n = static_cast<size_t>(std::max(image.width, 0)) *
                     static_cast<size_t>(std::max(image.height, 0));
    colours.resize(n);
    alphas.resize(n);
    size_t i = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, ++i)
            TintPixel(image, x, y, tint, colours[i], alphas[i]);
}

void Rasterizer::TintStretched(const Image& image, int sx, int sy, int sw, int sh, int dw, int dh,
                               bool flipX, bool flipY, RgbaColor tint,
                               std::vector<uint32_t>& colours, std::vector<uint8_t>& alphas) {
    // Cleared before the checks, so refused input leaves both arrays empty.
    colours.clear();
    alphas.clear();
    // A source rectangle reaching outside the picture is refused here, whereas DrawImage cuts it.
    if (!image.pixels || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || sx < 0 || sy < 0 ||
        sx + sw > image.width || sy + sh > image.height)
        return;
    // Columns go to the shared scratch, which DrawImage overwrites too; rows need a list of their
    // own because both are read together below.
    StretchIndices(sw, dw, flipX, columns_);
    std::vector<int> rows;
    StretchIndices(sh, dh, flipY, rows);
    const size_t n = static_cast<size_t>(dw) * static_cast<size_t>(dh);
    colours.resize(n);
    alphas.resize(n);
    size_t i = 0;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x, ++i)
            TintPixel(image, sx + columns_[static_cast<size_t>(x)],
                      sy + rows[static_cast<size_t>(y)], tint, colours[i], alphas[i]);
}

void Rasterizer::TintPixel(const Image& image, int x, int y, RgbaColor tint, uint32_t& colour,
                           uint8_t& alpha) const {
    // The stride counts bytes, not pixels.
    const uint8_t* row = image.pixels + static_cast<ptrdiff_t>(y) * image.stride;
    uint32_t r = 255, g = 255, b = 255, a = 0;
    // A coverage picture has one byte per pixel, used as alpha over white; the tint then supplies
    // the colour.
    if (image.coverage) {
        a = row[x];
    } else {
        r = row[4 * x];
        g = row[4 * x + 1];
        b = row[4 * x + 2];
        a = row[4 * x + 3];
    }
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) {
        r = Times(r, tint.r);
        g = Times(g, tint.g);
        b = Times(b, tint.b);
    }
    alpha = static_cast<uint8_t>(tint.a == 255 ? a : Times(a, tint.a));
    // Packed as opaque, since the alpha is returned apart. A pixel with alpha 255 can then be
    // stored as it is.
    colour = Pack({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
}

// The screens' pictures spend most of a frame in this function's loops: it starts on a cache
// line of its own, so unrelated changes elsewhere in the program no longer move its speed by
// a tenth (measured: the shop at 720x1600 between 1.43 and 1.56 ms from where it fell).
__attribute__((aligned(64))) void Rasterizer::DrawImage(const Image& image, int sx, int sy, int sw,
                                                        int sh, int dx0, int dy0, int dx1, int dy1,
                                                        bool flipX, bool flipY, RgbaColor tint) {
    if (!image.pixels || tint.a == 0 || sw <= 0 || sh <= 0 || dx1 <= dx0 || dy1 <= dy0) return;
    // The region inside the picture (a source rectangle past its edge is cut, as SDL cuts it).
    if (sx < 0 || sy < 0 || sx + sw > image.width || sy + sh > image.height) {
        // Only the source shrinks; the target rectangle stays, so what remains is stretched over
        // all of it. With sx = -2 and sw = 10 on 10 target pixels, 8 source pixels fill the 10.
        const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
        const int x1 = std::min(sx + sw, image.width), y1 = std::min(sy + sh, image.height);
        if (x0 >= x1 || y0 >= y1) return;
        sx = x0;
        sy = y0;
        sw = x1 - x0;
        sh = y1 - y0;
    }
    const int cx0 = std::max(dx0, 0), cy0 = std::max(dy0, 0);
    const int cx1 = std::min(dx1, target_.width), cy1 = std::min(dy1, target_.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // The scale comes from the rectangle before clipping, and `first` skips the hidden columns, so
    // a picture partly off the target is sampled just as if it were fully visible.
    const int dw = dx1 - dx0, dh = dy1 - dy0;
    const auto span = static_cast<size_t>(cx1 - cx0);
    const auto first = static_cast<size_t>(cx0 - dx0);
    // One source pixel per target pixel, left to right: rows are read in place.
    const bool inPlace = !flipX && sw == dw;
    // Built for the full target width, not only the visible span, because the indices depend on
    // the whole stretch.
    if (!inPlace) StretchIndices(sw, dw, flipX, columns_);
    rowColour_.resize(span);
    rowAlpha_.resize(span);

    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // A coverage picture not tinted in advance has one colour.
    const uint32_t ink = Pack(tint);
    const bool oneColour = image.coverage && !image.colours;
    // The fixed-point step of StretchIndices, used row by row without a list.
    const auto rowStep =
        static_cast<uint32_t>((static_cast<uint64_t>(sh) << 16) / static_cast<uint64_t>(dh));
    // No row has index -1, so the first pass always prepares one. An enlarged picture repeats
    // source rows, and these reuse the prepared data.
    int prepared = -1;  // the source row that colours / alphas show
    const uint32_t* colours = nullptr;
    const uint8_t* alphas = nullptr;
    bool uniform = false;
    uint32_t uniformColour = 0, uniformAlpha = 0;
    // Scratch as locals: stores through them cannot alias the members.
    uint32_t* const rowColour = rowColour_.data();
    uint8_t* const rowAlpha = rowAlpha_.data();
    const int* const columns = inPlace ? nullptr : columns_.data() + first;
    // The source columns the span reads (a stretch reads each many times): [c0, c1].
    const int c0 = inPlace ? static_cast<int>(first) : std::min(columns[0], columns[span - 1]);
    // Indices only rise along the span, or fall when flipped, so its two ends are the extremes.
    const int c1 =
        inPlace ? static_cast<int>(first + span - 1) : std::max(columns[0], columns[span - 1]);
    auto column = [&](size_t k) {
        return sx + (inPlace ? static_cast<int>(first + k) : columns[k]);
    };
    for (int y = cy0; y < cy1; ++y) {
        // Counted from the top of the unclipped rectangle, or from its bottom when flipped. With
        // sh = 2 and dh = 4, i = 1 gives 49152 >> 16 = 0 and i = 2 gives 81920 >> 16 = 1.
        const int i = flipY ? dy1 - 1 - y : y - dy0;
        const int row =
            sy +
            std::min(static_cast<int>((rowStep / 2 + static_cast<uint32_t>(i) * rowStep) >> 16),
                     sh - 1);
        if (row != prepared) {
            prepared = row;
            // The arrays tinted in advance have no padding, so they are indexed by width, while
            // the raw pixels go by stride.
            const size_t base = static_cast<size_t>(row) * static_cast<size_t>(image.width);
            if (image.colours || oneColour) {
                // One colour over the source columns read makes a row of one colour: checked
                // on the source, before anything is gathered.
                const uint8_t* a =
                    image.colours ? image.alphas + base + sx
                                  : image.pixels + static_cast<ptrdiff_t>(row) * image.stride + sx;
                const uint32_t* c = image.colours ? image.colours + base + sx : nullptr;
                uniform = true;
                // Where alpha is 0 the colours may differ, since nothing of them is seen.
                for (int k = c0 + 1; k <= c1 && uniform; ++k)
                    uniform = a[k] == a[c0] && (!c || a[c0] == 0 || c[k] == c[c0]);
                if (uniform) {
                    // With colours prepared in advance the tint's rgb is already in them and is
                    // not applied again; only its alpha still counts.
                    uniformColour = c ? c[c0] : ink;
                    uniformAlpha = tint.a == 255 ? a[c0] : Times(a[c0], tint.a);
                } else if (inPlace && tint.a == 255) {
                    // Nothing to scale or reorder, so the loops below read the source directly
                    // instead of a copy.
                    colours = c ? c + first : nullptr;
                    alphas = a + first;
                } else {
                    for (size_t k = 0; k < span; ++k) {
                        // column() includes sx, but `a` and `c` already start there, so it is
                        // taken off again.
                        const int at = column(k) - sx;
                        if (c) rowColour[k] = c[at];
                        rowAlpha[k] =
                            static_cast<uint8_t>(tint.a == 255 ? a[at] : Times(a[at], tint.a));
                    }
                    colours = c ? rowColour : nullptr;
                    alphas = rowAlpha;
                }
            } else {
                // Full-colour pictures without prepared arrays: the row is gathered and tinted
                // pixel by pixel.
                const uint8_t* source = image.pixels + static_cast<ptrdiff_t>(row) * image.stride;
                for (size_t k = 0; k < span; ++k) {
                    const int at = column(k);
                    uint32_t r = 255, g = 255, b = 255, a = 0;
                    if (image.coverage) {
                        a = source[at];
                    } else {
                        const uint8_t* p = source + 4 * at;
                        r = p[0];
                        g = p[1];
                        b = p[2];
                        a = p[3];
                    }
                    if (!white) {
                        r = Times(r, tint.r);
                        g = Times(g, tint.g);
                        b = Times(b, tint.b);
                    }
                    rowAlpha[k] = static_cast<uint8_t>(tint.a == 255 ? a : Times(a, tint.a));
                    rowColour[k] = Pack({static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                         static_cast<uint8_t>(b), 255});
                }
                colours = rowColour;
                alphas = rowAlpha;
                // Checked on the tinted result, so it also finds rows that only became equal
                // through the tint or its rounding.
                uniform = true;
                for (size_t k = 1; k < span && uniform; ++k)
                    uniform =
                        alphas[k] == alphas[0] && (alphas[0] == 0 || colours[k] == colours[0]);
                uniformColour = colours[0];
                uniformAlpha = alphas[0];
            }
        }
        uint32_t* out = Row(y) + cx0;
        // One PaintSpan call does a fast fill or blend for the entire row, and for alpha 0 does
        // nothing.
        if (uniform) {
            PaintSpan(out, static_cast<int>(span), uniformColour, uniformAlpha);
            continue;
        }
        // Must come before the general loop: `colours` is null for such a picture, and the ink
        // takes its place.
        if (oneColour) {
            for (size_t k = 0; k < span; ++k) {
                const uint32_t a = alphas[k];
                if (a >= 255)
                    out[k] = ink;
                else if (a > 0)
                    out[k] = Blend(out[k], ink, a);
            }
            continue;
        }
        for (size_t k = 0; k < span; ++k) {
            const uint32_t a = alphas[k];
            if (a >= 255)
                out[k] = colours[k];
            else if (a > 0)
                out[k] = Blend(out[k], colours[k], a);
        }
    }
    // Marks the whole clipped rectangle, transparent pixels included.
    if (target_.damage) target_.damage->MarkRect(cx0, cy0, cx1, cy1);
}

void Rasterizer::DrawImageTriangle(const Image& image, const float xy[6], const float uv[6],
                                   const RgbaColor tint[3]) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    // Only when all three corners are clear is there surely nothing to paint; a single visible
    // corner still shows through interpolation.
    if (tint[0].a == 0 && tint[1].a == 0 && tint[2].a == 0) return;
    const DrawVertex corners[3] = {
        {xy[0], xy[1], tint[0]}, {xy[2], xy[3], tint[1]}, {xy[4], xy[5], tint[2]}};
    Point p[3] = {
        {xy[0], xy[1], &corners[0]}, {xy[2], xy[3], &corners[1]}, {xy[4], xy[5], &corners[2]}};
    if (!Sorted(p)) return;
    const auto w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    float u[3], v[3];
    for (int i = 0; i < 3; ++i) {
        // The pointer into `corners` recovers a sorted point's original position, which finds its
        // uv pair.
        const auto k = static_cast<size_t>(p[i].vertex - corners);
        // Turns fractions into source pixels: 0.5 across a width of 64 is 32.
        u[i] = uv[2 * k] * w;
        v[i] = uv[2 * k + 1] * h;
    }
    auto plane = [&](float f0, float f1, float f2) {
        return PlaneThrough(p[0], p[1], p[2], f0, f1, f2);
    };
    // Both are linear over the target, which gives an affine map without perspective.
    const Plane pu = plane(u[0], u[1], u[2]), pv = plane(v[0], v[1], v[2]);
    const RgbaColor c0 = p[0].vertex->color, c1 = p[1].vertex->color, c2 = p[2].vertex->color;
    const bool uniform = c0 == c1 && c1 == c2;
    // Lets the pixel loop skip the rgb products; the tint's alpha is still applied there.
    const bool white = uniform && c0.r == 255 && c0.g == 255 && c0.b == 255;
    Plane colour[4];
    if (!uniform) {
        colour[0] = plane(c0.r, c1.r, c2.r);
        colour[1] = plane(c0.g, c1.g, c2.g);
        colour[2] = plane(c0.b, c1.b, c2.b);
        colour[3] = plane(c0.a, c1.a, c2.a);
    }
    auto texel = [](float t, int size) {
        // A fraction of exactly 1 lands one past the last pixel and is pulled back, so edges
        // repeat instead of reading outside the picture.
        if (!(t > 0)) return 0;  // NaN too
        return std::min(static_cast<int>(t), size - 1);
    };
    Spans(p[0], p[1], p[2], target_.width, target_.height, [&](int y, int x0, int x1) {
        if (target_.damage) target_.damage->MarkSpan(x0, x1, y);
        uint32_t* out = Row(y);
        for (int x = x0; x < x1; ++x) {
            // Takes the single source pixel under the centre, without smoothing between
            // neighbours.
            const int tx = texel(pu.At(x, y), image.width), ty = texel(pv.At(x, y), image.height);
            const uint8_t* s = image.pixels + static_cast<ptrdiff_t>(ty) * image.stride +
                               (image.coverage ? tx : 4 * tx);
            uint32_t r = 255, g = 255, b = 255, a = image.coverage ? s[0] : s[3];
            if (!image.coverage) {
                r = s[0];
                g = s[1];
                b = s[2];
            }
            // Leaves before the tint is interpolated, which saves work on the clear parts of a
            // picture.
            if (a == 0) continue;
            RgbaColor c = c0;
            if (!uniform)
                c = {static_cast<uint8_t>(ToByte(colour[0].At(x, y))),
                     static_cast<uint8_t>(ToByte(colour[1].At(x, y))),
                     static_cast<uint8_t>(ToByte(colour[2].At(x, y))),
                     static_cast<uint8_t>(ToByte(colour[3].At(x, y)))};
            if (!white) {
                r = Times(r, c.r);
                g = Times(g, c.g);
                b = Times(b, c.b);
            }
            if (c.a != 255) a = Times(a, c.a);
            // A second test, because the tint can bring a faint pixel down to zero.
            if (a == 0) continue;
            const uint32_t packed = Pack(
                {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
            out[x] = a >= 255 ? packed : Blend(out[x], packed, a);
        }
    });
}

void Rasterizer::Premultiplied(const std::vector<uint32_t>& rgba, std::vector<uint32_t>& colours,
                               std::vector<uint8_t>& alphas) const {
    colours.resize(rgba.size());
    alphas.resize(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint32_t p = rgba[i];
        const uint32_t a = p >> 24;
        // The input holds red in its lowest byte and alpha in its highest; the channels move to
        // the target's order with their values unchanged.
        uint32_t c = (p & 0xFFu) << target_.redShift | ((p >> 8) & 0xFFu) << target_.greenShift |
                     ((p >> 16) & 0xFFu) << target_.blueShift;
        // A negative shift means the target stores no alpha, one reason the alphas are also kept
        // in their own array.
        if (target_.alphaShift >= 0) c |= a << target_.alphaShift;
        colours[i] = c;
        alphas[i] = static_cast<uint8_t>(a);
    }
}

void Rasterizer::DrawPremultiplied(const uint32_t* colours, const uint8_t* alphas, int width,
                                   int height, int x, int y) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, target_.width), y1 = std::min(y + height, target_.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // Skips the rows and columns cut off above and to the left; colours and alphas share this
        // offset.
        const size_t from =
            static_cast<size_t>(row - y) * static_cast<size_t>(width) + static_cast<size_t>(x0 - x);
        const uint32_t* c = colours + from;
        const uint8_t* a = alphas + from;
        uint32_t* out = Row(row) + x0;
        for (int k = 0; k < x1 - x0; ++k) {
            const uint32_t alpha = a[k];
            if (alpha == 0) continue;
            if (alpha == 255) {
                out[k] = c[k];
                continue;
            }
            const uint32_t inverse = 255 - alpha, d = out[k], s = c[k];
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // The source already carries its alpha, so it is added whole and only the target
                // is scaled. With source 60, alpha 128 and target 100 the sum is 60 + 50 = 110.
                const uint32_t v = ((s >> shift) & 0xFFu) + Times((d >> shift) & 0xFFu, inverse);
                // A source channel larger than its alpha could push the sum past 255 and spill
                // into the next channel, so it is capped.
                result |= std::min(v, 255u) << shift;
            }
            out[k] = result;
        }
    }
    if (target_.damage) target_.damage->MarkRect(x0, y0, x1, y1);
}
