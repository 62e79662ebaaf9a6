/*
 * Owns a Detour mesh with its query object, finds nearest points on it and makes filters from area
 * masks. Create hands the tile's memory to the mesh, and the destructor frees it along with the
 * mesh. FindNearest runs a NearestPolyQuery over a growing box and measures real distances to the
 * polygons that Detour reports for it.
 */
#include "engine/navigation/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/navigation/NavMesh.h"

namespace engine {

namespace {

// Keeps the polygon nearest to a point among those a box query returns.
class NearestPolyQuery final : public dtPolyQuery {
public:
    // Both arguments are kept by reference or pointer, so they must outlive the search.
    NearestPolyQuery(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}

    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, &over))) continue;
            const float d = dtVdistSqr(closest, center_);
            if (d < bestSqr_) {
                bestSqr_ = d;
                bestRef_ = refs[i];
                dtVcopy(best_, closest);
            }
        }
    }

    dtPolyRef bestRef() const { return bestRef_; }
    float bestSqr() const { return bestSqr_; }
    const float* best() const { return best_; }

private:
    const dtNavMeshQuery& query_;
    const float* center_;
    dtPolyRef bestRef_ = 0;
    // Larger than any squared distance expected, so the first polygon measured is taken.
    float bestSqr_ = 3.4e38f;
    float best_[3] = {0, 0, 0};
};

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Create(unsigned char* tileData, int tileSize, std::string& error) {
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->mesh_ = dtAllocNavMesh();
    if (data->mesh_ == nullptr) {
        // The mesh takes over the tile only when init succeeds. Until then it must be freed here,
        // and after that no longer, or it would be freed twice.
        dtFree(tileData);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    if (dtStatusFailed(data->mesh_->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        error = "Detour refused the navigation mesh tile";
        return nullptr;
    }
    data->query_ = dtAllocNavMeshQuery();
    if (data->query_ == nullptr || dtStatusFailed(data->query_->init(data->mesh_, kQueryNodes))) {
        error = "cannot set up navigation mesh queries";
        return nullptr;
    }
    const dtNavMesh* constMesh = data->mesh_;
    for (int t = 0; t < constMesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = constMesh->getTile(t);
        // Tile slots without a header are empty and have no polygons or bounds to read.
        if (tile == nullptr || tile->header == nullptr) continue;
        data->polygonCount_ += tile->header->polyCount;
        data->boundsMin_ = navdetail::FromDt(tile->header->bmin);
        data->boundsMax_ = navdetail::FromDt(tile->header->bmax);
    }
    return data;
}

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMeshData::FindNearest(const Vector3& point, float maxDistance, const dtQueryFilter& filter, dtPolyRef& ref,
                              Vector3& nearest) const {
    ref = 0;
    // Written as a negated comparison so that a NaN distance is refused as well as a negative one.
    if (!(maxDistance >= 0.0f) || polygonCount_ == 0) return false;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
    float center[3];
    navdetail::ToDt(point, center);
    // Grow the box until the best point lies within it: nothing outside the
    // box can then be nearer.
    float extent = maxDistance < 0.5f ? maxDistance : 0.5f;
    if (extent <= 0.0f) extent = 1e-4f;
    for (;;) {
        NearestPolyQuery search(*query_, center);
        const float half[3] = {extent, extent, extent};
        query_->queryPolygons(center, half, &filter, &search);
        const bool last = extent >= maxDistance;
        // With a half size of 0.5, a point found in the box's corner may be 0.8 away while a
        // nearer one, 0.6 straight to the side, lies outside. So 0.8 is not accepted yet and the
        // box grows. The last box has nothing larger to follow, so its best point is taken and
        // checked against maxDistance.
        if (search.bestRef() != 0 && (search.bestSqr() <= extent * extent || last)) {
            if (search.bestSqr() > maxDistance * maxDistance) return false;
            ref = search.bestRef();
            nearest = navdetail::FromDt(search.best());
            return true;
        }
        if (last) return false;
        // For a maxDistance of 5 the half sizes are 0.5, 2 and 5.
        extent = extent * 4.0f < maxDistance ? extent * 4.0f : maxDistance;
    }
}

int NavMeshData::AreaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
    return poly->getArea();
}

dtQueryFilter NavMeshData::MakeFilter(int areaMask) {
    // The last few masks asked for, with the area costs they were made with.
    struct Made {
        int mask = 0;
        std::uint32_t costVersion = 0;
        bool valid = false;
        dtQueryFilter filter;
    };
    // One cache per thread, so no lock is needed. The cost version is part of the match, so a
    // filter made with older area costs is not returned. With four entries replaced in turn, a
    // fifth mask overwrites the oldest.
    thread_local std::array<Made, 4> made;
    thread_local std::size_t next = 0;
    const std::uint32_t version = NavMesh::areaCostVersion();
    for (const Made& m : made) {
        if (m.valid && m.mask == areaMask && m.costVersion == version) return m.filter;
    }
    Made& m = made[next];
    next = (next + 1) % made.size();
    m.filter.setIncludeFlags(FlagsOf(areaMask));
    m.filter.setExcludeFlags(0);
    for (int a = 0; a < NavMesh::kMaxAreas; ++a) m.filter.setAreaCost(a, NavMesh::GetAreaCost(a));
    m.mask = areaMask;
    m.costVersion = version;
    m.valid = true;
    return m.filter;
}

}  // namespace engine
