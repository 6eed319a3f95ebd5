// TerrainData: a square grid of heights over a rectangle of the ground. Sample (x, z) of a grid
// of resolution n lies at (x / (n - 1) * size.x, z / (n - 1) * size.z) from the terrain's corner;
// heights are kept as fractions 0..1 of size.y, so a height in world units is the fraction times
// size.y. Between samples the ground is the two triangles of each grid cell (split along the
// diagonal from (x, z) to (x + 1, z + 1)), which the renderer draws and GetInterpolatedHeight
// samples, so a point on the drawn ground and the sampled height agree.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Object.h"
#include "platform/Math/Vector3.h"

class TerrainData : public Object {
public:
    static constexpr int kMinResolution = 2;
    static constexpr int kMaxResolution = 1025;

    std::string name;

    TerrainData();

    // Samples per side, kMinResolution..kMaxResolution (clamped). Changing it makes the ground
    // flat at height 0.
    int heightmapResolution() const { return resolution_; }
    void setHeightmapResolution(int resolution);
    // Width (x), greatest height (y) and length (z) in world units; each at least 0.
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);

    // Fraction 0..1 of size.y at sample (x, z), clamped to the grid.
    float GetHeightFraction(int x, int z) const;
    // World units above the terrain's corner at sample (x, z), clamped to the grid.
    float GetHeight(int x, int z) const;
    // World units at fractions (u, v) 0..1 of the width and the length, clamped, on the drawn
    // triangles.
    float GetInterpolatedHeight(float u, float v) const;
    // Rows of fractions: heights[z][x] for z from zBase and x from xBase; values clamped to 0..1,
    // rows and columns past the grid dropped; ragged rows are fine.
    void SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& heights);
    // All fractions, row by row (z major): resolution * resolution values.
    const std::vector<float>& heightFractions() const { return heights_; }

    std::string TypeName() const override { return "TerrainData"; }

private:
    int resolution_ = 33;
    Vector3 size_{100, 10, 100};
    std::vector<float> heights_;
};
