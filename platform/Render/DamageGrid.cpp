/*
 * Sizes the tile table and marks pixel rectangles in it; Reset must run before any marking, which
 * indexes the table it allocates.
 */
#include "platform/Render/DamageGrid.h"

#include <algorithm>

void DamageGrid::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    // Rounds up: 100 pixels need (100 + 31) >> 5 = 4 columns.
    columns_ = (width + kTileSize - 1) >> kTileShift;
    rows_ = (height + kTileSize - 1) >> kTileShift;
    tiles_.assign(static_cast<size_t>(columns_ * rows_), 0);
}

void DamageGrid::MarkRect(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // y1 is exclusive, so y1 - 1 picks the last row: 10 to 64 marks rows 0 and 1.
    for (int r = y0 >> kTileShift, last = (y1 - 1) >> kTileShift; r <= last; ++r)
        MarkSpan(x0, x1, r << kTileShift);
}
