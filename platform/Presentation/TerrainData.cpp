/*
 * Stores a square grid of height fractions in one vector, row by row along z, and reads it by
 * sample or by interpolated point. The vector holds resolution_ * resolution_ values at all times,
 * which the index arithmetic depends on. Readers clamp their position to the grid, while
 * SetHeights drops what falls outside it.
 */
#include "platform/Presentation/TerrainData.h"

#include <algorithm>
#include <cmath>

// Uses resolution_, which is declared before heights_ and so is already 33 here, giving 1089
// samples.
TerrainData::TerrainData() : heights_(static_cast<size_t>(resolution_ * resolution_), 0.0f) {}

void TerrainData::setHeightmapResolution(int resolution) {
    resolution_ = std::clamp(resolution, kMinResolution, kMaxResolution);
    heights_.assign(static_cast<size_t>(resolution_) * static_cast<size_t>(resolution_), 0.0f);
}

void TerrainData::setSize(Vector3 size) {
    size_ = Vector3::Max(size, Vector3::zero);
}

float TerrainData::GetHeightFraction(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * static_cast<size_t>(resolution_) +
                    static_cast<size_t>(x)];
}

float TerrainData::GetHeight(int x, int z) const {
    return GetHeightFraction(x, z) * size_.y;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    const auto cells = static_cast<float>(resolution_ - 1);
    // NaN is replaced before the clamp, which would let it through to the conversion to int below.
    const float gx = std::clamp(std::isnan(u) ? 0.0f : u, 0.0f, 1.0f) * cells;
    const float gz = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * cells;
    // Keeps x + 1 inside the grid at the far edge: with resolution 33 and u = 1, gx is 32, x
    // becomes 31 and fx becomes 1.
    const int x = std::min(static_cast<int>(gx), resolution_ - 2);
    const int z = std::min(static_cast<int>(gz), resolution_ - 2);
    const float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    const float h00 = GetHeight(x, z), h11 = GetHeight(x + 1, z + 1);
    // The cell's two triangles meet on the diagonal fx == fz.
    if (fx >= fz) return h00 + (GetHeight(x + 1, z) - h00) * fx + (h11 - GetHeight(x + 1, z)) * fz;
    // Goes along z first, then x. Heights 0 at the corner, 2 at z + 1 and 3 at the opposite
    // corner, with fx = 0.25 and fz = 0.5, give 0 + 2 * 0.5 + 1 * 0.25 = 1.25.
    return h00 + (GetHeight(x, z + 1) - h00) * fz + (h11 - GetHeight(x, z + 1)) * fx;
}

void TerrainData::SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& heights) {
    for (size_t row = 0; row < heights.size(); ++row) {
        // Added in 64 bits so that a base near the int limit cannot overflow before the range
        // test.
        const long long z = static_cast<long long>(zBase) + static_cast<long long>(row);
        if (z < 0 || z >= resolution_) continue;
        for (size_t col = 0; col < heights[row].size(); ++col) {
            const long long x = static_cast<long long>(xBase) + static_cast<long long>(col);
            if (x < 0 || x >= resolution_) continue;
            const float h = heights[row][col];
            heights_[static_cast<size_t>(z * resolution_ + x)] =
                std::isnan(h) ? 0.0f : std::clamp(h, 0.0f, 1.0f);
        }
    }
}
