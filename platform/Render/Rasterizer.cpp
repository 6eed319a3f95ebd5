#include "platform/Render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Vertices snap to 1/256 pixel; edge values stay exact in 64 bits for coordinates within
// +-32768 px (products below 2^50).
constexpr int kSubpixelBits = 8;
constexpr int64_t kOne = int64_t{1} << kSubpixelBits;
constexpr int64_t kHalf = kOne / 2;
constexpr float kCoordinateLimit = 32768.0f;

int64_t Snap(float v) {
    if (!(v > -kCoordinateLimit)) v = -kCoordinateLimit;  // NaN too
    if (v > kCoordinateLimit) v = kCoordinateLimit;
    return std::llround(v * static_cast<float>(kOne));
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    return -FloorDiv(-n, d);
}

void BlendSpan(uint32_t* p, int n, uint32_t source, uint32_t alpha) {
    const uint32_t inverse = 255 - alpha;
    const uint32_t rbSource = (source & 0x00FF00FFu) * alpha + 0x00800080u;
    const uint32_t agSource = ((source >> 8) & 0x00FF00FFu) * alpha + 0x00800080u;
    for (int i = 0; i < n; ++i) {
        const uint32_t d = p[i];
        uint32_t rb = (d & 0x00FF00FFu) * inverse + rbSource;
        uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inverse + agSource;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        p[i] = rb | ag;
    }
}

void PaintSpan(uint32_t* p, int n, uint32_t packed, uint32_t alpha) {
    if (alpha >= 255)
        std::fill(p, p + n, packed);
    else if (alpha > 0)
        BlendSpan(p, n, packed, alpha);
}

uint32_t ToAlpha(float v) {
    if (!(v > 0.5f)) return 0;  // NaN too
    return v >= 254.5f ? 255u : static_cast<uint32_t>(v + 0.5f);
}

// One edge of a triangle as a function of the pixel: inside where a*x + b*y + c >= threshold.
struct Edge {
    int64_t a = 0, b = 0, c = 0, threshold = 0;
    double inverseA = 0;
};

// A linear function of the pixel centre, for one colour channel.
struct Plane {
    float atOrigin = 0, dx = 0, dy = 0;
    float At(int x, int y) const {
        return atOrigin + dx * static_cast<float>(x) + dy * static_cast<float>(y);
    }
};

}  // namespace

uint32_t Rasterizer::Pack(RgbaColor c) const {
    uint32_t p = (uint32_t{c.r} << target_.redShift) | (uint32_t{c.g} << target_.greenShift) |
                 (uint32_t{c.b} << target_.blueShift);
    if (target_.alphaShift >= 0) p |= 0xFFu << target_.alphaShift;
    return p;
}

void Rasterizer::Clear(RgbaColor color) {
    FillRect(0, 0, target_.width, target_.height, color.WithAlpha(255));
}

void Rasterizer::FillRect(int x0, int y0, int x1, int y1, RgbaColor color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target_.width);
    y1 = std::min(y1, target_.height);
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const uint32_t packed = Pack(color);
    for (int y = y0; y < y1; ++y) PaintSpan(Row(y) + x0, x1 - x0, packed, color.a);
}

void Rasterizer::FillTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t count) {
    for (size_t i = 0; i + 2 < count; i += 3)
        FillTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
}

