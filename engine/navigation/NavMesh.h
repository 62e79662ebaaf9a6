#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

// The navigation mesh of the running engine: areas, building and queries.
//
// Areas are numbered 0..15 and shared by every engine of the process: 0
// "Walkable", 1 "Not Walkable", 2 "Jump", then project areas. An area mask
// holds the bit 1 << area of every area that may be used; AllAreas allows all.
// The polygons of area a carry the flag bit 1 << a, so masks above bit 15 are
// ignored.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int kMaxAreas = 16;
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;

    // Areas.
    // The index of the named area, or -1.
    static int GetAreaFromName(std::string_view name);
    // Names an area (3..15; the built-in ones cannot be renamed). A name used
    // by another area is moved to this one. False (logged) for a bad index or name.
    static bool SetAreaName(int index, std::string_view name);
    // Names the first unnamed project area; returns its index, or -1 when none is free.
    static int AddArea(std::string_view name);
    // Names by index; unnamed areas are empty.
    static std::vector<std::string> GetAreaNames();
    // Travel cost per unit length over the area (Walkable 1, Jump 2 by default).
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
    // Changes whenever an area cost may have changed.
    static std::uint32_t areaCostVersion();
    // Forgets project areas and restores the default costs.
    static void ResetAreas();

    // Building.
    // Builds now from every enabled NavMeshSource; false when there is nothing
    // walkable (the mesh is then empty). The engine also builds when a scene
    // has loaded and, lazily, before a query after the sources changed.
    static bool Build();
    // Drops the mesh until the sources change or Build is called.
    static void RemoveAllNavMeshData();
    // True when a mesh with at least one polygon is loaded.
    static bool IsAvailable();
    static int polygonCount();
    static NavMeshBuildSettings buildSettings();
    // Takes effect with the next build (and marks the mesh for rebuilding).
    static void SetBuildSettings(const NavMeshBuildSettings& settings);

    // Queries.
    // The nearest mesh point within maxDistance of sourcePosition on a polygon
    // whose area is in areaMask.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // The nearest point of the mesh boundary (walls and edges to areas outside
    // the mask), measured from the mesh point nearest to sourcePosition, which
    // may lie far off the mesh. hit.distance is from that mesh point to the edge.
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask);
    // A path from the mesh point near sourcePosition to the one near
    // targetPosition (each within 2 units). True for complete and partial paths.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
    // Traces a straight line over the mesh surface; true when it stops at an
    // edge before reaching targetPosition (hit then holds the edge point).
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask);
};

}  // namespace engine
