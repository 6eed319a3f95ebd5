// Rasterizer: fills triangles and rectangles straight into a 32-bit pixel buffer, blended source
// over destination. Pixel centres are sampled with exact integer edge tests and the top-left
// rule, so triangles that share an edge never paint a pixel twice and never leave a gap: the
// one-pixel alpha fringes around shapes blend once, without seams. Integer arithmetic only from
// the snapped vertices on, so a picture is the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Render/DamageGrid.h"
#include "platform/Render/DrawVertex.h"

class Rasterizer {
public:
    // Any 32-bit layout with 8-bit channels; the shifts say where each channel sits in a pixel.
    // alphaShift < 0 for layouts without alpha (the fourth byte is then left as blending makes
    // it).
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;  // pixels from one row to the next
        int redShift = 0, greenShift = 8, blueShift = 16, alphaShift = 24;
        DamageGrid* damage = nullptr;  // when set, marks every tile painted
    };

    explicit Rasterizer(const Target& target) : target_(target) {}

    // Opaque pixel value of a colour in the target's layout (its alpha ignored). Inline: the
    // solid layer's composite calls it for every pixel.
    uint32_t Pack(RgbaColor c) const {
        uint32_t p = (uint32_t{c.r} << target_.redShift) | (uint32_t{c.g} << target_.greenShift) |
                     (uint32_t{c.b} << target_.blueShift);
        if (target_.alphaShift >= 0) p |= 0xFFu << target_.alphaShift;
        return p;
    }
    // Every pixel, opaque.
    void Clear(RgbaColor color);
    // Every pixel, opaque: a vertical ramp from `top` on the first row to `bottom` on the last.
    void ClearGradient(RgbaColor top, RgbaColor bottom);
    // Pixels x0 <= x < x1, y0 <= y < y1, clipped to the target.
    void FillRect(int x0, int y0, int x1, int y1, RgbaColor color);
    // Triangles given by `count` indices (a multiple of 3) into `vertices`; colours are
    // interpolated across each triangle. Vertices outside +-32768 px are clamped.
    void FillTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t count);
    void FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // A disc, anti-aliased exactly: a pixel is covered by min(1, radius + 1/2 - distance).
    void FillCircle(float cx, float cy, float radius, RgbaColor color);

    // A picture to copy: rows of 4 bytes (red, green, blue, alpha; straight alpha), or of one
    // byte of coverage, a white picture (`coverage`).
    struct Image {
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        int stride = 0;  // bytes from one row to the next
        bool coverage = false;
        // Optional, for DrawImage: the picture already multiplied by the tint's colour (see
        // Tint), `width` values a row; DrawImage then applies only the tint's alpha.
        const uint32_t* colours = nullptr;
        const uint8_t* alphas = nullptr;
    };
    // The picture multiplied by `tint`, as opaque pixel values in the target's layout and their
    // weights, for drawing it often in the same tint.
    void Tint(const Image& image, RgbaColor tint, std::vector<uint32_t>& colours,
              std::vector<uint8_t>& alphas) const;
    // The same of the region (sx, sy, sw, sh) stretched to dw x dh and mirrored as asked, each
    // pixel picked as DrawImage picks it, for drawing a picture often at one smaller size: drawn
    // from (0, 0, dw, dh) over the same place, it paints what DrawImage paints of the region.
    void TintStretched(const Image& image, int sx, int sy, int sw, int sh, int dw, int dh,
                       bool flipX, bool flipY, RgbaColor tint, std::vector<uint32_t>& colours,
                       std::vector<uint8_t>& alphas);
    // Pixels x0 <= x < x1, y0 <= y < y1 of the picture's region (sx, sy, sw, sh) stretched over
    // [dx0, dx1) x [dy0, dy1), clipped to the target, mirrored as asked, multiplied by `tint`
    // and blended over the target. Each target pixel takes the source pixel under it the way a
    // fixed-point nearest stretch picks it (16.16 steps, starting half a step in), so edges of
    // pieces laid side by side keep their pixels. Runs of one colour are filled as rectangles.
    void DrawImage(const Image& image, int sx, int sy, int sw, int sh, int dx0, int dy0, int dx1,
                   int dy1, bool flipX, bool flipY, RgbaColor tint);

    // Pixels painted onto clear ones (layout: red, green, blue, alpha from the lowest byte), whose
    // colours therefore came out multiplied by their alpha, in the target's layout with that
    // alpha in its alpha byte (where it has one) and on its own.
    void Premultiplied(const std::vector<uint32_t>& rgba, std::vector<uint32_t>& colours,
                       std::vector<uint8_t>& alphas) const;
    // Such a picture, width x height, laid with its top left at (x, y): each pixel becomes the
    // picture's plus the target's times (1 - alpha).
    void DrawPremultiplied(const uint32_t* colours, const uint8_t* alphas, int width, int height,
                           int x, int y);

    // A triangle of the picture: corners at xy (x, y pairs in target pixels), texture
    // fractions at uv (origin top left), each pixel taking the texel under its centre, as the
    // triangles are filled (FillTriangle), multiplied by the corners' tints blended across it,
    // and blended over the target.
    void DrawImageTriangle(const Image& image, const float xy[6], const float uv[6],
                           const RgbaColor tint[3]);

    // Source over destination with weight `alpha` (0..255) on every byte, rounded exactly:
    // round((s * alpha + d * (255 - alpha)) / 255) per channel. The source's alpha byte should
    // be 255, which makes the destination's alpha byte the "over" of the two alphas.
    static uint32_t Blend(uint32_t destination, uint32_t source, uint32_t alpha) {
        const uint32_t inverse = 255 - alpha;
        uint32_t rb =
            (source & 0x00FF00FFu) * alpha + (destination & 0x00FF00FFu) * inverse + 0x00800080u;
        uint32_t ag = ((source >> 8) & 0x00FF00FFu) * alpha +
                      ((destination >> 8) & 0x00FF00FFu) * inverse + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return rb | ag;
    }

private:
    // One pixel of `image` multiplied by `tint`, as Tint makes it.
    void TintPixel(const Image& image, int x, int y, RgbaColor tint, uint32_t& colour,
                   uint8_t& alpha) const;
    uint32_t* Row(int y) const {
        return target_.pixels + static_cast<ptrdiff_t>(y) * target_.stride;
    }

    Target target_;
    // Scratch of DrawImage: the source column of each target column, and one prepared row.
    std::vector<int> columns_;
    std::vector<uint32_t> rowColour_;
    std::vector<uint8_t> rowAlpha_;
};
