#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

namespace navdetail {
inline void ToDt(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }
}  // namespace navdetail

// A built navigation mesh (one Detour tile) with a query object over it.
// Internal to the navigation module.
class NavMeshData {
public:
    static constexpr int kQueryNodes = 4096;

    // Takes the tile made by dtCreateNavMeshData; it is freed with the mesh
    // (also when creation fails). Null and an error text on failure.
    static std::unique_ptr<NavMeshData> Create(unsigned char* tileData, int tileSize, std::string& error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Lists a query may fill (one query at a time), kept so as to spare allocations.
    struct Scratch {
        std::vector<dtPolyRef> polys;
        std::vector<float> verts;
    };
    Scratch& scratch() const { return scratch_; }

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    int polygonCount() const { return polygonCount_; }
    const Vector3& boundsMin() const { return boundsMin_; }
    const Vector3& boundsMax() const { return boundsMax_; }

    // The exact nearest point, within maxDistance, of a polygon passing the filter.
    bool FindNearest(const Vector3& point, float maxDistance, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& nearest) const;
    // The area of a polygon, -1 for an invalid reference.
    int AreaOf(dtPolyRef ref) const;

    // A filter letting through the polygons of the areas in the mask, with
    // the current area costs.
    static dtQueryFilter MakeFilter(int areaMask);
    static unsigned short FlagsOf(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

private:
    NavMeshData() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygonCount_ = 0;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
    mutable Scratch scratch_;
};

}  // namespace engine
