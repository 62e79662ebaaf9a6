/*
 * Checks a path measurer that keeps part of its earlier work against Detour's full straight-path
 * search, demanding equal results and not merely close ones. Two helpers provide the reference:
 * one sums the whole path, the other compares the first two points. The first test lets eight
 * walkers cross a town and measures their corridors after every frame and every disturbance, with
 * measurers that live on from frame to frame. The second builds corridors by hand from awkward
 * starting points.
 */
#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCorridorLength.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "tests/engine/navigation/NavTown.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The straight path's length summed leg by leg, as the corners come.
float FullLength(const dtNavMeshQuery& query, const dtPathCorridor& corridor) {
    std::array<float, NavMeshCorridorLength::kMaxCorners * 3> verts;
    int count = 0;
    // An empty corridor is caught first, so the search is never called without polygons. It and a
    // failed search both count as length 0.
    if (corridor.getPathCount() == 0 ||
        dtStatusFailed(query.findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                              corridor.getPathCount(), verts.data(), nullptr, nullptr, &count,
                                              NavMeshCorridorLength::kMaxCorners, 0))) {
        return 0.0f;
    }
    float total = 0.0f;
    // The legs are added from start to end. Float sums depend on their order, and callers compare
    // the result with EXPECT_EQ. A single point gives 0.
    for (int i = 1; i < count; ++i) {
        total += Vector3::Distance(navdetail::FromDt(&verts[static_cast<std::size_t>(i - 1) * 3]),
                                   navdetail::FromDt(&verts[static_cast<std::size_t>(i) * 3]));
    }
    return total;
}

// FindLead gives what Detour's search for two points gives, to the bit.
void ExpectSameLead(NavMeshCorridorLength& length, const dtNavMeshQuery& query, const dtPathCorridor& corridor,
                    int generation) {
    NavMeshCorridorLength::Lead own;
    // A refusal counts as a failure here, and nothing is left to compare.
    if (!length.FindLead(query, corridor, generation, own)) {
        ADD_FAILURE() << "not handled";
        return;
    }
    NavMeshCorridorLength::Lead detour;
    // A limit of 2 makes Detour stop after the start and the first point beyond it, which is all
    // that a lead holds.
    detour.status = query.findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                           corridor.getPathCount(), detour.verts, detour.flags, detour.refs,
                                           &detour.count, 2, 0);
    // The whole status is compared, detail bits included, and not just success against failure.
    ASSERT_EQ(own.status, detour.status);
    if (dtStatusFailed(detour.status)) return;
    ASSERT_EQ(own.count, detour.count);
    for (int i = 0; i < detour.count; ++i) {
        // Comparing bytes also tells 0 from -0, which == would call equal.
        EXPECT_EQ(std::memcmp(&own.verts[i * 3], &detour.verts[i * 3], 3 * sizeof(float)), 0) << "point " << i;
        EXPECT_EQ(own.flags[i], detour.flags[i]) << "point " << i;
        EXPECT_EQ(own.refs[i], detour.refs[i]) << "point " << i;
    }
}

// A 3 x 3 town whose walkers cross it from house to house, so that their
// paths turn round corners.
class NavMeshCorridorLengthTest : public TestWorld {
protected:
    NavMeshCorridorLengthTest() {
        houses = navtown::MakeTown(3, 3);
        // A fixed seed, set before the first goal is drawn, makes each run pick the same goals.
        Random::InitState(7);
        for (int i = 0; i < 8; ++i) {
            GameObject* go = Make("Walker" + std::to_string(i));
            go->transform()->SetPosition(houses[static_cast<std::size_t>(i)].doorstep());
            walkers.push_back(go->AddComponent<NavMeshAgent>());
        }
        Tick();
    }
    ~NavMeshCorridorLengthTest() override { NavMesh::ResetAreas(); }

