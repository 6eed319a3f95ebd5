/*
 * Turns shapes into vertices, indices and a list of commands that keeps the order of drawing. A
 * command names its kind and a range: indices for triangles, or an entry in the array of that
 * kind. Convex shapes end in FringedPolygon, which softens edges with a rim that fades to
 * transparent, while Stroke builds its own band the same way. The methods share scratch buffers:
 * outline_ may be passed to FillConvex, but points_ may not, because FillConvex clears it before
 * reading its input.
 */
#include "platform/Render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Render/PixelSize.h"

namespace {

// Circle tables by segment count; every count is a multiple of four, so quarter arcs start and
// end on table points.
constexpr std::array<int, 13> kSegmentCounts = {8,  12,  16,  24,  32,  48, 64,
                                                96, 128, 192, 256, 384, 512};
// Chords of a circle stray from it by at most this much (pixels).
constexpr float kCircleTolerance = 0.1f;
// Bends sharper than this get a round join instead of a mitre.
const float kMitreLimitCos = std::cos(40.0f * 3.14159265f / 180.0f);

// Points on the unit circle for each segment count, starting at (1, 0) and going towards positive
// y. Angles are computed in double and only the results are narrowed.
struct CircleTables {
    std::array<std::vector<Vector2>, kSegmentCounts.size()> tables;
    CircleTables() {
        for (size_t t = 0; t < kSegmentCounts.size(); ++t) {
            const int n = kSegmentCounts[t];
            tables[t].resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const double a = 2.0 * 3.14159265358979323846 * i / n;
                tables[t][static_cast<size_t>(i)] = {static_cast<float>(std::cos(a)),
                                                     static_cast<float>(std::sin(a))};
            }
        }
    }
};

// Built on the first call and kept until the program ends, so the spans UnitCircle hands out stay
// valid.
const CircleTables& Circles() {
    static const CircleTables tables;
    return tables;
}

// Positive when b is turned from a in the direction from x towards y, which is clockwise on screen
// with y down. FillConvex sums it to learn which way its points run.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// From 100 to 200 at t = 0.25 gives 125. t has to stay within 0..1, or the result may not fit the
// byte.
RgbaColor Lerp(RgbaColor a, RgbaColor b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(
            static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

RgbaColor Scaled(RgbaColor c, float coverage) {
    return c.WithAlpha(static_cast<uint8_t>(std::lround(static_cast<float>(c.a) * coverage)));
}

}  // namespace

std::span<const Vector2> DrawList::UnitCircle(int segments) {
    const auto& tables = Circles().tables;
    // Takes the first table at least as fine as asked: 20 segments get the table of 24. Requests
    // above 512 get the 512 one.
    for (size_t t = 0; t < kSegmentCounts.size(); ++t)
        if (kSegmentCounts[t] >= segments) return tables[t];
    return tables.back();
}

int DrawList::SegmentsFor(float radius) {
    // The expression is the gap between the middle of a chord and the arc. At radius 10, 16
    // segments stray by 0.19 pixels and 24 by 0.086, so 24 is chosen. Very large radii stop at the
    // last count even if the gap is wider.
    for (int n : kSegmentCounts)
        if (radius * (1.0f - std::cos(3.14159265f / static_cast<float>(n))) <= kCircleTolerance)
            return n;
    return kSegmentCounts.back();
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    circles_.clear();
    rects_.clear();
    pictures_.clear();
    // The text runs themselves stay in texts_, and AddText overwrites them from the start, so
    // their strings and colour lists can reuse their memory.
    textCount_ = 0;
}

// Call this before adding a shape's vertices and triangles: it returns the index of the next
// vertex and makes sure the last command is a triangle batch, which Triangle then extends.
// Neighbouring triangle shapes share a batch; any other command between them forces a new one, so
// nothing is drawn out of order.
uint32_t DrawList::VertexBase() {
    if (commands_.empty() || commands_.back().kind != Kind::Triangles)
        commands_.push_back({Kind::Triangles, static_cast<uint32_t>(indices_.size()), 0});
    return static_cast<uint32_t>(vertices_.size());
}

void DrawList::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
    commands_.back().count += 3;
}

void DrawList::FringedPolygon(const Vector2* points, const Vector2* offsets, size_t n, float inset,
                              float outset, RgbaColor color) {
    const uint32_t base = VertexBase();
    // The same colour at alpha 0, so that only the opacity changes across the fringe and not the
    // hue.
    const RgbaColor clear = color.WithAlpha(0);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 in = points[i] - offsets[i] * inset;
        const Vector2 out = points[i] + offsets[i] * outset;
        // Each point gives two vertices, the solid one at an even offset from base and the clear
        // one right after it.
        vertices_.push_back({in.x, in.y, color});
        vertices_.push_back({out.x, out.y, clear});
    }
    const auto count = static_cast<uint32_t>(n);
    // A fan from the first inner point fills the core, which is why the outline must be convex.
    // Four points give 2 core triangles, and the ring below adds 8.
    for (uint32_t i = 1; i + 1 < count; ++i) Triangle(base, base + 2 * i, base + 2 * i + 2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = (i + 1) % count;
        const uint32_t in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        Triangle(in0, out0, out1);
        Triangle(out1, in1, in0);
    }
}

