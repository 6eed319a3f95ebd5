// The endless floor: re-centring on the tile under the player, the player off every tile, a
// floor without nine tiles, and the tiles' settle reports.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Components/InfinityFloor/InfinityFloor.h"
#include "Components/InfinityFloor/InfinityView.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Builds a floor, its tiles and a player in code, moves the player and steps frames, then compares
// where the tiles lie. A tile's position is its lowest corner, so a full grid is described by nine
// corners ten units apart. The floor places its tiles when frames run, which is why each test
// steps once before it moves the player.
class InfinityFloorTest : public EngineTest {
protected:
    // Nine tiles of edge 10 around a centre tile at the origin, in the floor's place order.
    void Build(int tiles = 9) {
        player = GameObject::Create("Player");
        floor = GameObject::Create("Floor")->AddComponent<InfinityFloor>();
        floor->PlayerObject = player;
        floor->size = 10;
        for (int k = 0; k < tiles; ++k) {
            // The tiles get no position here and all start at the origin; spreading them out is
            // the floor's work.
            InfinityView* tile =
                GameObject::Create("Tile " + std::to_string(k))->AddComponent<InfinityView>();
            floor->floorViews.emplace_back(tile);
        }
        // The middle of the centre tile, which covers 0 to 10 on both axes.
        player->transform()->localPosition = {5, 0, 5};
    }
    // A set ignores which tile is where, and tiles on the same spot collapse into one entry, so a
    // gap or an overlap shows up as a difference.
    std::set<std::pair<float, float>> Corners() const {
        std::set<std::pair<float, float>> out;
        for (const auto& tile : floor->floorViews) {
            const Vector3 p = tile->transform()->position();
            out.insert({p.x, p.z});
        }
        return out;
    }
    // x0 and z0 are the lowest corner of the whole grid, not of its centre tile.
    static std::set<std::pair<float, float>> Grid(float x0, float z0) {
        std::set<std::pair<float, float>> out;
        for (float dx : {0.0f, 10.0f, 20.0f})
            for (float dz : {0.0f, 10.0f, 20.0f}) out.insert({x0 + dx, z0 + dz});
        return out;
    }
    GameObject* player = nullptr;
    InfinityFloor* floor = nullptr;
};

TEST_F(InfinityFloorTest, SteppingOntoAnotherTileRecentresTheGrid) {
    Build();
    Step(1);
    EXPECT_EQ(Corners(), Grid(-10, -10));
    // The first index runs along x, the second along z. The pointers are taken before the move
    // because the slots are reassigned by it.
    InfinityView* east = floor->_terrainGrid[2][1].get();
    const std::vector<InfinityView*> west = {floor->_terrainGrid[0][0].get(),
                                             floor->_terrainGrid[0][1].get(),
                                             floor->_terrainGrid[0][2].get()};
    player->transform()->localPosition = {12, 0, 3};
    Step(1);
    EXPECT_EQ(floor->_terrainGrid[1][1].get(), east);
    EXPECT_EQ(Corners(), Grid(0, -10));
    // Only the column left behind moves, from x −10 to 20; the other six tiles keep their places.
    for (InfinityView* tile : west) EXPECT_EQ(tile->transform()->position().x, 20);
}

TEST_F(InfinityFloorTest, APlayerOffEveryTileLeavesTheGridWhereItIs) {
    Build();
    Step(1);
    player->transform()->localPosition = {500, 0, 500};
    Step(3);
    EXPECT_EQ(Corners(), Grid(-10, -10));
}

TEST_F(InfinityFloorTest, AFloorWithoutNineTilesStaysPutAndSaysSoOnce) {
    Build(8);
    Step(3);
    EXPECT_EQ(LoggedCount("needs nine tiles"), 1);
    EXPECT_EQ(Corners().size(), 1u) << "nothing was placed";
}

TEST_F(InfinityFloorTest, ATileReportsOnceAfterStandingStillForItsSettleTime) {
    Build();
    std::vector<InfinityView*> reports;
    InfinityView::OnChange.Add(this, [&](InfinityView* v) { reports.push_back(v); });
    Step(2);  // placed, then 0.25 s of the 0.2 s wait
    EXPECT_TRUE(reports.empty());
    Step(1);
    EXPECT_EQ(reports.size(), 9u) << "every tile, the one at the origin included";
    reports.clear();
    Step(10);
    EXPECT_TRUE(reports.empty()) << "idle after its report";
    player->transform()->localPosition = {12, 0, 3};
    // Tiles that did not move do not start a new wait, so they stay silent.
    Step(6);
    EXPECT_EQ(reports.size(), 3u) << "the column that wrapped";
}

}  // namespace