    // The upper end of the integer range is left out, so the first draw is a valid index and the
    // second is 0 or 1. A doorstep takes one more draw than an interior, so another call to this
    // shifts all the goals after it.
    Vector3 SomeGoal() {
        const navtown::House& h = houses[static_cast<std::size_t>(Random::Range(0, static_cast<int>(houses.size())))];
        return Random::Range(0, 2) == 0 ? h.doorstep(Random::Range(1.0f, 4.0f)) : h.interior();
    }

    // Every walker's remaining distance is exactly its path's length, and so
    // is what a corridor length of the test's own measures for each corridor.
    void ExpectExact(const char* when) {
        SCOPED_TRACE(when);
        for (NavMeshAgent* a : walkers) {
            const float remaining = a->remainingDistance();
            EXPECT_EQ(remaining, a->hasPath() ? a->path().length() : 0.0f) << a->name();
        }
        // Looked up on each call and not kept, so the check that follows a rebuild works on the
        // current mesh and crowd.
        NavigationSystem* system = NavigationSystem::Current();
        NavMeshCrowd* crowd = system->crowd();
        ASSERT_NE(crowd, nullptr);
        // One measurer for each crowd slot. Resizing keeps the existing ones, so what they
        // remember from the last frame is put to the test in this one.
        lengths.resize(static_cast<std::size_t>(crowd->capacity()));
        for (int i = 0; i < crowd->capacity(); ++i) {
            const dtCrowdAgent* ag = crowd->Agent(i);
            // A free slot has no agent and no corridor to measure.
            if (ag == nullptr) continue;
            const dtNavMeshQuery& query = *system->data()->query();
            ExpectSameLead(lengths[static_cast<std::size_t>(i)], query, ag->corridor, system->generation());
            EXPECT_EQ(lengths[static_cast<std::size_t>(i)].Measure(query, ag->corridor, system->generation()),
                      FullLength(query, ag->corridor));
        }
    }

    // Adds up the slots filled by ExpectExact, so it is 0 until that has run.
    std::uint64_t Reused() const {
        std::uint64_t n = 0;
        for (const NavMeshCorridorLength& l : lengths) n += l.reused();
        return n;
    }

    std::vector<navtown::House> houses;
    std::vector<NavMeshAgent*> walkers;
    std::vector<NavMeshCorridorLength> lengths;
};

// Each event is checked in the frame it happens, before the next Tick, when a remembered length is
// most likely to be out of date. The frame's own step is checked first, so a failure points to one
// or the other.
TEST_F(NavMeshCorridorLengthTest, MatchesTheWholeSearchWhileAgentsWalkAndTheirPathsChange) {
    struct Event {
        int frame;
        const char* name;
        std::function<void()> apply;
    };
    const Event events[] = {
        {40, "new destinations", [&] { for (NavMeshAgent* a : walkers) ASSERT_TRUE(a->SetDestination(SomeGoal())); }},
        {80, "a walker's transform moved",
         [&] { walkers[0]->transform()->SetPosition(walkers[0]->transform()->position() + Vector3(1.5f, 0.0f, 0.5f)); }},
        {90, "a walker warped", [&] { ASSERT_TRUE(walkers[1]->Warp(houses[4].doorstep())); }},
        {95, "a destination after the warp", [&] { ASSERT_TRUE(walkers[1]->SetDestination(houses[0].interior())); }},
        {120, "a path reset", [&] { walkers[2]->ResetPath(); }},
        {150, "a house moved (the mesh is built again)",
         [&] {
             GameObject* house = GameObject::Find("House4");
             ASSERT_NE(house, nullptr);
             house->transform()->SetPosition(house->transform()->position() + Vector3(0.0f, 0.0f, 3.0f));
             ASSERT_TRUE(NavMesh::Build());
         }},
        {200, "new destinations again", [&] { for (NavMeshAgent* a : walkers) ASSERT_TRUE(a->SetDestination(SomeGoal())); }},
    };
    for (NavMeshAgent* a : walkers) ASSERT_TRUE(a->SetDestination(SomeGoal()));
    ExpectExact("the first destinations");
    const int generation = NavigationSystem::Current()->generation();
    std::size_t next = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Tick();
        ExpectExact("a step");
        // Only the next event is looked at, so the list must be in rising order with no two on the
        // same frame: a second one at frame 80 would never match, and would block those after it.
        if (next < std::size(events) && events[next].frame == frame) {
            events[next].apply();
            ExpectExact(events[next].name);
            ++next;
        }
        // An ASSERT inside an event or ExpectExact leaves only that function, so the loop has to
        // stop itself.
        if (HasFailure()) return;
    }
    // Exactly one rebuild, the one from the moved house; new destinations, warps and resets must
    // not cause any.
    EXPECT_EQ(NavigationSystem::Current()->generation(), generation + 1);
    // Most measures of walking agents reuse what lies past the first corner.
    EXPECT_GT(Reused(), 400u);
}

}  // namespace

