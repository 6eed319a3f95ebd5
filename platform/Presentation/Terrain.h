// Terrain: ground shaped by a TerrainData, its corner at the object's position (rotation and
// scale of the object do not apply). Data:
//   {"type": "Terrain", "terrainData": {"resolution": 33, "size": [100, 10, 100],
//    "heights": [0, 0.5, ...]}, "materialTemplate": {"asset": "Materials/Grass"}}
// "heights" holds resolution * resolution fractions 0..1 of size.y, row by row from the lowest
// z, each row from the lowest x; left out, the ground is flat. The material's "_BaseColor" colours
// the ground (a grass green without one).
#pragma once

#include <memory>

#include "platform/Core/Component.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/TerrainData.h"

class Terrain : public Component {
public:
    Ref<Material> materialTemplate;

    // The terrain's data: read from scene data (owned by the terrain) or given by setTerrainData
    // (shared with the caller, who keeps it alive). nullptr when there is none.
    TerrainData* terrainData() const { return data_.TryGet(); }
    void setTerrainData(TerrainData* data);
    // Takes the data over: it lives as long as the terrain.
    void setOwnTerrainData(std::unique_ptr<TerrainData> data);

    // The height of the ground under a world point, in world units above the terrain's position;
    // points outside the terrain take the nearest edge's height. 0 without data.
    float SampleHeight(Vector3 worldPosition) const;
    // The terrain's corner: its object's position.
    Vector3 GetPosition() const;

private:
    Ref<TerrainData> data_;
    std::unique_ptr<TerrainData> owned_;
};
