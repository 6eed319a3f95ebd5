// DrawList: one frame's drawing in painting order, in target pixels (origin top left, y down):
// batched triangles, discs, rectangle fills, pictures and text lines. The shape builders
// anti-alias with a one-pixel fringe that ramps from the shape's colour to transparent across its
// outline, so the same geometry is smooth on every backend; a disc also keeps its centre and
// radius, for a rasterizer that paints it exactly. Painters fill a list; the renderer plays it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math/Vector2.h"
#include "platform/Render/DrawVertex.h"

struct RgbaImage;

class DrawList {
public:
    enum class Kind : uint8_t { Triangles, Circle, Rect, Picture, Text };
    // Triangles: `count` indices from `first`. The others: entry `first` of their own table.
    struct Command {
        Kind kind = Kind::Triangles;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    // A disc, kept both as itself (for a rasterizer that paints it exactly) and as its fringed
    // polygon: `indexCount` triangle indices from `firstIndex`.
    struct CircleFill {
        Vector2 centre;
        float radius = 0;
        RgbaColor color;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    // Pixels x0 <= x < x1, y0 <= y < y1.
    struct RectFill {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        RgbaColor color;
    };
    // A picture over a quad: corners in order around it, picture fractions with the origin top
    // left, and a tint that multiplies the picture.
    struct Picture {
        const RgbaImage* image = nullptr;
        Vector2 corners[4];
        Vector2 uv[4];
        RgbaColor tint;
    };
    // Text lines (separated by '\n'), drawn as blended glyphs. `align` is the point of the text
    // block, in fractions of its width and height from its top left, that sits on `anchor`.
    // With glyphColors, each visible character (not a space or a tab; a UTF-8 sequence counts
    // once) is coloured by its own six corner colours, in reading order, laid out as a UI quad's
    // vertices (lower left, upper left, upper right, upper right, lower right, lower left) and
    // blended across it: a glint or a colour ramp. Characters past the list take `color`.
    struct TextRun {
        std::string text;
        bool bold = false;
        int pixelSize = 0;
        Vector2 anchor;
        Vector2 align;
        RgbaColor color;
        std::vector<RgbaColor> glyphColors;
    };
    struct StrokeStyle {
        bool roundCaps = false;  // a half disc past each end
        bool closed = false;     // joins the last point back to the first
    };

    // Empties the list and keeps its storage, so a frame allocates nothing once warmed up.
    void Clear();
    bool empty() const { return commands_.empty(); }

    // Anti-aliased shapes. Fully transparent colours draw nothing.
    void FillCircle(Vector2 centre, float radius, RgbaColor color);
    // centre + u cos t + v sin t over a turn: a circle seen through any affine map.
    void FillEllipse(Vector2 centre, Vector2 u, Vector2 v, RgbaColor color);
    // A convex polygon of either winding; repeated points are ignored.
    void FillConvex(std::span<const Vector2> points, RgbaColor color);
    // Corner radius clamped to half the shorter side.
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, RgbaColor color);
    // A line of `width` pixels through the points, its colour running from `start` to `end`;
    // gentle bends are mitred, sharp ones (over 40 degrees) get a round join.
    void Stroke(std::span<const Vector2> points, float width, RgbaColor start, RgbaColor end,
                StrokeStyle style);

    // Without anti-aliasing: a rectangle with its edges rounded to whole pixels, and raw
    // triangles (groups of three corners) for meshes that bring their own look.
    void FillRect(float x0, float y0, float x1, float y1, RgbaColor color);
    void FillTriangles(std::span<const DrawVertex> corners);

    void AddPicture(const Picture& picture);
    void AddText(std::string_view text, bool bold, int pixelSize, Vector2 anchor, Vector2 align,
                 RgbaColor color, std::span<const RgbaColor> glyphColors = {});

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const CircleFill& circle(uint32_t i) const { return circles_[i]; }
    const RectFill& rect(uint32_t i) const { return rects_[i]; }
    const Picture& picture(uint32_t i) const { return pictures_[i]; }
    const TextRun& text(uint32_t i) const { return texts_[i]; }
    // Triangles in the list (a measure of the work of a frame).
    size_t triangleCount() const { return indices_.size() / 3; }

    // The unit circle with `segments` points (cos, sin), for any segment count of the table.
    static std::span<const Vector2> UnitCircle(int segments);
    // Segments for a circle of `radius` pixels whose chords stray at most a tenth of a pixel.
    static int SegmentsFor(float radius);

private:
    // Starts or continues the trailing triangle command; returns the next vertex's index.
    uint32_t VertexBase();
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // The fringed polygon: each point moves in by `inset` and out by `outset` along its offset
    // vector (a unit normal, mitred at corners); inside opaque, outside ramping to clear.
    void FringedPolygon(const Vector2* points, const Vector2* offsets, size_t n, float inset,
                        float outset, RgbaColor color);

    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<CircleFill> circles_;
    std::vector<RectFill> rects_;
    std::vector<Picture> pictures_;
    std::vector<TextRun> texts_;
    size_t textCount_ = 0;  // texts_ keeps its strings for reuse past this count

    // Scratch for the builders.
    std::vector<Vector2> points_, offsets_, normals_, outline_;
    // A cross-section of a stroke: its edges sit at +-halfWidth along `normal` (mitred at
    // joins); a section after a break does not connect to the one before.
    struct Section {
        Vector2 at, normal;
        RgbaColor color;
        bool breakBefore = false;
    };
    std::vector<Section> sections_;
    std::vector<std::pair<Vector2, RgbaColor>> discs_;  // round joins and caps of a stroke
};
