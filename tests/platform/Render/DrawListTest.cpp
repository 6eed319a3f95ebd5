// The anti-aliased shapes of the draw list, rasterized in white on black: their edges take
// intermediate shades, and the shades add up to the shape's true area.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Render/DrawList.h"
#include "platform/Render/Rasterizer.h"

namespace {

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr float kPi = 3.14159265f;

// Replays a recorded draw list through the rasterizer into its own pixels. Shapes are white on
// opaque black, so the low byte of a pixel is its coverage from 0 to 255, which at(), area() and
// partial() all read.
struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0xFF000000u) {}
    // Circles exactly, as the surface draws them, or by their polygons, as SDL's geometry does.
    void Draw(const DrawList& list, bool exactCircles = true) {
        Rasterizer::Target t;
        t.pixels = pixels.data();
        t.width = width;
        t.height = height;
        t.stride = width;
        Rasterizer raster(t);
        // Commands run in the order they were recorded. What first means depends on the kind: an
        // offset into the index array for triangles, a position in the circle or rectangle list
        // for the others. Kinds other than these three paint nothing here.
        for (const DrawList::Command& c : list.commands()) {
            if (c.kind == DrawList::Kind::Triangles)
                raster.FillTriangles(list.vertices().data(), list.indices().data() + c.first,
                                     c.count);
            if (c.kind == DrawList::Kind::Circle) {
                // One circle command carries both its exact centre and radius and a range of
                // polygon indices, so the same list can be drawn either way and the results
                // compared.
                const auto& circle = list.circle(c.first);
                if (exactCircles)
                    raster.FillCircle(circle.centre.x, circle.centre.y, circle.radius,
                                      circle.color);
                else
                    raster.FillTriangles(list.vertices().data(),
                                         list.indices().data() + circle.firstIndex,
                                         circle.indexCount);
            }
            if (c.kind == DrawList::Kind::Rect) {
                const auto& r = list.rect(c.first);
                raster.FillRect(r.x0, r.y0, r.x1, r.y1, r.color);
            }
        }
    }
    int at(int x, int y) const {
        return static_cast<int>(pixels[static_cast<size_t>(y * width + x)] & 0xFF);
    }
    // Painted area in pixels, partly painted pixels counting by their shade.
    float area() const {
        // A half covered pixel adds about 0.5, so the sum stays close to the geometric area
        // wherever the shape lies between pixel boundaries.
        float sum = 0;
        for (uint32_t p : pixels) sum += static_cast<float>(p & 0xFF) / 255.0f;
        return sum;
    }
    // Counts only shades strictly between black and white, which is the anti-aliased fringe.
    int partial() const {
        int n = 0;
        for (uint32_t p : pixels) n += (p & 0xFF) > 0 && (p & 0xFF) < 255;
        return n;
    }
};

TEST(DrawList, CirclesAreSmoothAndAsLargeAsTheyShouldBe) {
    for (bool exact : {true, false})
        for (float radius : {2.5f, 7.3f, 18.0f, 41.7f}) {
            DrawList list;
            // The centre lies off the pixel grid on purpose, so the four sides of the circle meet
            // the pixels differently.
            list.FillCircle({50.3f, 49.6f}, radius, kWhite);
            Picture picture(100, 100);
            picture.Draw(list, exact);
            const float area = kPi * radius * radius;
            const std::string what =
                (exact ? "exact, radius " : "polygon, radius ") + std::to_string(radius);
            // One percent plus half a pixel: the constant part matters for small circles. Radius
            // 2.5 has an area of 19.6 and may be off by 0.7, radius 41.7 has 5463 and may be off
            // by 55.
            EXPECT_NEAR(picture.area(), area, 0.01f * area + 0.5f) << what;
            // The circumference is about 6.28 radii, so a fringe of more than 4 radii in pixels
            // cannot come from one side alone.
            EXPECT_GT(picture.partial(), static_cast<int>(4 * radius)) << "a fringe all round";
            EXPECT_EQ(picture.at(50, 49), 255) << "opaque inside";
            // The sampled row ends at least half a pixel above the circle's top. For radius 18 the
            // top is at 31.6 and row 30 ends at 31.
            EXPECT_EQ(picture.at(50, static_cast<int>(49.6f - radius - 1.5f)), 0) << what;
        }
}

