/*
 * Computes 3D simplex noise from constant tables. GetNoise skews the point onto a cubic grid to
 * find its cell, then orders the offsets within the cell to pick one of six tetrahedra. Each of
 * the four corners gets a gradient hashed from its cell indices through the permutation table, and
 * the faded corner contributions are summed and rescaled.
 */
#include "Components/Helper/Noise.h"

namespace Util {

namespace {
// Twelve gradient directions, each with one zero and two ±1 components; the count must match the
// `% 12` in GetNoise.
constexpr std::array<std::array<int, 3>, 12> grad3 = {{{1, 1, 0},
                                                       {-1, 1, 0},
                                                       {1, -1, 0},
                                                       {-1, -1, 0},
                                                       {1, 0, 1},
                                                       {-1, 0, 1},
                                                       {1, 0, -1},
                                                       {-1, 0, -1},
                                                       {0, 1, 1},
                                                       {0, -1, 1},
                                                       {0, 1, -1},
                                                       {0, -1, -1}}};

// The classic improved-noise permutation of 0..255.
constexpr std::array<int, 256> p = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

// Doubled so that a cell index plus a table entry needs no wrapping.
constexpr std::array<int, 512> perm = [] {
    std::array<int, 512> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = p[i % 256];
    return out;
}();

// Skew and unskew factors for three dimensions, which undo each other: (1, 1, 1) skews by 1 to (2,
// 2, 2), and 6 × G3 = 1 takes it back.
constexpr double F3 = 1.0 / 3.0;
constexpr double G3 = 1.0 / 6.0;

int Perm(int i) {
    return perm[static_cast<std::size_t>(i)];
}
}  // namespace

int Noise::fastfloor(double x) {
    // The cast truncates towards zero, so values at or below 0 take one less: 2.7 gives 2, -0.3
    // gives -1 and 0 itself gives -1.
    return x > 0 ? static_cast<int>(x) : static_cast<int>(x) - 1;
}

double Noise::dot(const std::array<int, 3>& g, double x, double y, double z) {
    return g[0] * x + g[1] * y + g[2] * z;
}

float Noise::GetNoise(double pX, double pY, double pZ) {
    const double s = (pX + pY + pZ) * F3;
    const int i = fastfloor(pX + s);
    const int j = fastfloor(pY + s);
    const int k = fastfloor(pZ + s);
    const double t = (i + j + k) * G3;
    // Offsets from the cell's first corner in unskewed space. At the origin i, j and k are -1 and
    // t is -0.5, so all three offsets are 0.5.
    const double x0 = pX - (i - t);
    const double y0 = pY - (j - t);
    const double z0 = pZ - (k - t);

    int i1, j1, k1, i2, j2, k2;
    // The path from the first corner to the last steps along the largest offset first, then the
    // middle one. Offsets (0.1, 0.3, 0.2) give (0, 1, 0), then (0, 1, 1).
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
        } else {
            i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
        } else if (x0 < z0) {
            i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
        } else {
            i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
    }

    // A grid step along one axis shifts all three unskewed coordinates by G3, so the corners one,
    // two and three steps away add G3 once, twice and three times.
    const double x1 = x0 - i1 + G3, y1 = y0 - j1 + G3, z1 = z0 - k1 + G3;
    const double x2 = x0 - i2 + 2.0 * G3, y2 = y0 - j2 + 2.0 * G3, z2 = z0 - k2 + 2.0 * G3;
    const double x3 = x0 - 1.0 + 3.0 * G3, y3 = y0 - 1.0 + 3.0 * G3, z3 = z0 - 1.0 + 3.0 * G3;

    // The mask also brings negative cells into 0..255 (-1 becomes 255), so the noise repeats every
    // 256 cells. The largest index below is 255 + 1 + 255 = 511, the last entry of `perm`.
    const int ii = i & 255, jj = j & 255, kk = k & 255;
    const int gi0 = Perm(ii + Perm(jj + Perm(kk))) % 12;
    const int gi1 = Perm(ii + i1 + Perm(jj + j1 + Perm(kk + k1))) % 12;
    const int gi2 = Perm(ii + i2 + Perm(jj + j2 + Perm(kk + k2))) % 12;
    const int gi3 = Perm(ii + 1 + Perm(jj + 1 + Perm(kk + 1))) % 12;

    auto corner = [](int gi, double x, double y, double z) {
        double r = 0.6 - x * x - y * y - z * z;
        // Must come before the squaring, which would turn a negative r into a positive weight.
        // Past a squared distance of 0.6 a corner adds nothing, and r to the fourth power fades
        // smoothly to that edge.
        if (r < 0) return 0.0;
        r *= r;
        return r * r * dot(grad3[static_cast<std::size_t>(gi)], x, y, z);
    };
    const double n0 = corner(gi0, x0, y0, z0);
    const double n1 = corner(gi1, x1, y1, z1);
    const double n2 = corner(gi2, x2, y2, z2);
    const double n3 = corner(gi3, x3, y3, z3);

    const float sum = static_cast<float>(n0 + n1 + n2 + n3);
    // Maps a raw sum of -1/32..1/32 onto 0..1.
    return (32.0f * sum + 1.0f) / 2.0f;
}

}  // namespace Util