void DrawList::FillCircle(Vector2 centre, float radius, RgbaColor color) {
    FillEllipse(centre, {radius, 0}, {0, radius}, color);
}

void DrawList::FillEllipse(Vector2 centre, Vector2 u, Vector2 v, RgbaColor color) {
    const float ru = u.magnitude(), rv = v.magnitude();
    // The negated tests also turn away NaN radii.
    if (color.a == 0 || !(ru > 0.05f) || !(rv > 0.05f)) return;
    const std::span<const Vector2> table = UnitCircle(SegmentsFor(std::max(ru, rv)));
    const size_t n = table.size();
    // Equal lengths and a right angle between u and v, each within a thousandth, make a true
    // circle even when the axes are turned.
    const bool circle =
        std::abs(ru - rv) <= 1e-3f * ru && std::abs(Vector2::Dot(u, v)) <= 1e-3f * ru * rv;
    points_.resize(n);
    offsets_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 d = u * table[i].x + v * table[i].y;
        points_[i] = centre + d;
        if (circle) {
            offsets_[i] = d / ru;
        } else {
            // The derivative along the curve; its perpendicular is the edge normal, which on an
            // ellipse differs from the direction to the centre. The sign test makes it point
            // outwards whichever way u and v turn.
            const Vector2 tangent = v * table[i].x - u * table[i].y;
            Vector2 normal(tangent.y, -tangent.x);
            if (Vector2::Dot(normal, d) < 0) normal = -normal;
            offsets_[i] = normal.normalized();
        }
    }
    const auto firstIndex = static_cast<uint32_t>(indices_.size());
    // The inset shrinks with tiny shapes, to 0.3 at radius 0.6, so the inner points never cross
    // the centre.
    FringedPolygon(points_.data(), offsets_.data(), n, std::min(0.5f, 0.5f * std::min(ru, rv)),
                   0.5f, color);
    if (!circle) return;
    // The polygon's indices move from the triangle batch to a command of their own.
    const auto indexCount = static_cast<uint32_t>(indices_.size()) - firstIndex;
    commands_.back().count -= indexCount;
    // When the batch was opened just for this circle it is now empty and is removed. The circle
    // entry keeps centre and radius beside the index range of its polygon.
    if (commands_.back().count == 0) commands_.pop_back();
    commands_.push_back({Kind::Circle, static_cast<uint32_t>(circles_.size()), 1});
    circles_.push_back({centre, ru, color, firstIndex, indexCount});
}

void DrawList::FillConvex(std::span<const Vector2> points, RgbaColor color) {
    if (color.a == 0) return;
    points_.clear();
    // Repeated points, such as where two arcs of a rounded box meet, would give an edge without a
    // direction, so they are dropped, also between the last point and the first.
    for (const Vector2& p : points)
        if (points_.empty() || (p - points_.back()).sqrMagnitude() > 1e-6f) points_.push_back(p);
    while (points_.size() > 1 && (points_.back() - points_.front()).sqrMagnitude() <= 1e-6f)
        points_.pop_back();
    const size_t n = points_.size();
    if (n < 3) return;
    float area = 0;
    Vector2 centroid;
    for (size_t i = 0; i < n; ++i) {
        // Adds up to twice the signed area; the sign tells the winding, and a value near zero
        // means the points lie on a line.
        area += Cross(points_[i], points_[(i + 1) % n]);
        centroid += points_[i];
    }
    if (std::abs(area) < 1e-6f) return;
    centroid /= static_cast<float>(n);
    // Outward edge normals; the offset of a corner is the mitre of its two edges (capped).
    normals_.resize(n);
    float inradius = 1e9f;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 d = (points_[(i + 1) % n] - points_[i]).normalized();
        normals_[i] = area > 0 ? Vector2(d.y, -d.x) : Vector2(-d.y, d.x);
        // The distance from the centroid to the nearest edge. Half of it limits the inset, so a
        // square of side 1 is inset by 0.25 and its core doesn't turn inside out.
        inradius = std::min(inradius, Vector2::Dot(points_[i] - centroid, normals_[i]));
    }
    offsets_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = normals_[(i + n - 1) % n], b = normals_[i];
        // On a square corner the normals are at right angles, the divisor is 1, and the offset is
        // the full diagonal, moving both edges by one unit. The floor of 1/8 keeps the offset of a
        // needle-sharp corner to at most 4 units.
        offsets_[i] = (a + b) / std::max(1.0f + Vector2::Dot(a, b), 1.0f / 8.0f);
    }
    FringedPolygon(points_.data(), offsets_.data(), n, std::clamp(0.5f * inradius, 0.0f, 0.5f),
                   0.5f, color);
}

