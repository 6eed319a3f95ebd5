/*
 * Keeps a 3 by 3 block of tiles around a player. Start copies floorViews into _terrainGrid; Update
 * then finds the tile under the player and, when that is not the centre, shifts the grid entries
 * until it is and places the outer tiles around it. GridReady guards both paths, so a grid with a
 * missing tile is never moved.
 */
#include "Components/InfinityFloor/InfinityFloor.h"

#include "Components/Helper/WarnOnce.h"
#include "Components/InfinityFloor/InfinityView.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<InfinityFloor> registration("InfinityFloor", 0, [](auto& t) {
    t.Field("PlayerObject", &InfinityFloor::PlayerObject);
    t.Field("floorViews", &InfinityFloor::floorViews);
    t.Field("size", &InfinityFloor::size);
});

// -1 wraps to 2 and 3 to 0.
int Wrap(int k) {
    return (k + 3) % 3;
}
}  // namespace

bool InfinityFloor::GridReady() {
    for (const auto& column : _terrainGrid)
        for (const auto& tile : column)
            if (!tile) {
                WarnOnce(warned_, [&] {
                    return "InfinityFloor on " + name() +
                           ": needs nine live tiles in floorViews, staying put";
                });
                return false;
            }
    return true;
}

void InfinityFloor::Start() {
    if (floorViews.size() != kTileCount) {
        WarnOnce(warned_, [&] {
            return "InfinityFloor on " + name() + ": needs nine tiles in floorViews, has " +
                   std::to_string(floorViews.size());
        });
        // The grid stays empty here, so GridReady refuses every later Update; the shared warned_
        // keeps it from logging again.
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) _terrainGrid[i][j] = floorViews[3 * i + j];
    UpdateTerrainPositionsAndNeighbors();
}

void InfinityFloor::UpdateTerrainPositionsAndNeighbors() {
    if (!GridReady()) return;
    // The centre tile stays put and anchors the rest: with size 10, [0][0] lands at x -10 and z
    // +10 from it.
    const Vector3 centre = _terrainGrid[1][1]->transform()->position();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;
            _terrainGrid[i][j]->transform()->SetPosition(
                centre +
                Vector3(static_cast<float>(i - 1) * size, 0, static_cast<float>(1 - j) * size));
        }
    // Done after placing, so no tile carries a settle wait over from its former place.
    for (auto& column : _terrainGrid)
        for (auto& tile : column) tile->Check();
}

void InfinityFloor::Update() {
    const GameObject* player = PlayerObject.TryGet();
    if (!player || !GridReady()) return;
    const Vector3 p = player->transform()->position();
    int foundI = 1, foundJ = 1;  // no tile found: no shift
    bool found = false;
    for (int i = 0; i < 3 && !found; ++i)
        for (int j = 0; j < 3 && !found; ++j) {
            const Vector3 q = _terrainGrid[i][j]->transform()->position();
            // Height is ignored. Both edges count as inside, so on a shared edge the first tile in
            // scan order wins.
            if (q.x <= p.x && p.x <= q.x + size && q.z <= p.z && p.z <= q.z + size) {
                foundI = i;
                foundJ = j;
                found = true;
            }
        }
    if (found && foundI == 1 && foundJ == 1) return;
    const int a = 1 - foundI, b = 1 - foundJ;
    std::array<std::array<Ref<InfinityView>, 3>, 3> next;
    // Player on [2][1]: a is -1 and b is 0, so column 2 goes to 1, column 1 to 0, and column 0
    // wraps to 2. A separate array keeps entries from being overwritten before they are read.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) next[Wrap(i + a)][Wrap(j + b)] = _terrainGrid[i][j];
    _terrainGrid = next;
    UpdateTerrainPositionsAndNeighbors();
}
