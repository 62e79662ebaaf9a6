#include "engine/navigation/NavMeshCorridorLength.h"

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

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the corridor's polygons are kept as unsigned int");

float Leg(const float* a, const float* b) { return Vector3::Distance(navdetail::FromDt(a), navdetail::FromDt(b)); }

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
    float verts[2 * 3];
    unsigned char flags[2] = {0, 0};
    dtPolyRef refs[2] = {0, 0};
    int found = 0;
    const dtStatus status =
        query.findStraightPath(corridor.getPos(), corridor.getTarget(), path, count, verts, flags, refs, &found, 2, 0);
    if (dtStatusFailed(status)) {
        Reset();
        return 0.0f;
    }
    // The search ended at its first corner: the end, or the last polygon it could reach.
    if (found < 2) return 0.0f;
    if ((flags[1] & DT_STRAIGHTPATH_END) != 0 || dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        return 0.0f + Leg(&verts[0], &verts[3]);
    }

    // The polygons the funnel goes on with after the first corner.
    const dtPolyRef* after = std::find(path + 1, path + count, refs[1]);
    if (after == path + count || std::find(after + 1, path + count, refs[1]) != path + count) {
        // Not found or not alone: the place of the corner is not known.
        Reset();
        return MeasureAll(query, corridor, generation, nullptr, 0);
    }
    const std::size_t rest = static_cast<std::size_t>(path + count - after);
    if (generation_ == generation && rest == rest_.size() && SameBits(first_, &verts[3]) &&
        SameBits(target_, corridor.getTarget()) && std::equal(rest_.begin(), rest_.end(), after)) {
        ++reused_;
        float total = 0.0f;
        total += Leg(&verts[0], &verts[3]);
        for (const float leg : legs_) total += leg;
        return total;
    }
    return MeasureAll(query, corridor, generation, &verts[3], rest);
}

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
    if (!keep) {
        Reset();
        return total;
    }
    generation_ = generation;
    std::memcpy(first_, first, sizeof first_);
    std::memcpy(target_, corridor.getTarget(), sizeof target_);
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    rest_.assign(path + (count - static_cast<int>(rest)), path + count);
    legs_.clear();
    for (int i = 2; i < found; ++i) legs_.push_back(Leg(&verts[static_cast<std::size_t>(i - 1) * 3], &verts[static_cast<std::size_t>(i) * 3]));
    return total;
}

}  // namespace engine
