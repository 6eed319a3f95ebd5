// DamageGrid: which tiles of a picture were painted, in tiles of 32 x 32 pixels, so that a frame
// restores from the still board's pixels only what the frame before painted over them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class DamageGrid {
public:
    static constexpr int kTileShift = 5;
    static constexpr int kTileSize = 1 << kTileShift;

    // Forgets all marks; sized for a picture of width x height pixels.
    void Reset(int width, int height);
    // Pixels x0 <= x < x1 of row y (already clipped to the picture).
    void MarkSpan(int x0, int x1, int y) {
        uint8_t* row = &tiles_[static_cast<size_t>((y >> kTileShift) * columns_)];
        for (int t = x0 >> kTileShift, last = (x1 - 1) >> kTileShift; t <= last; ++t) row[t] = 1;
    }
    // Pixels x0 <= x < x1, y0 <= y < y1, clipped to the picture.
    void MarkRect(int x0, int y0, int x1, int y1);

    // Calls copy(x0, y0, x1, y1) for each marked run of tiles along a tile row, clipped.
    template <class F>
    void ForEachRun(F copy) const {
        for (int r = 0; r < rows_; ++r) {
            const uint8_t* row = &tiles_[static_cast<size_t>(r * columns_)];
            for (int t = 0; t < columns_;) {
                if (!row[t]) {
                    ++t;
                    continue;
                }
                int end = t;
                while (end < columns_ && row[end]) ++end;
                copy(t << kTileShift, r << kTileShift, std::min(end << kTileShift, width_),
                     std::min((r + 1) << kTileShift, height_));
                t = end;
            }
        }
    }

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint8_t> tiles_;
};
