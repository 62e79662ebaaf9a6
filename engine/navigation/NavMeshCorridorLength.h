#pragma once

#include <cstdint>
#include <vector>

class dtNavMeshQuery;
class dtPathCorridor;

namespace engine {

// The length of a crowd agent's way to its target: the straight path pulled
// through its corridor, from the corridor's position to its end, as
// dtNavMeshQuery::findStraightPath gives it. The corners after the first one
// depend only on that corner, the corridor's polygons from it on and the
// target, so while those stay as they were only the way to the first corner
// is searched again; the answer is the same to the bit. Internal to the
// navigation module.
class NavMeshCorridorLength {
public:
    static constexpr int kMaxCorners = 256;

    // 0 for an empty corridor or a failed search. generation names the mesh.
    float Measure(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation);
    // Forgets the corners kept.
    void Reset() { generation_ = -1; }

    // Measurements that reused the corners past the first (for tests).
    std::uint64_t reused() const { return reused_; }

    // What findStraightPath(start, end, path, 2 points, no options) gives:
    // the start and the first corner after it.
    struct Lead {
        float verts[2 * 3] = {};
        unsigned char flags[2] = {};
        unsigned int refs[2] = {};
        int count = 0;
        unsigned int status = 0;
    };
    // The same as that search, to the bit, without its set-up (the end is
    // kept from the last time). False when the corridor holds what this
    // does not handle (off-mesh links, links across tiles): ask Detour then.
    bool FindLead(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation, Lead& lead);

private:
    float MeasureAll(const dtNavMeshQuery& query, const dtPathCorridor& corridor, int generation,
                     const float* first, std::size_t rest);

    int generation_ = -1;    // the mesh of the kept corners; -1 none
    float first_[3] = {};    // the first corner after the start
    float target_[3] = {};
    std::vector<unsigned int> rest_;  // polygon references  // the corridor from the polygon after the first corner's portal
    std::vector<float> legs_;      // the straight path's legs after the first corner, in order
    std::uint64_t reused_ = 0;
    // The corridor's end moved onto its last polygon, kept for FindLead.
    int endGeneration_ = -1;
    unsigned int endRef_ = 0;
    float endAsked_[3] = {};
    float end_[3] = {};
};

}  // namespace engine
