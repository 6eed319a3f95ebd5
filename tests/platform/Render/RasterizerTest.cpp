// The software rasterizer: exact blending, pixel ownership by centre, and meshes that cover every
// pixel exactly once however their shared edges run.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/Render/Rasterizer.h"

namespace {

// A target with a guard band around it, so that painting outside the clip shows.
struct Buffer {
    static constexpr int kGuard = 4;
    static constexpr uint32_t kGuardValue = 0xDEADBEEFu;
    int width, height;
    std::vector<uint32_t> pixels;
    // The guard goes round all four sides: a 70 by 3 target allocates 78 by 11 pixels. Everything
    // starts as the guard value, then the inner part is set to opaque black.
    Buffer(int w, int h)
        : width(w),
          height(h),
          pixels(static_cast<size_t>((w + 2 * kGuard) * (h + 2 * kGuard)), kGuardValue) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = 0xFF000000u;
    }
    // Takes coordinates from -kGuard up to width or height plus kGuard - 1. The guard is added
    // before the cast, so negative positions inside the band never become huge unsigned indices.
    uint32_t& at(int x, int y) {
        return pixels[static_cast<size_t>((y + kGuard) * (width + 2 * kGuard) + x + kGuard)];
    }
    // The target starts at the first inner pixel and its stride includes both guard columns, so a
    // write past a row's end lands in the guard. The rasterizer points into this buffer, which has
    // to outlive it.
    Rasterizer raster() {
        Rasterizer::Target t;
        t.pixels = &at(0, 0);
        t.width = width;
        t.height = height;
        t.stride = width + 2 * kGuard;
        return Rasterizer(t);
    }
    int red(int x, int y) { return static_cast<int>(at(x, y) & 0xFF); }
    bool guardIntact() {
        for (int y = -kGuard; y < height + kGuard; ++y)
            for (int x = -kGuard; x < width + kGuard; ++x)
                if ((x < 0 || y < 0 || x >= width || y >= height) && at(x, y) != kGuardValue)
                    return false;
        return true;
    }
};

DrawVertex V(float x, float y, RgbaColor c) {
    return {x, y, c};
}

TEST(Rasterizer, BlendIsSourceOverRoundedExactly) {
    for (uint32_t a = 0; a <= 255; ++a)
        for (uint32_t s = 0; s <= 255; s += 5)
            for (uint32_t d = 0; d <= 255; ++d) {
                // Adding 127 before dividing rounds to the nearest value. For s 5, d 0, a 128 the
                // exact result is 2.51, which gives 3 where plain division would give 2.
                const uint32_t expected = (s * a + d * (255 - a) + 127) / 255;
                const uint32_t got =
                    Rasterizer::Blend(d << 8 | 0xFF000000u, s << 8 | 0xFF000000u, a);
                ASSERT_EQ((got >> 8) & 0xFF, expected) << "s " << s << " d " << d << " a " << a;
                ASSERT_EQ(got >> 24, 0xFFu) << "an opaque destination stays opaque";
            }
}

TEST(Rasterizer, RectangleSpansBlendLikeSinglePixels) {
    // Long spans take the vectorized path; every pixel must match the one-pixel blend.
    Buffer buffer(70, 3);
    Rasterizer raster = buffer.raster();
    // The channels run differently along the row, blue by 3, green by 1 and red downwards, so a
    // swapped channel or a pixel taken from the wrong place shows.
    for (int x = 0; x < 70; ++x)
        buffer.at(x, 1) = 0xFF000000u | static_cast<uint32_t>(x * 3) << 16 |
                          static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(255 - x);
    // The fill overwrites its own input, so the expected blends need a copy of the old row.
    std::vector<uint32_t> before(buffer.pixels);
    const RgbaColor c{200, 10, 99, 77};
    // The rectangle sticks out on both sides to exercise clipping, and its lower bound is
    // exclusive, so only row 1 is painted.
    raster.FillRect(-5, 1, 80, 2, c);
    for (int x = 0; x < 70; ++x) {
        const uint32_t d = before[static_cast<size_t>(
            (1 + Buffer::kGuard) * (70 + 2 * Buffer::kGuard) + x + Buffer::kGuard)];
        EXPECT_EQ(buffer.at(x, 1), Rasterizer::Blend(d, raster.Pack(c), 77)) << x;
    }
    EXPECT_EQ(buffer.at(5, 0), 0xFF000000u);
    EXPECT_TRUE(buffer.guardIntact());
}

TEST(Rasterizer, PaintsThePixelsWhoseCentresLieInside) {
    // The hypotenuse x + y = 10 is a right edge: centres on it stay out. Per row y, 9 - y pixels.
    Buffer buffer(16, 16);
    buffer.raster().FillTriangle(V(0, 0, {255, 0, 0, 255}), V(10, 0, {255, 0, 0, 255}),
                                 V(0, 10, {255, 0, 0, 255}));
    int painted = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Centre coordinates are halves and so exact in float, which lets the comparison be
            // strict. Pixel (4, 4) sums to 9 and is painted, (4, 5) sums to 10, lies on the edge
            // and is not. The rows hold 9 + 8 + ... + 1 = 45 pixels.
            const bool inside = (x + 0.5f) + (y + 0.5f) < 10;
            EXPECT_EQ(buffer.red(x, y) == 255, inside) << x << ", " << y;
            painted += buffer.red(x, y) == 255;
        }
    EXPECT_EQ(painted, 45);
}