void Rasterizer::FillTriangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2) {
    const DrawVertex* v[3] = {&v0, &v1, &v2};
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = Snap(v[i]->x);
        y[i] = Snap(v[i]->y);
    }
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        area = -area;
    }
    const RgbaColor c0 = v[0]->color, c1 = v[1]->color, c2 = v[2]->color;
    const bool uniform = c0 == c1 && c1 == c2;
    if (uniform && c0.a == 0) return;

    // Pixel centres (X + 1/2, Y + 1/2) inside the bounding box, clipped to the target.
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int64_t left = std::max<int64_t>(CeilDiv(minX - kHalf, kOne), 0);
    const int64_t right = std::min<int64_t>(FloorDiv(maxX - kHalf, kOne), target_.width - 1);
    const int64_t top = std::max<int64_t>(CeilDiv(minY - kHalf, kOne), 0);
    const int64_t bottom = std::min<int64_t>(FloorDiv(maxY - kHalf, kOne), target_.height - 1);
    if (left > right || top > bottom) return;
    const int xs0 = static_cast<int>(left), xs1 = static_cast<int>(right);

    // The edge opposite vertex i runs from vertex i+1 to i+2; the inside is where it is >= 0,
    // with pixels exactly on an edge going to the triangle whose edge is a top or left one.
    Edge e[3];
    for (int i = 0; i < 3; ++i) {
        const int p = (i + 1) % 3, q = (i + 2) % 3;
        const int64_t dx = x[q] - x[p], dy = y[q] - y[p];
        e[i].a = -dy * kOne;
        e[i].b = dx * kOne;
        e[i].c = dx * (kHalf - y[p]) - dy * (kHalf - x[p]);
        const bool topLeft = e[i].a > 0 || (e[i].a == 0 && e[i].b > 0);
        e[i].threshold = topLeft ? 0 : 1;
        e[i].inverseA = e[i].a != 0 ? 1.0 / static_cast<double>(e[i].a) : 0.0;
    }

    // Colour channels as planes over pixel centres, for triangles that are not one colour.
    Plane planes[4];
    const bool sameRgb = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g &&
                         c0.b == c1.b && c0.b == c2.b;
    if (!uniform) {
        const float fx[3] = {static_cast<float>(x[0]) / kOne, static_cast<float>(x[1]) / kOne,
                             static_cast<float>(x[2]) / kOne};
        const float fy[3] = {static_cast<float>(y[0]) / kOne, static_cast<float>(y[1]) / kOne,
                             static_cast<float>(y[2]) / kOne};
        const float det = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
        auto plane = [&](float f0, float f1, float f2) {
            Plane pl;
            pl.dx = ((f1 - f0) * (fy[2] - fy[0]) - (f2 - f0) * (fy[1] - fy[0])) / det;
            pl.dy = ((f2 - f0) * (fx[1] - fx[0]) - (f1 - f0) * (fx[2] - fx[0])) / det;
            // Value at the centre of pixel (0, 0).
            pl.atOrigin = f0 + pl.dx * (0.5f - fx[0]) + pl.dy * (0.5f - fy[0]);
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

    for (int py = static_cast<int>(top); py <= static_cast<int>(bottom); ++py) {
        int64_t row[3];
        double lo = xs0, hi = xs1;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            row[i] = e[i].b * py + e[i].c;
            const double bound = static_cast<double>(e[i].threshold - row[i]) * e[i].inverseA;
            if (e[i].a > 0)
                lo = std::max(lo, std::ceil(bound));
            else if (e[i].a < 0)
                hi = std::min(hi, std::floor(bound));
            else if (row[i] < e[i].threshold)
                empty = true;
        }
        if (empty) continue;
        auto inside = [&](int px) {
            return e[0].a * px + row[0] >= e[0].threshold &&
                   e[1].a * px + row[1] >= e[1].threshold && e[2].a * px + row[2] >= e[2].threshold;
        };
        // The estimate is within a rounding step of the span; the exact test settles it.
        int xl =
            static_cast<int>(std::clamp(lo, static_cast<double>(xs0), static_cast<double>(xs1)));
        int xr =
            static_cast<int>(std::clamp(hi, static_cast<double>(xs0), static_cast<double>(xs1)));
        if (xr < xl) xr = xl;
        while (xl > xs0 && inside(xl - 1)) --xl;
        while (xl <= xr && !inside(xl)) ++xl;
        if (xl > xr) {
            if (xr + 1 > xs1 || !inside(xr + 1)) continue;
            xl = xr = xr + 1;
        }
        while (xr < xs1 && inside(xr + 1)) ++xr;
        while (xr > xl && !inside(xr)) --xr;

        uint32_t* out = Row(py);
        const int n = xr - xl + 1;
        if (uniform) {
            PaintSpan(out + xl, n, packed, c0.a);
        } else if (sameRgb) {
            float a = planes[3].At(xl, py);
            for (int px = xl; px <= xr; ++px, a += planes[3].dx) {
                const uint32_t alpha = ToAlpha(a);
                if (alpha >= 255)
                    out[px] = packed;
                else if (alpha > 0)
                    out[px] = Blend(out[px], packed, alpha);
            }
        } else {
            for (int px = xl; px <= xr; ++px) {
                const uint32_t alpha = ToAlpha(planes[3].At(px, py));
                if (alpha == 0) continue;
                const RgbaColor c{static_cast<uint8_t>(ToAlpha(planes[0].At(px, py))),
                                  static_cast<uint8_t>(ToAlpha(planes[1].At(px, py))),
                                  static_cast<uint8_t>(ToAlpha(planes[2].At(px, py))), 255};
                out[px] = alpha >= 255 ? Pack(c) : Blend(out[px], Pack(c), alpha);
            }
        }
    }
}
