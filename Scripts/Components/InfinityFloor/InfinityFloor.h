// InfinityFloor: nine square tiles of edge `size` in a 3 × 3 grid around the tile under
// `PlayerObject`; when the player steps onto another tile the grid is re-centred on it and the
// row or column left behind jumps to the far side.
//
// Grid places [i][j]: i is the x column (0 lowest x), j the z row in reverse (0 highest z);
// [1][1] is the centre. A tile's position is its corner of lowest x and z. A floor without
// exactly nine tiles is a scene fault: logged once, and the floor stays as placed.
#pragma once

#include <array>
#include <vector>

#include "platform/Core/Component.h"

class InfinityView;

class InfinityFloor : public Component {
public:
    static constexpr int kTileCount = 9;

    Ref<GameObject> PlayerObject;
    std::vector<Ref<InfinityView>> floorViews;  // the nine tiles; [3 i + j] goes to place [i][j]
    float size = 0;                             // a tile's edge, world units
    std::array<std::array<Ref<InfinityView>, 3>, 3> _terrainGrid;

    // Places the eight outer tiles around the centre one and clears every tile's pending move.
    void UpdateTerrainPositionsAndNeighbors();

protected:
    void Start() override;
    void Update() override;

private:
    // False (logged once) unless the grid holds nine live tiles.
    bool GridReady();
    bool warned_ = false;
};