TEST(Rasterizer, ClipsToTheTargetWhateverTheCoordinates) {
    Buffer buffer(20, 10);
    Rasterizer raster = buffer.raster();
    const RgbaColor c{0, 255, 0, 255};
    // Three hard inputs: corners a million pixels away, a nearly level top edge that starts and
    // ends outside, and a corner that is not a number. Only the guard is checked afterwards, not
    // what was painted inside.
    raster.FillTriangle(V(-1e6f, -50, c), V(1e6f, -50, c), V(10, 1e6f, c));
    raster.FillTriangle(V(-40, 5, c), V(60, 5.2f, c), V(10, 30, c));
    raster.FillTriangle(V(NAN, 0, c), V(5, 5, c), V(0, 5, c));
    raster.FillRect(-100, -100, 100, 100, {0, 0, 255, 128});
    EXPECT_TRUE(buffer.guardIntact());
}

// A grid of jittered points (by at most a fifth of a cell, so no triangle folds over) cut into
// triangles along both diagonals, painted at half alpha: each pixel inside is blended once, never
// twice, never missed.
struct MeshCase {
    // The seed fixes the random offsets, so a failing grid can be reproduced.
    unsigned seed;
    float cell;
    float jitter;
};

class RasterizerMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(RasterizerMesh, CoversEveryPixelExactlyOnce) {
    const MeshCase m = GetParam();
    std::mt19937 random(m.seed);
    std::uniform_real_distribution<float> jitter(-m.jitter, m.jitter);
    constexpr int kCells = 12;
    std::vector<DrawVertex> points;
    const RgbaColor c{255, 255, 255, 128};
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // Border points stay unjittered, so the mesh's outline is an exact square and the test
            // knows which pixels belong to it.
            const bool edge = i == 0 || j == 0 || i == kCells || j == kCells;
            points.push_back(V(2.0f + static_cast<float>(i) * m.cell + (edge ? 0 : jitter(random)),
                               2.0f + static_cast<float>(j) * m.cell + (edge ? 0 : jitter(random)),
                               c));
        }
    std::vector<uint32_t> indices;
    for (uint32_t j = 0; j < kCells; ++j)
        for (uint32_t i = 0; i < kCells; ++i) {
            // The corners of one cell in a grid of 13 points per row: a and b above, d and e
            // below. The first cell has a 0, b 1, d 13 and e 14.
            const uint32_t a = j * (kCells + 1) + i, b = a + 1, d = a + kCells + 1, e = d + 1;
            // The diagonal alternates like a chequerboard, a to e in odd cells and b to d in even
            // ones, so shared edges slope both ways. All triangles keep the same winding.
            if ((i + j) % 2)
                indices.insert(indices.end(), {a, b, e, e, d, a});
            else
                indices.insert(indices.end(), {a, b, d, b, e, d});
        }
    // Leaves a margin of at least two pixels round the mesh, so paint beyond its outline is seen
    // too. With cells of 7 the mesh spans 2 to 86 in a buffer of 90.
    const int size = static_cast<int>(4 + kCells * m.cell) + 2;
    Buffer buffer(size, size);
    buffer.raster().FillTriangles(points.data(), indices.data(), indices.size());
    const float lo = 2.0f, hi = 2.0f + kCells * m.cell;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const bool inside = cx >= lo && cx < hi && cy >= lo && cy < hi;
            // The half alpha tells the cases apart: one blend of white over black gives 128, a
            // second would give 192, and a gap leaves 0.
            ASSERT_EQ(buffer.red(x, y), inside ? 128 : 0) << "pixel " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Grids, RasterizerMesh,
                         ::testing::Values(MeshCase{1, 7.0f, 1.4f}, MeshCase{2, 3.3f, 0.65f},
                                           MeshCase{3, 1.5f, 0.3f}, MeshCase{4, 10.25f, 2.0f},
                                           MeshCase{5, 0.75f, 0.15f}));

TEST(Rasterizer, InterpolatesAlphaAcrossATriangle) {
    Buffer buffer(40, 8);
    const RgbaColor clear{255, 255, 255, 0}, full{255, 255, 255, 255};
    Rasterizer raster = buffer.raster();
    // The two triangles share the diagonal from (0, 0) to (40, 8), and alpha depends on x alone.
    // The row read below crosses that diagonal, so a jump between the triangles would break the
    // steady rise.
    raster.FillTriangle(V(0, 0, clear), V(40, 0, full), V(40, 8, full));
    raster.FillTriangle(V(40, 8, full), V(0, 8, clear), V(0, 0, clear));
    int previous = -1;
    for (int x = 0; x < 40; ++x) {
        const int v = buffer.red(x, 4);
        EXPECT_GE(v, previous) << x;
        // White over black shows the alpha itself, taken at the pixel's centre: column 20 expects
        // 255 * 20.5 / 40, about 130.7.
        EXPECT_NEAR(v, 255.0f * (x + 0.5f) / 40, 1.0f) << x;
        previous = v;
    }
}

}  // namespace
