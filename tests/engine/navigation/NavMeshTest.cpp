/*
 * Checks navigation-mesh queries against a small generated town whose geometry is known exactly,
 * so expected positions, areas, path lengths and messages can be worked out by hand. The main
 * fixture puts ground and two houses into the world; its tests then query, often after changing
 * the sources, and compare the answers with the House descriptions. Explicit builds are rare: a
 * change has to show in the next query or tick, and the navigation system's generation counter
 * tells how many rebuilds it took. The later fixtures feed in unusable source values or load
 * scenes, and check the log and what was still built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "support/TestWorld.h"
#include "tests/engine/navigation/NavTown.h"

using namespace engine;
using navtown::House;
using testing_support::TestWorld;

namespace {

// Turns the area index into the one-bit mask that queries take. The name must already be
// registered: an unknown name gives -1, and a shift by -1 is undefined. The fixture's houses use
// the name before a test body runs.
int BuildingMask() { return 1 << NavMesh::GetAreaFromName("building"); }

// Points every `step` units along the path's corner polyline.
std::vector<Vector3> Trace(const std::vector<Vector3>& corners, float step = 0.05f) {
    std::vector<Vector3> points;
    // Fewer than two corners give no segments and so no points, in which case a loop of checks
    // over the result passes without checking anything.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const float length = Vector3::Distance(corners[i - 1], corners[i]);
        // The + 1 keeps n at 1 or more, so two equal corners cause no division by zero, and keeps
        // the spacing within `step`. A length of 0.12 gives 0.12 / 0.05 = 2.4, so n = 3 and the
        // points are 0.04 apart.
        const int n = static_cast<int>(length / step) + 1;
        // Both ends are included, so a corner between two segments appears twice. That is harmless
        // to checks made point by point.
        for (int k = 0; k <= n; ++k) points.push_back(Vector3::Lerp(corners[i - 1], corners[i], static_cast<float>(k) / n));
    }
    return points;
}

// 40 x 40 ground; house A at the origin with its door facing -z, sealed house B.
class NavMeshTest : public TestWorld {
protected:
    NavMeshTest() {
        navtown::MakeGround(40.0f, 40.0f);
        a.center = {0.0f, 0.0f, 0.0f};
        b.center = {12.0f, 0.0f, 12.0f};
        // B's walls run along x and z = 9 and 15, well clear of A, whose outer faces are at 4.15
        // on either side of the origin.
        b.width = b.depth = 6.0f;
        // A width of 0 makes MakeHouse put up one unbroken front wall, so B has a floor of its own
        // that no path from the street can enter.
        b.doorWidth = 0.0f;
        houseA = navtown::MakeHouse(a, "HouseA");
        navtown::MakeHouse(b, "HouseB");
    }
    // Area names and costs are process-wide: leave the defaults behind.
    ~NavMeshTest() override { NavMesh::ResetAreas(); }

    // These describe where the houses were built and do not follow the objects. After a test moves
    // houseA, a.interior() still means the origin.
    House a;
    House b;
    GameObject* houseA = nullptr;
};

TEST_F(NavMeshTest, GroundIsWalkableAndWallsAreCarvedOut) {
    ASSERT_TRUE(NavMesh::IsAvailable());
    EXPECT_GT(NavMesh::polygonCount(), 0);
    struct Case {
        const char* name;
        Vector3 point;
        bool onMesh;
        int area;  // expected area when on the mesh
    };
    // The wall cases lie on a wall's centre line, 0.15 from its face, and the mesh keeps about
    // another 0.5 away, so the 0.3 search finds nothing. "Beside the door" is in a front wall
    // segment, which runs from x = 1 to 4.15. The door gap is plain walkable because the building
    // volume ends at the inner wall face, z = -3.85, short of the gap's centre at -4.
    const Case cases[] = {
        {"street", {-10.0f, 0.0f, -10.0f}, true, NavMesh::kWalkableArea},
        {"house interior", {0.0f, 0.0f, 0.0f}, true, NavMesh::GetAreaFromName("building")},
        {"sealed interior", {12.0f, 0.0f, 12.0f}, true, NavMesh::GetAreaFromName("building")},
        {"door gap", {0.0f, 0.0f, -4.0f}, true, NavMesh::kWalkableArea},
        {"inside a wall", {4.0f, 0.0f, 0.0f}, false, 0},
        {"beside the door", {2.0f, 0.0f, -4.0f}, false, 0},
        {"beyond the ground", {25.0f, 0.0f, 0.0f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.point, hit, 0.3f, NavMesh::AllAreas), c.onMesh);
        EXPECT_EQ(hit.hit, c.onMesh);
        if (!c.onMesh) continue;
        // The hit reports its area as a mask bit, not as an index.
        EXPECT_EQ(hit.mask, 1 << c.area);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-5f);
    }
}

TEST_F(NavMeshTest, SamplingRestrictedToBuildingAnswersOnlyInsideBuildings) {
    // Indices 0 to 2 belong to the built-in names, so a name added by a source gets 3 or more. No
    // query has run in this test yet: making the houses must be enough to register it.
    ASSERT_GE(NavMesh::GetAreaFromName("building"), 3);
    int inside = 0;
    for (float x = -19.0f; x <= 19.0f; x += 1.0f) {
        for (float z = -19.0f; z <= 19.0f; z += 1.0f) {
            NavMeshHit hit;
            const Vector3 p(x, 0.0f, z);
            // The reach of 3 lets many street points find a house too, which puts the mask to the
            // test: the answer must then lie in the house and not on the nearer street.
            if (!NavMesh::SamplePosition(p, hit, 3.0f, BuildingMask())) continue;
            // Within a voxel of the inner face of the walls (the door threshold belongs to the house).
            EXPECT_TRUE(a.Inside(hit.position, -0.3f) || b.Inside(hit.position, -0.3f)) << p << " -> " << hit.position;
            EXPECT_EQ(hit.mask, BuildingMask());
            // A point already over building floor must be answered straight below or above itself,
            // not moved sideways.
            if (a.Inside(p) || b.Inside(p)) {
                EXPECT_LT(hit.distance, 0.1f);  // the mesh lies within a voxel height of the floor
                EXPECT_NEAR(hit.position.x, p.x, 1e-4f);
                EXPECT_NEAR(hit.position.z, p.z, 1e-4f);
                ++inside;
            }
        }
    }
    // The grid has 7 x 7 points inside A and 5 x 5 inside B, 74 in all. The bound guards against
    // the loop passing because the queries found nothing.
    EXPECT_GT(inside, 20);
    NavMeshHit hit;
    // The doorstep is at z = -5, more than a unit from the building floor, so a reach of 0.1 must
    // not find it. The next point is over 10 units from A on both axes, beyond its reach of 3.
    EXPECT_FALSE(NavMesh::SamplePosition(a.doorstep(1.0f), hit, 0.1f, BuildingMask()));
    EXPECT_FALSE(NavMesh::SamplePosition({-15.0f, 0.0f, -15.0f}, hit, 3.0f, BuildingMask()));
    // A miss overwrites the hit with infinities, so a caller that ignores the return value cannot
    // mistake an earlier position for an answer.
    EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.distance));
}

TEST_F(NavMeshTest, PathAroundAHouseHasCornersAndAvoidsIt) {
    NavMeshPath path;
    const Vector3 behind(0.0f, 0.0f, 8.0f);
    const Vector3 front(0.0f, 0.0f, -8.0f);
    ASSERT_TRUE(NavMesh::CalculatePath(behind, front, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 4u);  // start, two corners of the house, end
    EXPECT_LT(Vector3::Distance(path.corners().front(), behind), 0.2f);
    EXPECT_LT(Vector3::Distance(path.corners().back(), front), 0.2f);
    // The straight line is 16 long. Going round at 4.65 from the centre (outer face 4.15 plus 0.5
    // clearance) takes about 5.7 + 9.3 + 5.7 = 20.7, so a shorter path must have cut through the
    // house.
    EXPECT_GT(path.length(), 20.0f);
    for (const Vector3& p : Trace(path.corners())) ASSERT_FALSE(a.Covers(p)) << p;
    // Clearing also resets the status, so an empty path cannot still claim to be complete.
    path.ClearCorners();
    EXPECT_TRUE(path.corners().empty());
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, PathsFollowTheAreaMaskAndStopShortOfWhatTheyCannotReach) {
    const int all = NavMesh::AllAreas;
    const int street = NavMesh::AllAreas & ~BuildingMask();
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        int mask;
        NavMeshPathStatus status;
        // Kept apart from the status because a target the mask excludes is first moved to the
        // nearest allowed point. A path to that point is complete and still ends away from the
        // target that was asked for.
        bool reachesTarget;
    };
    const Case cases[] = {
        {"in through the door", a.doorstep(4.0f), a.interior(), all, NavMeshPathStatus::PathComplete, true},
        // The nearest street point to the target is the doorway.
        {"mask without building", a.doorstep(4.0f), {0.0f, 0.0f, -2.5f}, street, NavMeshPathStatus::PathComplete,
         false},
        {"sealed house", {-10.0f, 0.0f, -10.0f}, b.interior(), all, NavMeshPathStatus::PathPartial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(c.from, c.to, c.mask, path));
        EXPECT_EQ(path.status(), c.status);
        const std::vector<Vector3> points = Trace(path.corners());
        if (c.reachesTarget) {
            EXPECT_LT(Vector3::Distance(path.corners().back(), c.to), 0.2f);
            for (const Vector3& p : points) {
                // Across the front wall only through the door.
                if (std::fabs(p.z - (a.center.z - a.depth * 0.5f)) < 0.2f) {
                    // The band checked is z = -4.2 to -3.8 and the traced points are at most 0.05
                    // apart, so a crossing cannot slip between two of them. Half of the door's
                    // width of 2 gives the limit of 1.
                    ASSERT_LT(std::fabs(p.x), 1.0f) << p;
                }
            }
        } else {
            EXPECT_GT(Vector3::Distance(path.corners().back(), c.to), 1.0f);
            // The margin of 0.3 moves A's inner limit from 3.85 to 3.55, which leaves room for a
            // path that ends at the door threshold.
            for (const Vector3& p : points) ASSERT_FALSE(a.Inside(p, 0.3f) || b.Inside(p, 0.3f)) << p;
        }
    }
}

TEST_F(NavMeshTest, QueriesOffTheMeshFailCleanly) {
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -10.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    // Both ends are on open street here. The mask of 0 alone makes the query fail, since it allows
    // no area.
    EXPECT_FALSE(NavMesh::CalculatePath({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, 0, path));

    NavMeshHit hit;
    // Height counts towards the reach: the ground is 50 below this point, so 10 is too little and
    // the 51 used further down is enough.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 50.0f, -10.0f}, hit, 10.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.distance, Mathf::Infinity);
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 50.0f, -10.0f}, hit, 51.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.distance, 50.0f, 0.15f);
}

TEST_F(NavMeshTest, FindClosestEdgePlacesPointsOnAndFarOffTheMesh) {
    // The walkable ground ends 0.5 inside its border at x = 20; the interior
    // of house A 0.5 inside its walls at x = +-4.
    struct Case {
        const char* name;
        Vector3 point;
        Vector3 edge;
    };
    // The house edge follows from the wall at 4, less half its thickness (0.15) and the clearance
    // (0.5), which gives 3.35. The far case shows that this query, unlike SamplePosition, has no
    // maximum distance.
    const Case cases[] = {
        {"open ground", {17.0f, 0.0f, -5.0f}, {19.5f, 0.0f, -5.0f}},
        {"far off the mesh", {300.0f, 10.0f, -5.0f}, {19.5f, 0.0f, -5.0f}},
        {"inside a house", {3.0f, 0.0f, 0.0f}, {3.35f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::FindClosestEdge(c.point, hit, NavMesh::AllAreas));
        EXPECT_TRUE(hit.hit);
        // The tolerance is larger than one grid cell of 0.25, because the mesh border follows
        // cells and not the exact wall faces.
        EXPECT_LT(Vector3::Distance(hit.position, c.edge), 0.35f) << hit.position;
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::FindClosestEdge({0.0f, 0.0f, -10.0f}, hit, 0));
}

TEST_F(NavMeshTest, RaycastStopsAtWalls) {
    NavMeshHit hit;
    // The result has the opposite sense to the other queries: true means the line was blocked,
    // false that it is clear to the end.
    EXPECT_TRUE(NavMesh::Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, 3.35f, 0.35f);  // through the door, up to the back wall
    EXPECT_FALSE(NavMesh::Raycast({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, RebuildsBeforeTheNextQueryWhenSourcesChange) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(a.interior(), hit, 0.2f, BuildingMask()));

    houseA->transform()->SetPosition({-10.0f, 0.0f, 10.0f});
    // No build or tick comes between the move and this query, so the query itself has to notice
    // the change. The spot is still ground, but no longer has the building area.
    EXPECT_FALSE(NavMesh::SamplePosition(a.interior(), hit, 0.2f, BuildingMask()));
    EXPECT_TRUE(NavMesh::SamplePosition({-10.0f, 0.0f, 10.0f}, hit, 0.2f, BuildingMask()));

    auto* ground = GameObject::Find("Ground")->GetComponent<NavMeshSource>();
    // The ground is the only walkable source. Walls and area volumes alone leave nothing to stand
    // on, so no mesh remains.
    ground->SetEnabled(false);
    EXPECT_FALSE(NavMesh::IsAvailable());
    EXPECT_FALSE(NavMesh::SamplePosition({-10.0f, 0.0f, -10.0f}, hit, 1.0f, NavMesh::AllAreas));
    ground->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition({-10.0f, 0.0f, -10.0f}, hit, 1.0f, NavMesh::AllAreas));

    // The ground now ends at 10 on each side instead of 20, so the point at (15, -15) is 5 outside
    // it on both axes, beyond its reach of 1.
    ground->SetSize({20.0f, 1.0f, 20.0f});
    EXPECT_FALSE(NavMesh::SamplePosition({15.0f, 0.0f, -15.0f}, hit, 1.0f, NavMesh::AllAreas));

    NavMesh::RemoveAllNavMeshData();
    // Removed data stays away although the sources are still there and unchanged: asking does not
    // bring it back, and an explicit Build does.
    EXPECT_FALSE(NavMesh::IsAvailable());
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_TRUE(NavMesh::IsAvailable());
}

TEST_F(NavMeshTest, SourcesMovedWhileAgentsRunRebuildOnceAndDroppedSourcesAreForgotten) {
    NavigationSystem* system = NavigationSystem::Current();
    GameObject* walker = Make("Walker");
    walker->transform()->SetPosition({-10.0f, 0.0f, -10.0f});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, -10.0f}));
    Tick(5);
    // The baseline is taken after a few frames with a walking agent, so the first build is not
    // counted among the rebuilds below.
    const int built = system->generation();

    // The house's object carries its sources: moving it mid-round rebuilds once.
    houseA->transform()->SetPosition({-10.0f, 0.0f, 10.0f});
    Tick();
    // One move shifts six sources at once: five wall boxes and the interior volume. They must lead
    // to one build, not six.
    EXPECT_EQ(system->generation(), built + 1);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-10.0f, 0.0f, 10.0f}, hit, 0.2f, BuildingMask()));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    Tick(5);
    // The agent keeps moving during these frames. Its own object carries no source, so this must
    // not trigger a rebuild.
    EXPECT_EQ(system->generation(), built + 1);

    // A source disabled and its object destroyed: the mesh is rebuilt without
    // it, and nothing looks at the object again.
    houseA->GetComponent<NavMeshSource>()->SetEnabled(false);
    // The disabling takes away one source and the destruction the rest. Both happen before the
    // next tick, so together they cost a single rebuild.
    Object::DestroyImmediate(houseA);
    houseA = nullptr;
    Tick();
    EXPECT_EQ(system->generation(), built + 2);
    EXPECT_FALSE(NavMesh::SamplePosition({-10.0f, 0.0f, 10.0f}, hit, 0.2f, BuildingMask()));
    Tick(5);
    EXPECT_EQ(system->generation(), built + 2);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshTest, EveryMoveOfASourceIsSeenEvenRightAfterAQueryFoundNothingChanged) {
    NavigationSystem* system = NavigationSystem::Current();
    NavMeshHit hit;
    GameObject* street = Make("Street");
    GameObject* post = Make("Post");
    post->transform()->SetParent(street->transform());
    post->transform()->SetPosition({-15.0f, 0.0f, -15.0f});
    // The box's centre is 1 above the object and its height is 2, so the post stands on the
    // ground.
    navtown::AddBox(post, NavMeshSourceKind::Obstacle, {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    // A query after each change; the one before it has just seen the sources unchanged.
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool rebuilds;
    };
    // The entries run in order and each builds on the state left by the one before, so they cannot
    // be reordered freely. The post goes from x = -15 to -12, and moving its parent from 0 to 1
    // then carries it to -11. "Set to where it is" depends on that same parent move having come
    // just before.
    const Change changes[] = {
        {"another object moved", [&] { Make("Stone")->transform()->SetPosition({3.0f, 0.0f, 3.0f}); }, false},
        {"a source's object moved", [&] { post->transform()->SetPosition({-12.0f, 0.0f, -15.0f}); }, true},
        {"a source's parent moved", [&] { street->transform()->SetPosition({1.0f, 0.0f, 0.0f}); }, true},
        {"set to where it is", [&] { street->transform()->SetPosition({1.0f, 0.0f, 0.0f}); }, false},
        // The house keeps its other sources: it is still watched.
        {"one of a house's sources disabled", [&] { houseA->GetComponent<NavMeshSource>()->SetEnabled(false); }, true},
        {"that house moved", [&] { houseA->transform()->SetPosition({-10.0f, 0.0f, 10.0f}); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // Brings the mesh up to date first, so that the count taken next is a baseline and a
        // rebuild after it can only come from this change.
        NavMesh::SamplePosition(Vector3::zero(), hit, 1.0f, NavMesh::AllAreas);
        const int built = system->generation();
        c.apply();
        NavMesh::SamplePosition(Vector3::zero(), hit, 1.0f, NavMesh::AllAreas);
        EXPECT_EQ(system->generation(), built + (c.rebuilds ? 1 : 0));
    }
    EXPECT_TRUE(NavMesh::SamplePosition({-10.0f, 0.0f, 10.0f}, hit, 0.2f, BuildingMask()));
    EXPECT_FALSE(NavMesh::SamplePosition({-11.0f, 0.5f, -15.0f}, hit, 0.2f, NavMesh::AllAreas));  // the post
}

TEST_F(NavMeshTest, APathAskedAgainHoldsOnlyTheNewAnswer) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, -8.0f}, NavMesh::AllAreas, path));
    // The path must start with more corners than the next answer has. Otherwise leftovers from it
    // could not show up in the exact count of 2 below.
    ASSERT_GE(path.corners().size(), 4u);
    const Vector3 from(-10.0f, 0.0f, -10.0f);
    const Vector3 to(10.0f, 0.0f, -10.0f);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    ASSERT_EQ(path.corners().size(), 2u);  // open street: start and end
    EXPECT_NEAR(path.length(), 20.0f, 0.1f);
    // A failed query must empty the path as well, not leave the previous route in it.
    EXPECT_FALSE(NavMesh::CalculatePath(from, {10.0f, 0.0f, 200.0f}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners().empty());
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    ASSERT_TRUE(NavMesh::CalculatePath(from, b.interior(), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshTest, BadSourcesAreReportedAndTheRestIsBuilt) {
    GameObject* platform = Make("Platform");
    auto* mesh = platform->AddComponent<NavMeshSource>();
    mesh->SetKind(NavMeshSourceKind::WalkableMesh);
    // Four vertices and ten indices: the first two triangles form a 4 x 4 square, the third uses
    // vertex 9, which does not exist, and the last index has no triangle. The square must survive
    // both faults, and each fault gets its own message.
    mesh->SetMesh({{30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 4.0f}, {34.0f, 0.0f, 4.0f}, {34.0f, 0.0f, 0.0f}},
                  {0, 1, 2, 0, 2, 3, 0, 1, 9, 2});
    GameObject* broken = Make("Broken");
    navtown::AddBox(broken, NavMeshSourceKind::Walkable, Vector3::zero(), {std::nanf(""), 1.0f, 1.0f});
    GameObject* unnamed = Make("Unnamed");
    navtown::AddBox(unnamed, NavMeshSourceKind::AreaVolume, {-10.0f, 0.0f, -10.0f}, {4.0f, 2.0f, 4.0f}, "");
    // A negative size is the same box: its top is still ground.
    GameObject* flipped = Make("Flipped");
    navtown::AddBox(flipped, NavMeshSourceKind::Walkable, {-30.0f, -0.5f, 0.0f}, {-4.0f, -1.0f, -4.0f});

    NavMeshHit hit;
    // This first query triggers the build that writes the messages, so the log can only be checked
    // after it.
    EXPECT_TRUE(NavMesh::SamplePosition({32.0f, 0.0f, 2.0f}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-30.0f, 0.0f, 0.0f}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-10.0f, 0.0f, -10.0f}, hit, 0.2f, NavMesh::AllAreas));
    // The volume over this spot names no area, so it is left out and the ground below keeps its
    // own area.
    EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkableArea);
    EXPECT_TRUE(log().Contains("'Platform': 1 triangle(s) with vertex indices out of range"));
    EXPECT_TRUE(log().Contains("'Platform': triangle list length 10 is not a multiple of 3"));
    EXPECT_TRUE(log().Contains("'Broken': its box has non-finite corners"));
    EXPECT_TRUE(log().Contains("'Unnamed': the area volume names no area"));
    // Faulty sources count as warnings as long as the rest can be built.
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(NavMeshTest, AreaNamesAndCosts) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("nowhere"), -1);
    // Three refusals, each logged as one error: a built-in name cannot be replaced, kMaxAreas is
    // one past the last index, and "Jump" already belongs to another index.
    EXPECT_FALSE(NavMesh::SetAreaName(1, "mud"));
    EXPECT_FALSE(NavMesh::SetAreaName(NavMesh::kMaxAreas, "mud"));
    EXPECT_FALSE(NavMesh::SetAreaName(5, "Jump"));
    EXPECT_EQ(log().Count(LogType::Error), 3u);

    // A costly interior makes the path go around the house instead of through it.
    House open;
    open.center = {-10.0f, 0.0f, -10.0f};
    // Without a door the front is one wall centred on x = 0, like the back wall, and the loop
    // below finds both by that. Door segments would be centred at x = -2.575 and 2.575 and would
    // stay in place.
    open.doorWidth = 0.0f;
    GameObject* hall = navtown::MakeHouse(open, "Hall");
    // The interior volume is centred on x = 0 too. Checking the kind keeps it enabled, and the
    // cost set below needs it.
    for (auto* s : hall->GetComponents<NavMeshSource>()) {
        // Only the side walls stay: the hall is open front and back.
        if (s->kind() == NavMeshSourceKind::Obstacle && std::fabs(s->center().x) < 1.0f) s->SetEnabled(false);
    }
    const Vector3 from(-10.0f, 0.0f, -16.0f);
    const Vector3 to(-10.0f, 0.0f, -4.0f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    const float through = path.length();
    // The straight way from z = -16 to -4 is 12 long, so this shows that the path goes through the
    // hall.
    EXPECT_LT(through, 12.5f);
    const int area = NavMesh::GetAreaFromName("building");
    // At cost 10 the 7.7 units inside the hall weigh about 77, while the way round is only about
    // 19 long at normal cost. The length reported is still plain distance, so the detour shows as
    // a longer path.
    NavMesh::SetAreaCost(area, 10.0f);
    EXPECT_EQ(NavMesh::GetAreaCost(area), 10.0f);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_GT(path.length(), through + 2.0f);
}

TEST(NavMeshEmptyTest, NoSourcesMeansNoMeshAndQueriesFail) {
    Engine engine;
    testing_support::LogCapture log;
    EXPECT_FALSE(NavMesh::IsAvailable());
    EXPECT_FALSE(NavMesh::Build());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3::zero(), hit, 100.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::FindClosestEdge(Vector3::zero(), hit, NavMesh::AllAreas));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3::zero(), Vector3::one(), NavMesh::AllAreas, path));
    // A world without sources is a normal state, not a mistake, so the refused build and queries
    // must not log errors.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Source values from a scene that Recast cannot take: degenerate boxes are
// left out with a warning, a grid without cells or with absurdly many is
// refused with an error, and nothing crashes.
class NavMeshSourceValuesTest : public TestWorld {};

TEST_F(NavMeshSourceValuesTest, DegenerateSourcesAndGridsAreReportedNotBuilt) {
    using engine::NavMeshSourceKind;
    // Being static, it can be used in the lambdas below without a capture.
    static constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::function<void()> make;
        bool available;        // a mesh is built from what is left
        LogType level;
        std::string message;   // what the log says
    } cases[] = {
        {"zero width", [] { navtown::AddBox(GameObject::Create("Ground"), NavMeshSourceKind::Walkable, {}, {0.0f, 1.0f, 84.0f}); },
         false, LogType::Warning,
         "NavMeshSource 'Ground': its box spans 0 x 1 x 84 units in the world, no width (x); it is ignored"},
        {"zero depth by scale",
         [] {
             // The box itself is 84 deep and only the object's scale flattens it, so the check has
             // to use world size, not the size set on the source.
             GameObject* go = GameObject::Create("Ground");
             go->transform()->SetLocalScale({1.0f, 1.0f, 0.0f});
             navtown::AddBox(go, NavMeshSourceKind::Walkable, {}, {84.0f, 1.0f, 84.0f});
         },
         false, LogType::Warning, "NavMeshSource 'Ground': its box spans 84 x 1 x 0 units in the world, no depth (z)"},
        {"zero width beside good ground",
         [] {
             navtown::MakeGround(20.0f, 20.0f);
             navtown::AddBox(GameObject::Create("Sliver"), NavMeshSourceKind::Walkable, {30.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f});
         },
         true, LogType::Warning, "NavMeshSource 'Sliver': its box spans 1 x 1 x 0 units"},
        {"infinite size", [] { navtown::AddBox(GameObject::Create("Ground"), NavMeshSourceKind::Walkable, {}, {inf, 1.0f, 4.0f}); },
         false, LogType::Warning, "NavMeshSource 'Ground': its box has non-finite corners; it is ignored"},
        {"flat obstacle",
         [] {
             // The flat obstacle lies right on the origin, where the sample below is taken. It
             // must be left out without cutting a hole in the ground.
             navtown::MakeGround(20.0f, 20.0f);
             navtown::AddBox(GameObject::Create("Wall"), NavMeshSourceKind::Obstacle, {}, {4.0f, 0.0f, 4.0f});
         },
         true, LogType::Warning, "NavMeshSource 'Wall': its box spans 4 x 0 x 4 units in the world, no height (y)"},
        {"smaller than a cell", [] { navtown::AddBox(GameObject::Create("Ground"), NavMeshSourceKind::Walkable, {}, {0.1f, 1.0f, 0.1f}); },
         false, LogType::Error,
         "navigation mesh: the walkable sources (NavMeshSource 'Ground') cover 0.1 x 0.1 units, less than one cell of "
         "0.25 x 0.25; no navigation mesh is built"},
        {"a line of a mesh",
         [] {
             // The three points lie on one vertical line, so the triangle covers nothing in x and
             // z. It gets past the box check and is caught by the grid size instead.
             auto* s = GameObject::Create("Pole")->AddComponent<NavMeshSource>();
             s->SetKind(NavMeshSourceKind::WalkableMesh);
             s->SetMesh({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {0, 1, 2});
         },
         false, LogType::Error, "(NavMeshSource 'Pole') cover 0 x 0 units, less than one cell"},
        {"absurdly large",
         [] {
             navtown::MakeGround(20.0f, 20.0f);
             navtown::AddBox(GameObject::Create("Sea"), NavMeshSourceKind::Walkable, {}, {1e7f, 1.0f, 1e7f});
         },
         false, LogType::Error,
         "navigation mesh: the walkable sources (NavMeshSource 'Ground' and 1 more) span 1e+07 x 1e+07 units, more "
         "than the 8188 that a grid of 2048 cells of at most 4 covers; no navigation mesh is built"},
        {"absurdly tall",
         [] {
             // The limit is 8191 voxels of 0.1, the largest span height Recast can store. The
             // ground and a box at 5000 are each fine alone; it is the height between them that
             // does not fit.
             navtown::MakeGround(20.0f, 20.0f);
             navtown::AddBox(GameObject::Create("Cloud"), NavMeshSourceKind::Walkable, {0.0f, 5000.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
         },
         false, LogType::Error, "units in height, more than the 819.1 that voxels of height 0.1 cover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Making the objects may log as well. Clearing here leaves only what the build reports.
        log().Clear();
        EXPECT_EQ(NavMesh::Build(), c.available);
        EXPECT_EQ(NavMesh::IsAvailable(), c.available);
        bool found = false;
        // The level and the text must match on the same line. The text may be just a part of it,
        // so a case can quote only the piece it is about.
        for (const auto& line : log().lines()) found = found || (line.type == c.level && line.text.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << (log().lines().empty() ? "nothing logged" : log().lines().front().text);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(Vector3::zero(), hit, 1.0f, NavMesh::AllAreas), c.available);
        // Each case must start without sources, or ground from an earlier one would give the next
        // a mesh. Objects are collected once each before any is destroyed, because the search
        // returns components and an object may hold several.
        std::vector<GameObject*> made;
        for (NavMeshSource* source : Object::FindObjectsOfType<NavMeshSource>()) {
            if (std::find(made.begin(), made.end(), source->gameObject()) == made.end()) made.push_back(source->gameObject());
        }
        for (GameObject* go : made) Object::DestroyImmediate(go);
    }
}

class NavMeshSceneTest : public TestWorld {};

TEST_F(NavMeshSceneTest, ProblemsWithASceneSourceNameTheSceneFileAndTheObject) {
    SceneManager::SetBuildList({"town"});
    SceneManager::SetLoader([](Scene, int, std::string&) {
        navtown::MakeGround(40.0f, 40.0f);
        navtown::AddBox(GameObject::Create("Lawn"), NavMeshSourceKind::Walkable, {}, {0.0f, 1.0f, 84.0f});
        return true;
    });
    SceneManager::LoadScene(0);
    Tick();
    EXPECT_TRUE(NavMesh::IsAvailable());
    // The source was created by a scene loader, so its message starts with the scene's file,
    // formed from the name in the build list.
    EXPECT_TRUE(log().Contains("assets/scenes/town.json: NavMeshSource 'Lawn': its box spans 0 x 1 x 84 units"));
}

TEST_F(NavMeshSceneTest, BuildsWhenASceneLoadsAndPlacesItsAgents) {
    SceneManager::SetBuildList({"town"});
    SceneManager::SetLoader([](Scene, int, std::string&) {
        navtown::MakeGround(40.0f, 40.0f);
        navtown::MakeHouse(House{});
        GameObject* walker = GameObject::Create("Walker");
        // The agent starts 1 above the ground and clear of the house, so its height after loading
        // shows whether it was placed on the mesh.
        walker->transform()->SetPosition({5.0f, 1.0f, -10.0f});
        walker->AddComponent<NavMeshAgent>();
        return true;
    });
    SceneManager::LoadScene(0);
    Tick();
    NavigationSystem* system = NavigationSystem::Current();
    ASSERT_NE(system, nullptr);
    // The loader adds several sources, yet loading must end in one build. The same check at the
    // end shows that the agent and its queries caused no second one.
    EXPECT_EQ(system->generation(), 1);
    ASSERT_NE(system->data(), nullptr);
    GameObject* walker = GameObject::Find("Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.15f);  // snapped down at load
    EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->isOnNavMesh());
    EXPECT_EQ(system->generation(), 1);
}

}  // namespace