void DrawList::FillRoundedRect(float x0, float y0, float x1, float y1, float radius,
                               RgbaColor color) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // A 40 x 10 box asking for radius 8 gets 5, half its shorter side.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(x1 - x0, y1 - y0));
    outline_.clear();
    // Below half a pixel a curve wouldn't show, so four plain corners do.
    if (!(r >= 0.5f)) {
        outline_.insert(outline_.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    } else {
        // Quarter arcs in table order (y down): bottom right, bottom left, top left, top right.
        const std::span<const Vector2> table = UnitCircle(SegmentsFor(r));
        const size_t quarter = table.size() / 4;
        const Vector2 centres[4] = {
            {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
        // Each arc includes both of its ends. With 24 segments a quarter is 6, and the last arc
        // runs from point 18 to 24, which wraps to 0.
        for (size_t q = 0; q < 4; ++q)
            for (size_t i = 0; i <= quarter; ++i)
                outline_.push_back(centres[q] + table[(q * quarter + i) % table.size()] * r);
    }
    FillConvex(outline_, color);
}

void DrawList::Stroke(std::span<const Vector2> points, float width, RgbaColor start, RgbaColor end,
                      StrokeStyle style) {
    if ((start.a == 0 && end.a == 0) || !(width > 0)) return;
    outline_.clear();
    // Points within a quarter of a pixel of the last kept one are dropped, since so short a
    // segment has no steady direction for its normal.
    for (const Vector2& p : points)
        if (outline_.empty() || (p - outline_.back()).sqrMagnitude() > 1.0f / 16.0f)
            outline_.push_back(p);
    if (style.closed)
        while (outline_.size() > 2 &&
               (outline_.back() - outline_.front()).sqrMagnitude() <= 1.0f / 16.0f)
            outline_.pop_back();
    const size_t n = outline_.size();
    // A line thinner than a pixel draws one pixel wide, as faint as it is thin.
    const float half = std::max(0.5f * width, 0.5f);
    // A width of 0.4 draws with half width 0.5 and scales alpha 255 down to 102.
    const float coverage = std::min(width, 1.0f);
    start = Scaled(start, coverage);
    end = Scaled(end, coverage);
    if (n == 0) return;
    if (n == 1) {
        // A line shrunk to one point shows as a dot with round caps and not at all without them.
        if (style.roundCaps) FillCircle(outline_[0], half, start);
        return;
    }
    // Two points can't enclose anything, so they are drawn as an open line even when closed is
    // asked for.
    const bool closed = style.closed && n > 2;
    auto colourAt = [&](size_t i) {
        return Lerp(start, end, static_cast<float>(i) / static_cast<float>(closed ? n : n - 1));
    };
    auto normalOf = [&](size_t i) {  // of the segment from point i to the next
        const Vector2 d = (outline_[(i + 1) % n] - outline_[i]).normalized();
        return Vector2(-d.y, d.x);
    };

    sections_.clear();
    discs_.clear();
    auto joint = [&](size_t i, Vector2 before, Vector2 after, bool atStart) {
        const RgbaColor c = colourAt(i);
        const float cosTurn = Vector2::Dot(before, after);
        if (cosTurn >= kMitreLimitCos) {
            // The sum of the normals over 1 + cos is the mitre, 1 / cos of half the turn long: at
            // a 30 degree bend about 1.035, which keeps the band's width even through the corner.
            sections_.push_back({outline_[i], (before + after) / (1.0f + cosTurn), c, false});
            return;
        }
        // Sharp: the run ends square on the incoming side, a new one starts on the outgoing
        // side, and a disc rounds the corner. A closed line that starts on a sharp corner keeps
        // the incoming half for its very end.
        if (!atStart) sections_.push_back({outline_[i], before, c, false});
        sections_.push_back({outline_[i], after, c, true});
        discs_.push_back({outline_[i], c});
    };
    if (closed) {
        for (size_t i = 0; i < n; ++i) joint(i, normalOf((i + n - 1) % n), normalOf(i), i == 0);
        // Back to the first point, on the incoming side of its join.
        const Vector2 before = normalOf(n - 1), after = normalOf(0);
        const float cosTurn = Vector2::Dot(before, after);
        // Repeats the first point so the last segment has a section to end on, with the start
        // colour so the seam matches.
        sections_.push_back(
            {outline_[0], cosTurn >= kMitreLimitCos ? (before + after) / (1.0f + cosTurn) : before,
             start, false});
    } else {
        sections_.push_back({outline_[0], normalOf(0), start, false});
        for (size_t i = 1; i + 1 < n; ++i) joint(i, normalOf(i - 1), normalOf(i), false);
        sections_.push_back({outline_[n - 1], normalOf(n - 2), end, false});
        if (style.roundCaps) {
            discs_.push_back({outline_[0], start});
            discs_.push_back({outline_[n - 1], end});
        }
    }

    // Four vertices per section (outer left, inner left, inner right, outer right); the quads
    // between connected sections are the core and a fringe on either side.
    const uint32_t base = VertexBase();
    // Width 3 gives a solid core out to 1 and a fade ending at 2. At width 1 or less the core has
    // no width and only the two fringes show.
    const float inner = half - 0.5f, outer = half + 0.5f;
    for (const Section& s : sections_) {
        const RgbaColor clear = s.color.WithAlpha(0);
        const Vector2 ol = s.at + s.normal * outer, il = s.at + s.normal * inner;
        const Vector2 ir = s.at - s.normal * inner, orr = s.at - s.normal * outer;
        vertices_.push_back({ol.x, ol.y, clear});
        vertices_.push_back({il.x, il.y, s.color});
        vertices_.push_back({ir.x, ir.y, s.color});
        vertices_.push_back({orr.x, orr.y, clear});
    }
    for (size_t k = 1; k < sections_.size(); ++k) {
        // No quads lead into a section that starts a new run; the gap at that corner is covered by
        // its disc.
        if (sections_[k].breakBefore) continue;
        const uint32_t a = base + 4 * static_cast<uint32_t>(k - 1), b = a + 4;
        Triangle(a + 1, a + 2, b + 2);
        Triangle(b + 2, b + 1, a + 1);
        Triangle(a, a + 1, b + 1);
        Triangle(b + 1, b, a);
        Triangle(a + 2, a + 3, b + 3);
        Triangle(b + 3, b + 2, a + 2);
    }
    // FillCircle writes points_ and offsets_ but not discs_ or outline_, so the loop may call it
    // while reading.
    for (const auto& [centre, colour] : discs_) FillCircle(centre, half, colour);
}

void DrawList::FillRect(float x0, float y0, float x1, float y1, RgbaColor color) {
    if (color.a == 0) return;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Far past any target: clamped, so a huge rect from data stays an int.
    constexpr int kFar = 1 << 20;
    RectFill r{ClampedPixels(x0, -kFar, kFar), ClampedPixels(y0, -kFar, kFar),
               ClampedPixels(x1, -kFar, kFar), ClampedPixels(y1, -kFar, kFar), color};
    // Edges that land on the same pixel leave nothing to fill. Unlike the other shapes, a rect
    // stays in whole pixels and has no fringe.
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    commands_.push_back({Kind::Rect, static_cast<uint32_t>(rects_.size()), 1});
    rects_.push_back(r);
}

void DrawList::FillTriangles(std::span<const DrawVertex> corners) {
    if (corners.size() < 3) return;
    const uint32_t base = VertexBase();
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Takes corners in threes: seven make two triangles, and the last belongs to none.
    for (uint32_t i = 0; i + 2 < corners.size(); i += 3)
        Triangle(base + i, base + i + 1, base + i + 2);
}

void DrawList::AddPicture(const Picture& picture) {
    if (!picture.image || picture.tint.a == 0) return;
    commands_.push_back({Kind::Picture, static_cast<uint32_t>(pictures_.size()), 1});
    // The entry refers to the decoded image by pointer, so the image has to outlive the use of
    // this list.
    pictures_.push_back(picture);
}

void DrawList::AddText(std::string_view text, bool bold, int pixelSize, Vector2 anchor,
                       Vector2 align, RgbaColor color, std::span<const RgbaColor> glyphColors) {
    // A clear main colour still draws when some glyph colour is visible.
    const bool anyVisible =
        color.a != 0 || std::any_of(glyphColors.begin(), glyphColors.end(),
                                    [](const RgbaColor& c) { return c.a != 0; });
    if (text.empty() || !anyVisible) return;
    // Adds a run only when all earlier ones are taken in this list; otherwise an old one is
    // overwritten field by field, so a new field in TextRun must be set here too.
    if (textCount_ == texts_.size()) texts_.emplace_back();
    TextRun& run = texts_[textCount_];
    run.text.assign(text);
    run.bold = bold;
    run.pixelSize = pixelSize;
    run.anchor = anchor;
    run.align = align;
    run.color = color;
    run.glyphColors.assign(glyphColors.begin(), glyphColors.end());
    commands_.push_back({Kind::Text, static_cast<uint32_t>(textCount_), 1});
    ++textCount_;
}
