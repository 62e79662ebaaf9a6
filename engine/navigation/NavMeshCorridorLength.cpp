/*
 * Computes the length of the pulled path through a Detour corridor and reuses the legs beyond the
 * first corner from one call to the next. Measure first looks for that corner alone, with FindLead
 * or, where FindLead gives up, with the query itself. If the corner, the target, the generation
 * and the polygons after the corner match what was kept, only the first leg is measured anew.
 * Otherwise MeasureAll pulls the whole path and keeps its later legs. The reuse depends on
 * FindLead giving the same points as findStraightPath, so both must follow the same steps.
 */
#include "engine/navigation/NavMeshCorridorLength.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

namespace {

// With 64-bit polygon references, copying the path into the kept polygons would cut off their
// upper bits and different polygons could compare equal.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the corridor's polygons are kept as unsigned int");

float Leg(const float* a, const float* b) { return Vector3::Distance(navdetail::FromDt(a), navdetail::FromDt(b)); }

// Compares exactly, without a tolerance: even 0.0 and -0.0 differ, which costs a new measurement
// but never reuses legs for another point.
bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

}  // namespace

// findStraightPath pulls the path as a funnel: each corner it appends
// restarts the funnel at that corner from the portal after it, so what
// follows a corner is fixed by the corner, that portal's index in the
// corridor and the polygons and target from there on. Asked for two points
// only, it stops right after the first corner, whose polygon reference names
// that portal.
float NavMeshCorridorLength::Measure(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation) {
    const int count = corridor.getPathCount();
    if (count == 0) {
        Reset();
        return 0.0f;
    }
    const dtPolyRef* path = corridor.getPath();
    Lead lead;
    // False means FindLead could not settle the answer, and the query then overwrites whatever it
    // left in lead. True can still carry a failed or partial status.
    if (!FindLead(query, corridor, generation, lead)) {
        lead.status = query.findStraightPath(corridor.getPos(), corridor.getTarget(), path, count, lead.verts,
                                             lead.flags, lead.refs, &lead.count, 2, 0);
    }
    const float* verts = lead.verts;
    const unsigned char* flags = lead.flags;
    const dtPolyRef* refs = lead.refs;
    const int found = lead.count;
    const dtStatus status = lead.status;
    if (dtStatusFailed(status)) {
        Reset();
        return 0.0f;
    }
    // The search ended at its first corner: the end, or the last polygon it could reach.
    if (found < 2) return 0.0f;
    // With no corner before the end, the path is one straight leg, so there is nothing to look up
    // or keep.
    if ((flags[1] & DT_STRAIGHTPATH_END) != 0 || dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        return 0.0f + Leg(&verts[0], &verts[3]);
    }

    // The polygons the funnel goes on with after the first corner.
    const dtPolyRef* after = std::find(path + 1, path + count, refs[1]);
    // The corner's reference is the polygon entered there. In a corridor A B C D with the corner
    // between B and C it is C, so the rest is C D. The rest stays the same when A is dropped as
    // the agent moves on. A reference that occurs twice could name either place.
    if (after == path + count || std::find(after + 1, path + count, refs[1]) != path + count) {
        // Not found or not alone: the place of the corner is not known.
        Reset();
        return MeasureAll(query, corridor, generation, nullptr, 0);
    }
    const std::size_t rest = static_cast<std::size_t>(path + count - after);
    // The sizes are compared before std::equal, which would otherwise read past the end of the
    // path when fewer polygons are left than were kept.
    if (generation_ == generation && rest == rest_.size() && SameBits(first_, &verts[3]) &&
        SameBits(target_, corridor.getTarget()) && std::equal(rest_.begin(), rest_.end(), after)) {
        // The legs are added in the same order as in MeasureAll, starting from zero, so rounding
        // gives the same sum on both routes.
        ++reused_;
        float total = 0.0f;
        total += Leg(&verts[0], &verts[3]);
        for (const float leg : legs_) total += leg;
        return total;
    }
    return MeasureAll(query, corridor, generation, &verts[3], rest);
}

namespace {

// Failed ends the path at the polygon reached so far, as the query does, while Unhandled makes
// FindLead give up and leave the whole search to the query.
enum class Portal { Found, Failed, Unhandled };

// dtNavMeshQuery::getPortalPoints for two ground polygons of one tile.
Portal PortalPoints(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, float* left, float* right) {
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly))) return Portal::Failed;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly))) return Portal::Failed;
    if (fromPoly->getType() != DT_POLYTYPE_GROUND || toPoly->getType() != DT_POLYTYPE_GROUND) return Portal::Unhandled;
    const dtLink* link = nullptr;
    // Links form a list through the tile's link array, and the first one leading to the next
    // polygon gives the shared edge.
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    if (link == nullptr) return Portal::Failed;
    // A side other than 0xff marks a link across a tile border, which may cover just part of the
    // edge and would need clipping.
    if (link->side != 0xff) return Portal::Unhandled;
    const int v0 = fromPoly->verts[link->edge];
    // The remainder closes the polygon: in one with 5 vertices, edge 4 runs from vertex 4 back to
    // vertex 0.
    const int v1 = fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)];
    dtVcopy(left, &fromTile->verts[v0 * 3]);
    dtVcopy(right, &fromTile->verts[v1 * 3]);
    return Portal::Found;
}

