// NavMeshBuildSettings: how a navigation mesh is built for one kind of agent (NavMesh::
// GetSettingsByID). Lengths in world units, the slope in degrees.
#pragma once

struct NavMeshBuildSettings {
    // -1 marks settings for an agent id the service does not know; a build refuses them.
    int agentTypeID = 0;
    // The mesh keeps this far from walls and ledges.
    float agentRadius = 0.5f;
    // Headroom an agent needs: lower overhangs are not walkable.
    float agentHeight = 2.0f;
    // Highest step an agent walks up.
    float agentClimb = 0.75f;
    // Steepest walkable ground.
    float agentSlope = 45.0f;
    // Horizontal cell of the voxel grid; the vertical cell is half of it. Smaller is finer and
    // slower (the cost grows with the square of box size ÷ voxel size).
    float voxelSize = 0.5f / 3.0f;
    // Islands smaller than this area (square units) are dropped.
    float minRegionArea = 2.0f;

    friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};