namespace {

// Corridors from points on the mesh's own vertices and edges (where a point
// is on the polygon's boundary) and from points off the first polygon.
TEST_F(NavMeshCorridorLengthTest, FindsTheFirstCornerAsDetourDoesFromAnyStart) {
    NavigationSystem* system = NavigationSystem::Current();
    NavMeshData* data = system->data();
    ASSERT_NE(data, nullptr);
    const dtNavMeshQuery& query = *data->query();
    const dtNavMesh& mesh = *data->mesh();
    const dtMeshTile* tile = mesh.getTile(0);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->header, nullptr);
    const dtQueryFilter filter = NavMeshData::MakeFilter(NavMesh::AllAreas);
    // A polygon's reference is the tile's base with the polygon's index in the low bits.
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(NavMeshCorridorLength::kMaxCorners));
    // One measurer takes all the corridors in turn, so nothing it remembers from one may leak into
    // the next.
    NavMeshCorridorLength length;
    std::array<dtPolyRef, NavMeshCorridorLength::kMaxCorners> polys{};
    int tried = 0;
    // Takes every third polygon of the first tile, to keep the number of searches down.
    for (int p = 0; p < tile->header->polyCount; p += 3) {
        const dtPoly& poly = tile->polys[p];
        const dtPolyRef ref = base | static_cast<dtPolyRef>(p);
        for (int v = 0; v < poly.vertCount; ++v) {
            const float* a = &tile->verts[poly.verts[v] * 3];
            // The remainder closes the outline: with four vertices, the edge from vertex 3 leads
            // back to 0.
            const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
            float mid[3];
            dtVlerp(mid, a, b, 0.5f);
            // Shifted sideways from the middle of the edge, so it can fall outside the polygon
            // that the corridor starts with.
            float off[3] = {mid[0] + 0.3f, mid[1], mid[2] - 0.2f};
            for (const float* start : {a, static_cast<const float*>(mid), static_cast<const float*>(off)}) {
                // Spreads the goals over the houses without random draws: with nine houses,
                // polygon 9 and vertex 2 give house 2.
                const Vector3 goal = houses[static_cast<std::size_t>((p + v) % houses.size())].doorstep(1.5f);
                dtPolyRef endRef = 0;
                Vector3 end;
                if (!data->FindNearest(goal, 2.0f, filter, endRef, end)) continue;
                float endPos[3];
                navdetail::ToDt(end, endPos);
                int count = 0;
                // Starts without a usable path are skipped and do not count as tried.
                if (dtStatusFailed(query.findPath(ref, endRef, start, endPos, &filter, polys.data(), &count,
                                                  static_cast<int>(polys.size()))) ||
                    count == 0) {
                    continue;
                }
                // The reset has to come first, because it sets the position; setCorridor only
                // replaces the target and the polygons.
                corridor.reset(ref, start);
                corridor.setCorridor(endPos, polys.data(), count);
                // setCorridor keeps the position as given, on or off the first polygon.
                ExpectSameLead(length, query, corridor, system->generation());
                EXPECT_EQ(length.Measure(query, corridor, system->generation()), FullLength(query, corridor));
                ++tried;
                if (HasFailure()) return;
            }
        }
    }
    // Guards against a pass in which nearly every start was skipped.
    EXPECT_GT(tried, 100);
}

}  // namespace
