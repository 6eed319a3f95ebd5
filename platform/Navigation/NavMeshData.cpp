/*
 * Reports the bounds and polygon count of the tile now served, or empty values without one.
 */
#include "platform/Navigation/NavMeshData.h"

#include "platform/Navigation/detail/NavMeshTile.h"

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

Bounds NavMeshData::sourceBounds() const {
    return tile_ ? tile_->bounds() : Bounds{};
}

int NavMeshData::polygonCount() const {
    return tile_ ? tile_->polygonCount() : 0;
}
