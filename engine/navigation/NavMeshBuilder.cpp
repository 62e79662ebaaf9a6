/*
 * Turns boxes and triangle meshes into a Detour tile through the steps of Recast: voxelise,
 * filter, mark areas, erode, form regions, trace contours and make polygons. Build first sorts the
 * shapes into ground, obstacles and area volumes, and checks the size of the voxel grid before
 * allocating it. Obstacles are used twice, as triangles in the voxels and as footprints that carve
 * the floor. A failed step ends the build with result.error set, while an unusable shape only adds
 * a warning. Without walkable ground the result has neither data nor error.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

namespace {

constexpr int kMaxGridCells = 2048;  // per side of the voxel grid
constexpr float kMaxVoxelGrowth = 16.0f;  // a larger ground may coarsen the voxels this much, no more
constexpr int kMaxVertsPerPoly = 6;

// Collects Recast's error lines.
class BuildContext final : public rcContext {
public:
    // Logging stays enabled, because rcContext hands messages to doLog only then; just the timers
    // are switched off.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(message, static_cast<std::size_t>(length));
    }
};

// Recast's objects must go back through its own free functions. With these deleters an early
// return from Build releases whatever exists at that point.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Recast area ids: 0 is "no area", RC_WALKABLE_AREA plain ground; project
// areas keep their index.
unsigned char RecastArea(int area) {
    // The numberings clash at the low end: Not Walkable is 1 in the engine but 0 in Recast, and
    // the engine's 0 is plain ground. These two are translated; Jump (2) and the project areas
    // pass through.
    if (area == NavMesh::kNotWalkableArea) return RC_NULL_AREA;
    if (area == NavMesh::kWalkableArea) return RC_WALKABLE_AREA;
    return static_cast<unsigned char>(area);
}
// Only plain ground needs translating back, since Recast makes no polygons from the empty area.
int EngineArea(unsigned char recastArea) {
    return recastArea == RC_WALKABLE_AREA ? NavMesh::kWalkableArea : static_cast<int>(recastArea);
}

// Triangles in world space, as Recast takes them.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;

    // Returns the index of the new vertex: when the list has grown to 9 floats, that is 9 / 3 - 1
    // = 2.
    int AddVertex(const Vector3& v) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
        return static_cast<int>(verts.size() / 3) - 1;
    }
    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Units(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::array<Vector3, 8> BoxCorners(const NavMeshBuilder::Shape& s) {
    std::array<Vector3, 8> corners;
    // A negative size is the same box.
    const Vector3 half(std::fabs(s.size.x) * 0.5f, std::fabs(s.size.y) * 0.5f, std::fabs(s.size.z) * 0.5f);
    // The bits of i choose the side: 1 for +x, 2 for +y, 4 for +z, so corner 5 is (+x, -y, +z).
    // kFaces in AddBox relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(s.center.x + ((i & 1) ? half.x : -half.x), s.center.y + ((i & 2) ? half.y : -half.y),
                            s.center.z + ((i & 4) ? half.z : -half.z));
        corners[static_cast<std::size_t>(i)] = s.localToWorld.MultiplyPoint3x4(local);
    }
    return corners;
}

// A box whose corners are all finite and that covers ground: some width and
// depth in world space, and some height too unless it is a walkable surface.
// Others are left out with a warning (a box without width or depth would give
// Recast a grid without cells).
bool BoxIsUsable(const NavMeshBuilder::Shape& s, std::vector<std::string>& warnings) {
    const std::array<Vector3, 8> corners = BoxCorners(s);
    Vector3 min = corners[0];
    Vector3 max = corners[0];
    for (const Vector3& c : corners) {
        if (!Finite(c)) {
            warnings.push_back(s.name + ": its box has non-finite corners; it is ignored");
            return false;
        }
        min = Vector3::Min(min, c);
        max = Vector3::Max(max, c);
    }
    const Vector3 extent = max - min;
    std::string missing;
    if (!(extent.x > 0.0f)) missing = "width (x)";
    if (!(extent.z > 0.0f)) missing += (missing.empty() ? "" : " and ") + std::string("depth (z)");
    if (!(extent.y > 0.0f) && s.kind != NavMeshSourceKind::Walkable) {
        missing += (missing.empty() ? "" : " and ") + std::string("height (y)");
    }
    if (missing.empty()) return true;
    warnings.push_back(s.name + ": its box spans " + Units(extent.x) + " x " + Units(extent.y) + " x " +
                       Units(extent.z) + " units in the world, no " + missing + "; it is ignored");
    return false;
}

// The twelve triangles of a box, each facing out of the box (Recast takes
// counter-clockwise seen from the front in its right-handed view, which is
// the engine's clockwise).

void AddBox(const NavMeshBuilder::Shape& s, TriangleSoup& soup) {
    struct Face {
        std::array<int, 4> corners;
        Vector3 normal;
    };
    // The corners run around the face, so entries 0, 1, 2 and 0, 2, 3 split it into two triangles.
    // The direction of the run is free, as the winding is corrected below.
    static const Face kFaces[6] = {
        {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
        {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
    };
    const std::array<Vector3, 8> c = BoxCorners(s);
    const int base = soup.vertexCount();
    for (const Vector3& v : c) soup.AddVertex(v);
    for (const Face& f : kFaces) {
        // The transformed axis points from the box's centre towards this face even if the matrix
        // mirrors or shears, so its dot product with n shows which way the triangle faces.
        const Vector3 outward = s.localToWorld.MultiplyVector(f.normal);
        for (int t = 0; t < 2; ++t) {
            int a = f.corners[0];
            int b = f.corners[static_cast<std::size_t>(1 + t)];
            int d = f.corners[static_cast<std::size_t>(2 + t)];
            const Vector3 n = Vector3::Cross(c[static_cast<std::size_t>(b)] - c[static_cast<std::size_t>(a)],
                                             c[static_cast<std::size_t>(d)] - c[static_cast<std::size_t>(a)]);
            if (n.sqrMagnitude() < 1e-12f) continue;  // flat box: this face has no area
            // Exchanging two corners reverses the winding. Recast judges ground by the upward part
            // of the normal, so a top face wound the other way would not be walkable.
            if (Vector3::Dot(n, outward) < 0.0f) std::swap(b, d);
            soup.tris.push_back(base + a);
            soup.tris.push_back(base + b);
            soup.tris.push_back(base + d);
        }
    }
}

// On false the soup is unchanged, and Build does not list the shape among the grounds.
bool AddMesh(const NavMeshBuilder::Shape& s, TriangleSoup& soup, std::vector<std::string>& warnings) {
    if (s.vertices == nullptr || s.triangles == nullptr) return false;
    const auto& verts = *s.vertices;
    const auto& tris = *s.triangles;
    if (tris.size() % 3 != 0) {
        warnings.push_back(s.name + ": triangle list length " + std::to_string(tris.size()) +
                           " is not a multiple of 3; the last indices are ignored");
    }
    // All vertices are checked before the first is added, so a rejected mesh leaves nothing
    // behind. A bad vertex counts even if no triangle uses it, because the grid bounds are taken
    // over all vertices.
    for (const Vector3& v : verts) {
        if (!Finite(s.localToWorld.MultiplyPoint3x4(v))) {
            warnings.push_back(s.name + ": its mesh has non-finite vertices; it is ignored");
            return false;
        }
    }
    // Shifts the mesh's own indices past the vertices already in the soup: with base 8, index 2
    // becomes 10.
    const int base = soup.vertexCount();
    for (const Vector3& v : verts) soup.AddVertex(s.localToWorld.MultiplyPoint3x4(v));
    // Mirroring transforms turn the faces over.
    const bool mirrored = s.localToWorld.determinant() < 0.0f;
    int skipped = 0;
    // The bound stops before an incomplete triple: 8 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        const int n = static_cast<int>(verts.size());
        // Tested before base is added; afterwards a bad index could hit a vertex of another shape
        // or run past the list.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++skipped;
            continue;
        }
        soup.tris.push_back(base + a);
        soup.tris.push_back(base + (mirrored ? c : b));
        soup.tris.push_back(base + (mirrored ? b : c));
    }
    if (skipped > 0) {
        warnings.push_back(s.name + ": " + std::to_string(skipped) +
                           " triangle(s) with vertex indices out of range were ignored");
    }
    return true;
}

// The outline of a box seen from above (convex hull of its corners in x-z),
// with its height range.
struct Footprint {
    std::vector<float> verts;  // x, y, z per hull point
    float minY = 0.0f;
    float maxY = 0.0f;
    Vector3 min;
    Vector3 max;
    bool axisAligned = false;
};

Footprint BoxFootprint(const NavMeshBuilder::Shape& s) {
    const std::array<Vector3, 8> c = BoxCorners(s);
    Footprint f;
    f.min = f.max = c[0];
    for (const Vector3& v : c) {
        f.min = Vector3::Min(f.min, v);
        f.max = Vector3::Max(f.max, v);
    }
    f.minY = f.min.y;
    f.maxY = f.max.y;
    const Matrix4x4& m = s.localToWorld;
    constexpr float eps = 1e-5f;
    // Without off-diagonal terms the bounds are the exact outline, and marking a box is enough. A
    // box turned by 90 degrees has such terms and takes the polygon route.
    f.axisAligned = std::fabs(m.m01) < eps && std::fabs(m.m02) < eps && std::fabs(m.m10) < eps &&
                    std::fabs(m.m12) < eps && std::fabs(m.m20) < eps && std::fabs(m.m21) < eps;
    // Monotone chain hull in x-z.
    std::vector<Vector3> pts(c.begin(), c.end());
    // The chain needs the points ordered by x, then z: one pass runs up the order for one side of
    // the hull, the next runs back for the other.
    std::sort(pts.begin(), pts.end(), [](const Vector3& a, const Vector3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    // The sign tells which way o, a, b turn. Both passes drop the middle point at 0 or less, which
    // removes points on a straight line and duplicates; the 8 corners of an upright box thus
    // become 4.
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(pts.size() * 2);
    std::size_t k = 0;
    for (const Vector3& p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The scan starts at the last point but one, as the last is already on the hull. lower keeps
    // this pass from removing points of the first.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The second pass ends on the point where the first began, so the final entry is a repeat.
    hull.resize(k > 0 ? k - 1 : 0);
    for (const Vector3& p : hull) {
        f.verts.push_back(p.x);
        // Fills the x, y, z triple only; the height range for marking is passed separately.
        f.verts.push_back(f.minY);
        f.verts.push_back(p.z);
    }
    return f;
}

// Gives the floor under the footprint between hmin and hmax the area. An outline of fewer than
// three points (9 floats) that is not axis-aligned marks nothing.
void MarkFootprint(rcContext& ctx, const Footprint& f, float hmin, float hmax, unsigned char area,
                   rcCompactHeightfield& chf) {
    if (f.axisAligned) {
        const float bmin[3] = {f.min.x, hmin, f.min.z};
        const float bmax[3] = {f.max.x, hmax, f.max.z};
        rcMarkBoxArea(&ctx, bmin, bmax, area, chf);
    } else if (f.verts.size() >= 9) {
        rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), hmin, hmax, area, chf);
    }
}

bool Fail(NavMeshBuilder::Result& result, const BuildContext& ctx, std::string_view step) {
    result.error = std::string("navigation mesh build failed at ") + std::string(step);
    if (!ctx.errors.empty()) result.error += ": " + ctx.errors;
    return false;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::Build(const std::vector<Shape>& shapes, const NavMeshBuildSettings& settings) {
    Result result;
    BuildContext ctx;

    // Ground and obstacles as triangles.
    TriangleSoup walkable;
    TriangleSoup obstacles;
    std::vector<const Shape*> volumes;
    std::vector<const Shape*> grounds;
    std::vector<Footprint> obstacleFootprints;
    for (const Shape& s : shapes) {
        if (s.kind == NavMeshSourceKind::WalkableMesh) {
            if (AddMesh(s, walkable, result.warnings)) grounds.push_back(&s);
            continue;
        }
        if (!BoxIsUsable(s, result.warnings)) continue;
        switch (s.kind) {
            case NavMeshSourceKind::Walkable:
                AddBox(s, walkable);
                grounds.push_back(&s);
                break;
            case NavMeshSourceKind::Obstacle:
                AddBox(s, obstacles);
                obstacleFootprints.push_back(BoxFootprint(s));
                break;
            case NavMeshSourceKind::AreaVolume:
                // A volume with a negative area index is left out.
                if (s.area >= 0) volumes.push_back(&s);
                break;
            case NavMeshSourceKind::WalkableMesh: break;
        }
    }
    if (walkable.triangleCount() == 0) return result;  // nothing to walk on: an empty mesh

    // Settings in voxels. Odd values (zero or negative sizes) fall back to usable ones.
    const float cs = settings.voxelSize > 0.01f ? settings.voxelSize : 0.01f;
    const float ch = settings.voxelHeight > 0.01f ? settings.voxelHeight : 0.01f;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = Mathf::Clamp(settings.agentSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so the voxels allow no more than the
    // settings do. The defaults give 2.0 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.4 / 0.25 = 1.6, hence 2
    // cells of radius. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.agentClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cs)));
    // Lengths and areas are in cells as well: 12 / 0.25 = 48 cells of edge, and 2 square units are
    // 2 / 0.0625 = 32 cells. mergeRegionArea is a plain cell count and does not follow the voxel
    // size.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = std::max(0, static_cast<int>(settings.minRegionArea / (cs * cs)));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cs * 6.0f;  // keep above 0: this Recast version crashes without sampling
    cfg.detailSampleMaxError = ch;

    // Only the ground sets the bounds. Obstacle parts beyond them are clipped by the rasteriser,
    // as there is no floor to block.
    rcCalcBounds(walkable.verts.data(), walkable.vertexCount(), cfg.bmin, cfg.bmax);
    // Half a voxel off the ground's base: surfaces at round heights then fall
    // mid-voxel, and their voxel tops lie at most half a voxel above them.
    cfg.bmin[1] -= ch * 2.5f;
    cfg.bmax[1] += settings.agentHeight + ch * 2.0f;
    // The grid must have cells, and not absurdly many.
    auto refuse = [&](const std::string& why) {
        // grounds cannot be empty here, since walkable triangles come only from shapes that were
        // added to it.
        std::string names = grounds.front()->name;
        if (grounds.size() > 1) names += " and " + std::to_string(grounds.size() - 1) + " more";
        result.error = "navigation mesh: the walkable sources (" + names + ") " + why + "; no navigation mesh is built";
    };
    const float width = cfg.bmax[0] - cfg.bmin[0];
    const float depth = cfg.bmax[2] - cfg.bmin[2];
    const float extent = std::max(width, depth);
    const float largest = static_cast<float>(kMaxGridCells - 1) * cs * kMaxVoxelGrowth;
    // At a voxel size of 0.25 the limit is 2047 * 0.25 * 16 = 8188 units. The negated comparison
    // also refuses a NaN extent, and the test must precede the conversion to whole cells.
    if (!(extent <= largest)) {
        refuse("span " + Units(width) + " x " + Units(depth) + " units, more than the " + Units(largest) +
               " that a grid of " + std::to_string(kMaxGridCells) + " cells of at most " + Units(cs * kMaxVoxelGrowth) +
               " covers");
        return result;
    }
    const float rise = cfg.bmax[1] - cfg.bmin[1];
    // Recast keeps span heights in a limited number of bits, so ground rising through more voxels
    // than this cannot be stored.
    if (!(rise / ch <= static_cast<float>(RC_SPAN_MAX_HEIGHT))) {
        refuse("span " + Units(rise) + " units in height, more than the " +
               Units(static_cast<float>(RC_SPAN_MAX_HEIGHT) * ch) + " that voxels of height " + Units(ch) + " cover");
        return result;
    }
    // Coarsens the cells until the longer side fits. For 1000 units at 0.25, 4000 cells are too
    // many, so cs becomes 1000 / 2047, about 0.489. The values counted in cells must follow: the
    // default radius drops from 2 cells to 1 and the smallest region from 32 to 8.
    if (extent / cfg.cs > static_cast<float>(kMaxGridCells - 1)) {
        cfg.cs = extent / static_cast<float>(kMaxGridCells - 1);
        result.warnings.push_back("navigation mesh: the walkable area (" + std::to_string(extent) +
                                  " units) is too large for the voxel size " + std::to_string(cs) +
                                  "; using " + std::to_string(cfg.cs));
        cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cfg.cs)));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.minRegionArea = std::max(0, static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs)));
        cfg.detailSampleDist = cfg.cs * 6.0f;
    }
    // Rounds to the nearest cell, so a strip 0.1 wide at cells of 0.25 gives 0.4 + 0.5 = 0.9, cut
    // to 0 cells, and is refused below.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        refuse("cover " + Units(width) + " x " + Units(depth) + " units, less than one cell of " + Units(cfg.cs) +
               " x " + Units(cfg.cs));
        return result;
    }

    // Voxelise: ground first, then obstacles, so that a span merged from both
    // keeps the obstacle's (empty) area.
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(result, ctx, "heightfield");
        return result;
    }
    // Starts with no area anywhere; the next call marks only the triangles that are flatter than
    // the slope limit.
    std::vector<unsigned char> areas(static_cast<std::size_t>(walkable.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walkable.verts.data(), walkable.vertexCount(),
                            walkable.tris.data(), walkable.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, walkable.verts.data(), walkable.vertexCount(), walkable.tris.data(), areas.data(),
                              walkable.triangleCount(), *solid, cfg.walkableClimb)) {
        Fail(result, ctx, "ground rasterisation");
        return result;
    }
    if (obstacles.triangleCount() > 0) {
        std::vector<unsigned char> none(static_cast<std::size_t>(obstacles.triangleCount()), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, obstacles.verts.data(), obstacles.vertexCount(), obstacles.tris.data(),
                                  none.data(), obstacles.triangleCount(), *solid, cfg.walkableClimb)) {
            Fail(result, ctx, "obstacle rasterisation");
            return result;
        }
    }
    // This filter makes low steps within the climb walkable again, so it runs before the two that
    // remove ledges and places with too little headroom; run later, it could bring some of those
    // back.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        Fail(result, ctx, "compact heightfield");
        return result;
    }
    // No later step reads the heightfield, so it is freed before they allocate their own data.
    solid.reset();

    // Area volumes paint the floor inside them; then obstacles carve the
    // floor they stand on, however low they are, and Not Walkable volumes
    // remove theirs (empty areas are applied last so nothing paints them back).
    // All before the erosion, so the agent radius is kept from them too.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const Shape* a, const Shape* b) { return a->area < b->area; });
    // In ascending order the highest area index paints last and wins where volumes overlap: areas
    // 3 and 5 leave 5.
    for (const Shape* v : volumes) {
        if (v->area == NavMesh::kNotWalkableArea) continue;
        const Footprint f = BoxFootprint(*v);
        // The extra voxel below keeps a floor level with the volume's underside inside the range
        // despite the rounding to voxels.
        MarkFootprint(ctx, f, f.minY - cfg.ch, f.maxY, RecastArea(v->area), *chf);
    }
    // Lowers the carving range by the climb, so with a climb of 0.4 an obstacle hovering 0.3 above
    // the floor still removes it.
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    for (const Footprint& f : obstacleFootprints) MarkFootprint(ctx, f, f.minY - climb, f.maxY, RC_NULL_AREA, *chf);
    for (const Shape* v : volumes) {
        if (v->area != NavMesh::kNotWalkableArea) continue;
        const Footprint f = BoxFootprint(*v);
        MarkFootprint(ctx, f, f.minY - cfg.ch, f.maxY, RC_NULL_AREA, *chf);
    }

    // Pulls the floor back from its borders, carved ones included, by the agent's radius, so that
    // paths can later treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        Fail(result, ctx, "erosion");
        return result;
    }
    // The regions grow along this distance field, so it must exist before rcBuildRegions.
    if (!rcBuildDistanceField(&ctx, *chf)) {
        Fail(result, ctx, "distance field");
        return result;
    }
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(result, ctx, "regions");
        return result;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Fail(result, ctx, "contours");
        return result;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        Fail(result, ctx, "polygons");
        return result;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Samples the ground heights inside the polygons from chf, which is why chf is kept until this
    // step is done.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Fail(result, ctx, "detail mesh");
        return result;
    }
    chf.reset();
    contours.reset();
    if (pmesh->npolys == 0) return result;  // everything was eroded or carved away

    // Polygon area = engine area; flags = its mask bit, which the query filters test.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = EngineArea(pmesh->areas[i]);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        // Area 3 gets the flag 1 << 3 = 8. An index of 16 or more gets no flag, so no area mask
        // can select it.
        pmesh->flags[i] = area < NavMesh::kMaxAreas ? static_cast<unsigned short>(1u << area) : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's sizes in world units, whereas cfg holds them in voxels.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Must be the cell size after any coarsening, because the polygon vertices are counted in
    // those cells; the size from the settings would shrink the mesh.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    // Detour numbers the vertices of a tile with 16 bits, so a mesh with too many of them fails
    // here although all Recast steps succeeded.
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
        result.error = "navigation mesh build failed: Detour could not pack " + std::to_string(pmesh->nverts) +
                       " vertices and " + std::to_string(pmesh->npolys) + " polygons into a tile";
        return result;
    }
    result.data = NavMeshData::Create(tile, tileSize, result.error);
    return result;
}

}  // namespace engine
