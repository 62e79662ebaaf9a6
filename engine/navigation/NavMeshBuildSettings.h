#pragma once

namespace engine {

// How the navigation mesh is voxelised and for which agent size. Distances
// in world units, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;   // walls and drops are kept this far away
    float agentHeight = 2.0f;   // free height needed above a walkable surface
    float agentClimb = 0.4f;    // step height that is still walkable
    float agentSlope = 45.0f;   // steepest walkable slope
    float voxelSize = 0.25f;    // horizontal cell size
    float voxelHeight = 0.1f;   // vertical cell size
    float minRegionArea = 2.0f; // smaller islands are dropped (square units)
};

}  // namespace engine