TEST(DrawList, ACircleAndItsPolygonPaintAlmostAlike) {
    DrawList list;
    list.FillCircle({30.4f, 30.8f}, 17.2f, kWhite);
    Picture exact(64, 64), polygon(64, 64);
    exact.Draw(list, true);
    polygon.Draw(list, false);
    // The two ways may shade the fringe differently, by up to 40 of 255, but a missing or shifted
    // edge would exceed that. ASSERT stops at the first bad pixel instead of reporting thousands.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_NEAR(exact.at(x, y), polygon.at(x, y), 40) << x << ", " << y;
}

TEST(DrawList, EllipsesFollowTheirAxes) {
    DrawList list;
    // A circle of radius 10 squashed to half its height and turned by 30 degrees.
    const float c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    // The two vectors are the half axes: the first is 10 long at 30 degrees, the second 5 long and
    // perpendicular to it. The area is therefore pi * 10 * 5, about 157.
    list.FillEllipse({40, 40}, {10 * c, 10 * s}, {-5 * s, 5 * c}, kWhite);
    Picture picture(80, 80);
    picture.Draw(list);
    EXPECT_NEAR(picture.area(), kPi * 50, 0.02f * kPi * 50);
    // Eight pixels along the long axis is inside (8 < 10), while eight along the short one is
    // outside (8 > 5). Swapped or unrotated axes would fail one of the two.
    EXPECT_EQ(picture.at(static_cast<int>(40 + 8 * c), static_cast<int>(40 + 8 * s)), 255);
    EXPECT_EQ(picture.at(static_cast<int>(40 - 8 * s), static_cast<int>(40 + 8 * c)), 0);
}

TEST(DrawList, ConvexPolygonsOfEitherWindingPaintAlike) {
    const std::vector<Vector2> clockwise = {{10.2f, 10.7f}, {50.5f, 14}, {44, 40.3f}, {12, 33}};
    // The same corners in reverse order, so only the winding differs. The fringe has to grow
    // outwards in both cases for the pictures to be identical.
    const std::vector<Vector2> anticlockwise(clockwise.rbegin(), clockwise.rend());
    Picture a(64, 64), b(64, 64);
    DrawList la, lb;
    la.FillConvex(clockwise, kWhite);
    lb.FillConvex(anticlockwise, kWhite);
    a.Draw(la);
    b.Draw(lb);
    EXPECT_EQ(a.pixels, b.pixels);
    // Shoelace area of the quadrilateral.
    float area = 0;
    for (size_t i = 0; i < clockwise.size(); ++i) {
        const Vector2 p = clockwise[i], q = clockwise[(i + 1) % clockwise.size()];
        // The sign of the sum depends on the winding, hence the absolute value below. Here it
        // comes to 1781.8, an area of 890.9.
        area += p.x * q.y - q.x * p.y;
    }
    EXPECT_NEAR(a.area(), std::abs(area) / 2, 0.01f * std::abs(area) / 2);
    // The outline is about 123 pixels long, so at least half of it must be shaded.
    EXPECT_GT(a.partial(), 60);
}

TEST(DrawList, RoundedRectanglesLoseTheirCorners) {
    DrawList list;
    list.FillRoundedRect(10, 10, 70, 40, 8, kWhite);
    Picture picture(80, 50);
    picture.Draw(list);
    // Each corner loses an 8 by 8 square less a quarter disc of radius 8. Together that is (4 -
    // pi) * 64, about 55 of the 1800 pixels.
    EXPECT_NEAR(picture.area(), 60 * 30 - (4 - kPi) * 64, 4.0f);
    EXPECT_EQ(picture.at(10, 10), 0) << "the corner is cut";
    EXPECT_EQ(picture.at(40, 10), 255) << "the edge is not";
    EXPECT_EQ(picture.at(10, 25), 255);
    // The bottom edge at y = 40 belongs to row 39, so nothing may spill into row 40 even with a
    // fringe.
    EXPECT_EQ(picture.at(40, 40), 0);
}

struct StrokeCase {
    const char* name;
    std::vector<Vector2> points;
    float width;
    bool roundCaps;
    float expectedArea;
};