// appendVertex of findStraightPath with room for two points: true when the
// second one was added (the search then stops).
bool Append(NavMeshCorridorLength::Lead& lead, const float* pos, unsigned char flags, dtPolyRef ref) {
    // A point that coincides with the previous one replaces its flags and reference instead of
    // adding a leg without length. The count stays the same, so the search goes on.
    if (lead.count > 0 && dtVequal(&lead.verts[(lead.count - 1) * 3], pos)) {
        lead.flags[lead.count - 1] = flags;
        lead.refs[lead.count - 1] = ref;
        return false;
    }
    dtVcopy(&lead.verts[lead.count * 3], pos);
    lead.flags[lead.count] = flags;
    lead.refs[lead.count] = ref;
    ++lead.count;
    if (lead.count >= 2) {
        // A full buffer is the expected outcome here, since two points are all that Measure asks
        // for.
        lead.status = DT_SUCCESS | DT_BUFFER_TOO_SMALL;
        return true;
    }
    return false;
}

}  // namespace

// The string pulling of findStraightPath, step by step, up to its second point.
bool NavMeshCorridorLength::FindLead(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation,
                                     Lead& lead) {
    const dtNavMesh* mesh = query.getAttachedNavMesh();
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    const float* startPos = corridor.getPos();
    const float* endPos = corridor.getTarget();
    if (mesh == nullptr || count <= 0 || path[0] == 0 || !dtVisfinite(startPos) || !dtVisfinite(endPos)) return false;
    lead = Lead();

    // The start moved onto the first polygon's boundary: kept where the polygon holds it.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(path[0], &tile, &poly)) || poly->getType() != DT_POLYTYPE_GROUND) {
        return false;
    }
    float polyVerts[DT_VERTS_PER_POLYGON * 3];
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i) dtVcopy(&polyVerts[i * 3], &tile->verts[poly->verts[i] * 3]);
    float start[3];
    // The test ignores height, so a start inside the polygon keeps its own y value. Only a start
    // outside is moved to the boundary.
    if (dtPointInPolygon(startPos, polyVerts, nv)) {
        dtVcopy(start, startPos);
    } else if (dtStatusFailed(query.closestPointOnPolyBoundary(path[0], startPos, start))) {
        return false;
    }
    const dtPolyRef last = path[count - 1];
    // The end point depends on the last polygon, the target and the generation, so it is kept
    // while the start moves and the target stays.
    if (endGeneration_ != generation || endRef_ != last || !SameBits(endAsked_, endPos)) {
        if (dtStatusFailed(query.closestPointOnPolyBoundary(last, endPos, end_))) {
            // The failed call may have left end_ changed, so -1 marks it as not usable. This
            // relies on callers not passing -1 as a generation.
            endGeneration_ = -1;
            return false;
        }
        endGeneration_ = generation;
        endRef_ = last;
        dtVcopy(endAsked_, endPos);
    }
    const float* end = end_;

    if (Append(lead, start, DT_STRAIGHTPATH_START, path[0])) return true;
    if (count > 1) {
        float apex[3];
        float portalLeft[3];
        float portalRight[3];
        dtVcopy(apex, start);
        // Both sides start at the apex, an empty funnel, which lets the first portal be taken over
        // without a crossing test.
        dtVcopy(portalLeft, apex);
        dtVcopy(portalRight, apex);
        int apexIndex = 0;
        int leftIndex = 0;
        int rightIndex = 0;
        dtPolyRef leftRef = path[0];
        dtPolyRef rightRef = path[0];
        // The last pass has no portal and uses the end point for both sides, so the funnel closes
        // on the target.
        for (int i = 0; i < count; ++i) {
            float left[3];
            float right[3];
            if (i + 1 < count) {
                const Portal portal = PortalPoints(*mesh, path[i], path[i + 1], left, right);
                if (portal == Portal::Unhandled) return false;
                if (portal == Portal::Failed) {
                    // Ends at the last polygon that could be reached.
                    float reached[3];
                    if (dtStatusFailed(query.closestPointOnPolyBoundary(path[i], endPos, reached))) {
                        // True here means that the search is finished, not that it succeeded.
                        // Measure sees the failed status and returns 0.
                        lead.status = DT_FAILURE | DT_INVALID_PARAM;
                        return true;
                    }
                    Append(lead, reached, 0, path[i]);
                    lead.status = DT_SUCCESS | DT_PARTIAL_RESULT | (lead.count >= 2 ? DT_BUFFER_TOO_SMALL : 0);
                    return true;
                }
                if (i == 0) {
                    float t = 0.0f;
                    // A start within 0.001 units of the first portal, seen from above, would give
                    // a funnel with hardly any direction, so that portal is skipped.
                    if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
                }
            } else {
                dtVcopy(left, end);
                dtVcopy(right, end);
            }

            // The right side only moves inwards. If the new point is still to the right of the
            // left side, the funnel narrows; if it has crossed over, the path must bend around the
            // left point, which becomes the corner.
            if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
                if (dtVequal(apex, portalRight) || dtTriArea2D(apex, portalLeft, right) > 0.0f) {
                    dtVcopy(portalRight, right);
                    // Reference 0 says that this side is the end point itself, and a corner placed
                    // there later gets the end flag.
                    rightRef = i + 1 < count ? path[i + 1] : 0;
                    rightIndex = i;
                } else {
                    dtVcopy(apex, portalLeft);
                    apexIndex = leftIndex;
                    if (Append(lead, apex, leftRef == 0 ? DT_STRAIGHTPATH_END : 0, leftRef)) return true;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = apexIndex;
                    rightIndex = apexIndex;
                    // Reached only when the corner coincides with the start, since any other
                    // corner is the second point and ends the search. The loop's increment then
                    // resumes at the portal after the corner: with apexIndex 1 found at i = 4, the
                    // next pass is 2.
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror case for the left side. It runs in the same pass after the right side may
            // have narrowed, so it tests against the updated right point.
            if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
                if (dtVequal(apex, portalLeft) || dtTriArea2D(apex, portalRight, left) < 0.0f) {
                    dtVcopy(portalLeft, left);
                    leftRef = i + 1 < count ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, portalRight);
                    apexIndex = rightIndex;
                    if (Append(lead, apex, rightRef == 0 ? DT_STRAIGHTPATH_END : 0, rightRef)) return true;
                    dtVcopy(portalLeft, apex);
                    dtVcopy(portalRight, apex);
                    leftIndex = apexIndex;
                    rightIndex = apexIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    // No corner was needed, or the corridor has a single polygon, so the path runs straight to the
    // end. If the end coincides with the start, the count stays 1 and Measure returns 0.
    Append(lead, end, DT_STRAIGHTPATH_END, 0);
    lead.status = DT_SUCCESS | (lead.count >= 2 ? DT_BUFFER_TOO_SMALL : 0);
    return true;
}

// Takes the whole path from the query and adds up its legs. A null first means that the corner's
// place is unknown, so nothing is kept. Otherwise rest is the number of polygons from the corner
// to the end of the corridor.
float NavMeshCorridorLength::MeasureAll(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation,
                                        const float* first, std::size_t rest) {
    std::array<float, kMaxCorners * 3> verts;
    int found = 0;
    const dtStatus status = query.findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                   corridor.getPathCount(), verts.data(), nullptr, nullptr, &found,
                                                   kMaxCorners, 0);
    if (dtStatusFailed(status)) {
        Reset();
        return 0.0f;
    }
    float total = 0.0f;
    for (int i = 1; i < found; ++i) total += Leg(&verts[static_cast<std::size_t>(i - 1) * 3], &verts[static_cast<std::size_t>(i) * 3]);

    // Kept for the next time when complete and starting with the corner searched for.
    const bool keep = first != nullptr && found >= 2 && SameBits(first, &verts[3]) &&
                      !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // A path cut off at kMaxCorners or ending early still returns the length of the points found,
    // but its legs are not kept for reuse.
    if (!keep) {
        Reset();
        return total;
    }
    generation_ = generation;
    std::memcpy(first_, first, sizeof first_);
    std::memcpy(target_, corridor.getTarget(), sizeof target_);
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    // Keeps the last rest polygons: with a count of 5 and a rest of 2, copying starts at index 3.
    rest_.assign(path + (count - static_cast<int>(rest)), path + count);
    legs_.clear();
    // Starts at the leg after the first corner, because the leg before it changes with each move
    // of the start and Measure adds it anew. With 4 points found, two legs are kept.
    for (int i = 2; i < found; ++i) legs_.push_back(Leg(&verts[static_cast<std::size_t>(i - 1) * 3], &verts[static_cast<std::size_t>(i) * 3]));
    return total;
}

}  // namespace engine
