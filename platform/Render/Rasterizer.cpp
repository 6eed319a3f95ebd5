#include "platform/Render/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

constexpr float kCoordinateLimit = 32768.0f;

// Smallest whole number >= v, for |v| well inside the int range.
int Ceil(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

// Written byte by byte so that the compiler blends many pixels at once; the bytes of a pixel in
// memory are the bytes of its value from the lowest.
static_assert(std::endian::native == std::endian::little);
void BlendSpan(uint32_t* pixels, int n, uint32_t source, uint32_t alpha) {
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    uint16_t add[4];
    for (int c = 0; c < 4; ++c)
        add[c] = static_cast<uint16_t>(((source >> (8 * c)) & 0xFFu) * alpha + 128);
    const auto inverse = static_cast<uint16_t>(255 - alpha);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            const auto t = static_cast<uint16_t>(bytes[4 * i + c] * inverse + add[c]);
            bytes[4 * i + c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

void PaintSpan(uint32_t* p, int n, uint32_t packed, uint32_t alpha) {
    if (alpha >= 255)
        std::fill(p, p + n, packed);
    else if (alpha > 0)
        BlendSpan(p, n, packed, alpha);
}

uint32_t ToByte(float v) {
    if (!(v > 0.5f)) return 0;  // NaN too
    return v >= 254.5f ? 255u : static_cast<uint32_t>(v + 0.5f);
}

struct Point {
    float x, y;
    const DrawVertex* vertex;
};

// An edge walked from its upper end; both triangles that share an edge walk it from the same end
// with the same numbers, so they agree on every row to the last bit.
struct Edge {
    float x0 = 0, y0 = 0, slope = 0;
    Edge(const Point& top, const Point& bottom)
        : x0(top.x), y0(top.y), slope((bottom.x - top.x) / (bottom.y - top.y)) {}
    float At(float y) const { return x0 + (y - y0) * slope; }
};

// A colour channel as a linear function of the pixel centre.
struct Plane {
    float atOrigin = 0, dx = 0, dy = 0;
    float At(int x, int y) const {
        return atOrigin + dx * static_cast<float>(x) + dy * static_cast<float>(y);
    }
};

}  // namespace

void Rasterizer::Clear(RgbaColor color) {
    FillRect(0, 0, target_.width, target_.height, color.WithAlpha(255));
}

void Rasterizer::ClearGradient(RgbaColor top, RgbaColor bottom) {
    if (top == bottom || target_.height < 2) return Clear(top);
    const int last = target_.height - 1;
    auto mix = [last](uint8_t a, uint8_t b, int y) {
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
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y) PaintSpan(Row(y) + x0, x1 - x0, packed, color.a);
    if (target_.damage) target_.damage->MarkRect(x0, y0, x1, y1);
}

void Rasterizer::FillTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t count) {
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
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    if (above(p[2], p[1])) std::swap(p[1], p[2]);
    if (above(p[1], p[0])) std::swap(p[0], p[1]);
    const Point &top = p[0], &middle = p[1], &bottom = p[2];
    const float cross =
        (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);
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
            pl.dx = ((f1 - f0) * (bottom.y - top.y) - (f2 - f0) * (middle.y - top.y)) / det;
            pl.dy = ((f2 - f0) * (middle.x - top.x) - (f1 - f0) * (bottom.x - top.x)) / det;
            pl.atOrigin = f0 + pl.dx * (0.5f - top.x) + pl.dy * (0.5f - top.y);
            return pl;
        };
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
        if (target_.damage) target_.damage->MarkSpan(x0, x1, y);
        uint32_t* out = Row(y);
        if (uniform) {
            PaintSpan(out + x0, x1 - x0, packed, c0.a);
        } else if (sameRgb) {
            float alpha = planes[3].At(x0, y);
            for (int x = x0; x < x1; ++x, alpha += planes[3].dx) {
                const uint32_t w = ToByte(alpha);
                if (w >= 255)
                    out[x] = packed;
                else if (w > 0)
                    out[x] = Blend(out[x], packed, w);
            }
        } else {
            for (int x = x0; x < x1; ++x) {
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
        if (!(outerSq > 0)) continue;
        const float halfOuter = std::sqrt(outerSq);
        const int x0 = std::max(Ceil(cx - halfOuter - 0.5f), 0);
        const int x1 = std::min(Ceil(cx + halfOuter - 0.5f), target_.width);
        if (x0 >= x1) continue;
        // The opaque middle of the row, where every pixel centre lies within `inner`.
        int i0 = x1, i1 = x1;
        if (inner > 0 && inner * inner > dy * dy) {
            const float halfInner = std::sqrt(inner * inner - dy * dy);
            i0 = std::clamp(Ceil(cx - halfInner - 0.5f), x0, x1);
            i1 = std::clamp(Ceil(cx + halfInner - 0.5f), i0, x1);
        }
        uint32_t* out = Row(y);
        auto edge = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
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