class DrawListStroke : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(DrawListStroke, CoversItsLengthTimesItsWidth) {
    const StrokeCase& c = GetParam();
    DrawList list;
    list.Stroke(c.points, c.width, kWhite, kWhite, {c.roundCaps, false});
    Picture picture(120, 120);
    picture.Draw(list);
    EXPECT_NEAR(picture.area(), c.expectedArea, 0.02f * c.expectedArea) << c.name;
    // No pixel is left out along the line's middle.
    for (size_t i = 0; i + 1 < c.points.size(); ++i)
        for (float t = 0.1f; t < 0.95f; t += 0.1f) {
            // The samples run from a tenth to nine tenths of each segment, clear of the ends,
            // where a line without caps may be only partly covered.
            const Vector2 p = Vector2::Lerp(c.points[i], c.points[i + 1], t);
            EXPECT_EQ(picture.at(static_cast<int>(p.x), static_cast<int>(p.y)), 255) << c.name;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrawListStroke,
    ::testing::Values(
        StrokeCase{"straight", {{10, 20.5f}, {90, 20.5f}}, 6, false, 6 * 80},
        StrokeCase{"capped", {{10, 20.5f}, {90, 20.5f}}, 6, true, 6 * 80 + kPi * 9},
        StrokeCase{"diagonal", {{10, 10}, {70, 70}}, 8.5f, false, 8.5f * 60 * 1.41421356f},
        // A gentle bend is mitred: the outer and inner sides make up for each other.
        StrokeCase{
            "gentle bend", {{10, 50}, {50, 50}, {90, 40}}, 5, false, 5 * (40 + std::sqrt(1700.0f))},
        // A right angle gets a round join: two arms that overlap in a square, and the quarter of
        // the join's disc outside both.
        StrokeCase{"right angle",
                   {{10, 60}, {60, 60}, {60, 10}},
                   10,
                   false,
                   2 * 500 - 25 + 0.25f * kPi * 25},
        // Many short segments, as a rope's particles lie.
        StrokeCase{"arc",
                   [] {
                       std::vector<Vector2> p;
                       for (int i = 0; i <= 30; ++i) {
                           // Half a turn in 30 steps, from (100, 80) over the top at (60, 40) to
                           // (20, 80). Each chord is about 4.2 long, shorter than the stroke is
                           // wide, so neighbouring joins overlap.
                           const float a = kPi * static_cast<float>(i) / 30;
                           p.push_back({60 + 40 * std::cos(a), 80 - 40 * std::sin(a)});
                       }
                       return p;
                   }(),
                   7, false, 7 * kPi * 40}),
    [](const auto& test) {
        std::string n = test.param.name;
        // GoogleTest accepts no spaces in parameter names, so "right angle" becomes "right_angle".
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(DrawList, StrokesThinnerThanAPixelFadeInsteadOfVanishing) {
    DrawList list;
    list.Stroke(std::vector<Vector2>{{5, 10.5f}, {95, 10.5f}}, 0.4f, kWhite, kWhite, {});
    Picture picture(100, 20);
    picture.Draw(list);
    EXPECT_NEAR(picture.area(), 0.4f * 90, 4.0f);
    EXPECT_GT(picture.at(50, 10), 0);
}

TEST(DrawList, ClearKeepsNothingButStorage) {
    DrawList list;
    list.FillCircle({10, 10}, 5, kWhite);
    list.FillRect(0, 0, 4, 4, kWhite);
    list.AddText("HELLO", false, 20, {10, 10}, {0.5f, 0.5f}, kWhite);
    EXPECT_EQ(list.commands().size(), 3u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.triangleCount(), 0u);
    // Text slot 0 held "HELLO" in regular weight before Clear. Reused storage must take the new
    // string and the new weight, with nothing left of the old.
    list.AddText("AGAIN", true, 12, {1, 2}, {0, 0}, kWhite);
    EXPECT_EQ(list.text(0).text, "AGAIN");
    EXPECT_TRUE(list.text(0).bold);
}

TEST(DrawList, CircleSegmentsKeepChordsWithinATenthOfAPixel) {
    for (float r : {1.0f, 5.0f, 20.0f, 100.0f, 400.0f}) {
        const int n = DrawList::SegmentsFor(r);
        // The left side is the widest gap between a chord and its arc, since each chord spans an
        // angle of 2 pi / n. For radius 5, 15 segments leave 0.109 and fail, while 16 leave 0.096
        // and pass.
        EXPECT_LE(r * (1 - std::cos(kPi / static_cast<float>(n))), 0.1f) << r;
        EXPECT_EQ(static_cast<int>(DrawList::UnitCircle(n).size()), n);
    }
}

}  // namespace
