/*
 * Drives navigation agents frame by frame over a 40 x 40 ground with one house and compares what
 * they report with where their transforms end up. A typical test makes an agent, gives it a
 * destination, ticks the world and then reads distance, path and velocity back. Tests that loop
 * over cases share one world, so each pass destroys its agents before the next begins. The helpers
 * count time in steps of 0.02 seconds, except where a test sets its own frame time. The
 * determinism test stands apart: it builds a whole engine twice and compares the two traces of
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/TestWorld.h"
#include "tests/engine/navigation/NavTown.h"

using namespace engine;
using navtown::House;
using testing_support::TestWorld;

namespace {

// The name is looked up at each call, so the bit follows the area table in force at that moment.
// An area with index 3 gives the mask 8.
int BuildingMask() { return 1 << NavMesh::GetAreaFromName("building"); }

// Distance over the ground only: y is left out, so a small height difference between mesh and goal
// does not count. Offsets of 3 in x and 4 in z give 5.
float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// 40 x 40 ground with house A at the origin, its door facing -z.
class NavMeshAgentTest : public TestWorld {
protected:
    // The house member is already constructed when this body runs, so the geometry built here
    // matches what tests later ask of it through Inside, doorstep and interior.
    NavMeshAgentTest() {
        navtown::MakeGround(40.0f, 40.0f);
        navtown::MakeHouse(house);
    }
    // Area names and costs are process-wide: leave the defaults behind.
    ~NavMeshAgentTest() override { NavMesh::ResetAreas(); }

    // The position is set before the component is added, so the agent starts from the place meant
    // for it and not from the new object's default. Tests call SetDestination right after this
    // without a Tick, so joining the mesh must not wait for a frame.
    NavMeshAgent* MakeAgent(const Vector3& position, const std::string& name = "Agent") {
        GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<NavMeshAgent>();
    }

    // Ticks until the agent's remaining distance is at most `distance`; false on timeout.
    bool TickUntilArrived(NavMeshAgent* agent, float distance, float seconds) {
        // Ten seconds come to about 500 ticks. The 0.02 is fixed here, so after SetFrameTime the
        // timeout would no longer be in seconds. The tick comes before the check, so at least one
        // frame passes even for an agent that has already arrived.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            Tick();
            if (agent->remainingDistance() <= distance) return true;
        }
        return false;
    }

    House house;
};

// Walks the same straight route with and without a stopping distance, checking the agent at the
// start, at full speed and at rest. The start lies 0.5 above the ground, so the final height check
// also shows that the agent came down to the surface.
TEST_F(NavMeshAgentTest, ReachesItsDestinationOnTheMeshSurface) {
    struct Case {
        const char* name;
        float stoppingDistance;
    };
    for (const Case c : {Case{"to the point", 0.0f}, Case{"stopping short", 2.0f}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = MakeAgent({-10.0f, 0.5f, -10.0f}, c.name);
        agent->SetStoppingDistance(c.stoppingDistance);
        // The line z = -10 runs clear of the house front, so the path is a single leg from x -10
        // to 10, which is the 20 expected below.
        const Vector3 goal(10.0f, 0.0f, -10.0f);
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->hasPath());
        // The search is over when SetDestination returns; no frame has passed yet.
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(agent->remainingDistance(), 20.0f, 0.1f);
        EXPECT_LT(Vector3::Distance(agent->destination(), goal), 0.15f);

        // Fifty ticks are one second: long enough to reach full speed, and early enough on a 20
        // unit walk that braking has not begun.
        Tick(50);
        EXPECT_NEAR(agent->velocity().magnitude(), agent->speed(), 0.05f);
        EXPECT_GT(Vector3::Dot(agent->transform()->forward(), Vector3::right()), 0.99f);
        // With no stopping distance the target is 0.1 instead of 0, as the distance need not reach
        // exactly zero within the timeout.
        ASSERT_TRUE(TickUntilArrived(agent, c.stoppingDistance > 0 ? c.stoppingDistance : 0.1f, 10.0f));
        Tick(100);  // comes to rest
        const Vector3 p = agent->transform()->position();
        EXPECT_NEAR(p.y, 0.0f, 0.15f);
        // At rest the gap to the goal is the stopping distance itself: about 2 in the second case
        // and about 0 in the first.
        EXPECT_NEAR(Flat(p, goal), c.stoppingDistance, c.stoppingDistance > 0 ? 0.15f : 0.05f);
        EXPECT_LT(agent->velocity().magnitude(), 0.01f);
        // Arriving does not drop the path; the agent keeps it until something resets it.
        EXPECT_TRUE(agent->hasPath());
        Object::DestroyImmediate(agent->gameObject());
    }
}

// Compares the agent's answer with a separate path search from the same position, with no Tick
// between SetDestination and the reading. Start and goal lie on opposite sides of the house, 16
// apart in a straight line, so a distance above 20 shows that the detour is counted.
TEST_F(NavMeshAgentTest, RemainingDistanceIsRightOnTheFrameOfSetDestination) {
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 8.0f});
    Tick();
    const Vector3 front(0.0f, 0.0f, -8.0f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(agent->transform()->position(), front, NavMesh::AllAreas, path));
    ASSERT_TRUE(agent->SetDestination(front));
    EXPECT_NEAR(agent->remainingDistance(), path.length(), 0.05f);
    EXPECT_GT(agent->remainingDistance(), 20.0f);  // around the house
    // Start and goal plus at least two bends round the house.
    ASSERT_GE(agent->path().corners().size(), 4u);

    // Now the destination changes in mid-walk, when the agent still has a path whose length could
    // be reported by mistake.
    Tick(30);
    const Vector3 other(-15.0f, 0.0f, 15.0f);
    ASSERT_TRUE(NavMesh::CalculatePath(agent->transform()->position(), other, NavMesh::AllAreas, path));
    ASSERT_TRUE(agent->SetDestination(other));
    EXPECT_NEAR(agent->remainingDistance(), path.length(), 0.05f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsEveryPathChangeWithinAFrame) {
    NavMeshAgent* agent = MakeAgent({-10.0f, 0.0f, -10.0f});
    const Vector3 near(-4.0f, 0.0f, -10.0f);
    const Vector3 around(0.0f, 0.0f, 8.0f);  // behind the house
    ASSERT_TRUE(agent->SetDestination(near));
    Tick(5);
    // Read once after the step, so that a stale answer would be at hand.
    const float before = agent->remainingDistance();
    // The way to this goal is straight, so the flat distance serves as the path length.
    EXPECT_NEAR(before, Flat(agent->nextPosition(), near), 0.05f);

    // The expected value is a function because it has to be worked out after the change, from
    // wherever the agent then stands.
    struct Change {
        const char* name;
        std::function<void()> apply;
        std::function<float()> expected;
    };
    NavMeshPath path;
    const auto pathLength = [&](const Vector3& to) {
        // A failed search gives -1, which no remaining distance comes within 0.05 of, so the
        // failure shows up instead of passing as an empty path.
        return NavMesh::CalculatePath(agent->nextPosition(), to, NavMesh::AllAreas, path) ? path.length() : -1.0f;
    };
    // The order matters, as each change starts from the state the one before it left: the reset
    // needs a path to drop, and the last entry leaves the agent walking for the check after the
    // loop.
    const Change changes[] = {
        {"a new destination", [&] { ASSERT_TRUE(agent->SetDestination(around)); }, [&] { return pathLength(around); }},
        {"the path reset", [&] { agent->ResetPath(); }, [] { return 0.0f; }},
        {"a destination again", [&] { ASSERT_TRUE(agent->SetDestination(near)); }, [&] { return pathLength(near); }},
        {"a warp", [&] { ASSERT_TRUE(agent->Warp({-12.0f, 0.0f, -12.0f})); }, [] { return 0.0f; }},
        {"a destination after the warp", [&] { ASSERT_TRUE(agent->SetDestination(near)); },
         [&] { return pathLength(near); }},
    };
    // There is no Tick in this loop, so all five changes fall within one frame.
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_NEAR(agent->remainingDistance(), c.expected(), 0.05f);
    }
    // Each step shortens it by what the agent walked.
    const float start = agent->remainingDistance();
    const Vector3 from = agent->nextPosition();
    Tick(10);
    // From (-12, -12) to (-4, -10) the way is straight, so the path shrinks by exactly the
    // distance walked.
    EXPECT_NEAR(agent->remainingDistance(), start - Flat(from, agent->nextPosition()), 0.05f);
    // Keeps the check above from passing with an agent that never moved.
    EXPECT_LT(agent->remainingDistance(), start - 0.1f);
}

// ResetPath drops the path at once but leaves the velocity alone. With the velocity zeroed as
// well, the agent must stand where it is; without that it may roll on for up to 31 frames before
// its resting place is noted.
TEST_F(NavMeshAgentTest, ResetPathStopsTheAgent) {
    struct Case {
        const char* name;
        bool zeroVelocity;  // what the game's movers do
        int framesToRest;
    };
    for (const Case c : {Case{"with zero velocity", true, 0}, Case{"braking", false, 30}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = MakeAgent({-10.0f, 0.0f, -10.0f}, c.name);
        ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, -10.0f}));
        Tick(50);
        agent->ResetPath();
        if (c.zeroVelocity) agent->SetVelocity(Vector3::zero());
        EXPECT_FALSE(agent->hasPath());
        EXPECT_EQ(agent->remainingDistance(), 0.0f);
        const Vector3 stopped = agent->transform()->position();
        // The extra frame makes the zero velocity case run at least one step before its position
        // is compared.
        Tick(c.framesToRest + 1);
        const Vector3 rest = agent->transform()->position();
        if (c.zeroVelocity) {
            EXPECT_LT(Vector3::Distance(rest, stopped), 1e-4f);
        }
        Tick(20);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), rest), 1e-3f);
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
        Object::DestroyImmediate(agent->gameObject());
    }
}

// Sends agents from the path before the door to a point inside the house, with only the area mask
// differing. Entry is checked on every frame, because an agent that slipped in and came out again
// would look right at the end.
TEST_F(NavMeshAgentTest, AreaMaskDecidesWhetherTheAgentEntersABuilding) {
    struct Case {
        const char* name;
        int mask;
        int dropBuildingAtFrame;  // -1: never
        bool entersHouse;
    };
    const Case cases[] = {
        {"resident", NavMesh::AllAreas, -1, true},
        {"bot", NavMesh::AllAreas & ~BuildingMask(), -1, false},
        {"resident that starts a chase", NavMesh::AllAreas, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = MakeAgent(house.doorstep(6.0f), c.name);
        agent->SetAreaMask(c.mask);
        ASSERT_TRUE(agent->SetDestination(house.interior() + Vector3(0.0f, 0.0f, 1.0f)));
        bool wasInside = false;
        for (int frame = 0; frame < 400; ++frame) {
            // Only the mask changes here, with no new SetDestination, so the agent must give up
            // its present path through the door by itself. Frame 20 is 0.4 seconds into the walk.
            if (frame == c.dropBuildingAtFrame) agent->SetAreaMask(agent->areaMask() & ~BuildingMask());
            Tick();
            const Vector3 p = agent->transform()->position();
            const bool inside = house.Inside(p, 0.3f);
            wasInside = wasInside || inside;
            if (!c.entersHouse) {
                ASSERT_FALSE(inside) << "frame " << frame << " at " << p;
            }
            // Through the front wall only by the door.
            const bool onFrontWall = std::fabs(p.z - (house.center.z - house.depth * 0.5f)) < 0.3f &&
                                     std::fabs(p.x - house.center.x) < house.width * 0.5f;
            // The band is 0.3 either side of the front wall, so z from -4.3 to -3.7 when the front
            // is at -4. Within it the agent must be less than 1 from the middle of the house,
            // where the door is.
            if (onFrontWall) {
                ASSERT_LT(std::fabs(p.x - house.center.x), 1.0f) << p;
            }
        }
        EXPECT_EQ(wasInside, c.entersHouse);
        NavMeshHit hit;
        // Two independent signs of being indoors: mesh of the building area within 0.1 of the
        // agent, and the house's own bounds.
        const bool inBuilding = NavMesh::SamplePosition(agent->transform()->position(), hit, 0.1f, BuildingMask()) &&
                                house.Inside(agent->transform()->position(), 0.3f);
        EXPECT_EQ(inBuilding, c.entersHouse);
        // A path that cannot reach its goal ends at the nearest point it can reach, and the
        // remaining distance counts to that end. It therefore falls to zero for the agents kept
        // outside too.
        EXPECT_LE(agent->remainingDistance(), 0.1f);  // at the door when it may not go in
        Object::DestroyImmediate(agent->gameObject());
    }
}

// Starts agents above, just beside and far from the mesh. The ground ends at x = 20, and the agent
// placed at 21 is expected near 19.5, since the mesh stops short of the edge.
TEST_F(NavMeshAgentTest, AgentsAreSnappedOntoTheMeshOrStayInert) {
    struct Case {
        const char* name;
        Vector3 start;
        bool placed;
        Vector3 placedAt;
    };
    const Case cases[] = {
        {"above the ground", {5.0f, 1.5f, -10.0f}, true, {5.0f, 0.0f, -10.0f}},
        {"just off the edge", {21.0f, 0.0f, -10.0f}, true, {19.5f, 0.0f, -10.0f}},
        {"far away", {200.0f, 0.0f, 200.0f}, false, {200.0f, 0.0f, 200.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the agent is made, so a creation failure of this case is caught and lines
        // from earlier cases are not.
        log().Clear();
        NavMeshAgent* agent = MakeAgent(c.start, c.name);
        Tick();
        EXPECT_EQ(agent->isOnNavMesh(), c.placed);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), c.placedAt), 0.35f);
        EXPECT_EQ(log().Contains("Failed to create agent because it is not close enough to the NavMesh"), !c.placed);
        if (!c.placed) {
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(agent->SetDestination(Vector3::zero()));
            std::size_t said = 0;
            for (const auto& line : log().lines()) {
                // The comparison adds 1 for a line that holds the message and 0 for the others.
                said += line.text.find("\"SetDestination\" can only be called on an active agent") != std::string::npos;
            }
            EXPECT_EQ(said, 1u) << "once, not on every call";
            Tick(10);
            // Compared exactly: an agent without a mesh must not write to its transform at all.
            EXPECT_EQ(agent->transform()->position(), c.start);
            EXPECT_EQ(agent->velocity(), Vector3::zero());
            // A warp onto the mesh brings an unplaced agent to life without making it anew.
            EXPECT_TRUE(agent->Warp({-10.0f, 0.0f, -10.0f}));
            EXPECT_TRUE(agent->isOnNavMesh());
        }
        Object::DestroyImmediate(agent->gameObject());
    }
}

// Disabling takes the agent off the mesh at once. Enabling puts it back at the same spot, also
// without a Tick, but does not restore the path, so it stands still until it gets a new
// destination.
TEST_F(NavMeshAgentTest, DisabledAgentKeepsItsTransformAndDropsItsPath) {
    NavMeshAgent* agent = MakeAgent({-10.0f, 0.0f, -10.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, -10.0f}));
    Tick(25);
    agent->SetEnabled(false);
    const Vector3 where = agent->transform()->position();
    Tick(10);
    EXPECT_EQ(agent->transform()->position(), where);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vector3::zero());

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    Tick(10);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), where), 1e-3f);
    EXPECT_TRUE(agent->SetDestination({10.0f, 0.0f, -10.0f}));
}

TEST_F(NavMeshAgentTest, MovingTheTransformMovesTheAgent) {
    NavMeshAgent* agent = MakeAgent({-10.0f, 0.0f, -10.0f});
    const Vector3 goal(10.0f, 0.0f, -10.0f);
    ASSERT_TRUE(agent->SetDestination(goal));
    Tick(10);
    // The transform is set directly, not through Warp, so the agent learns of the move only in the
    // next Tick. It must keep its path and measure from the new place: from (0, -15) to (10, -10)
    // is about 11.2.
    agent->transform()->SetPosition({0.0f, 0.0f, -15.0f});
    Tick();
    EXPECT_LT(Flat(agent->nextPosition(), {0.0f, 0.0f, -15.0f}), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), Flat(agent->nextPosition(), goal), 0.05f);

    // Moved where there is no mesh: the agent stops, with a warning.
    agent->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log().Contains("was moved off the NavMesh"));
}

// Two agents walk head-on along z = -12, and the largest departure from that line tells who gave
// way. The lower number is the more important one: 10 holds its line while 90 swerves, and with 50
// against 50 both do.
TEST_F(NavMeshAgentTest, LessImportantAgentGivesWay) {
    struct Case {
        const char* name;
        int priorityA;
        int priorityB;
    };
    for (const Case c : {Case{"A more important", 10, 90}, Case{"equal", 50, 50}}) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = MakeAgent({-8.0f, 0.0f, -12.0f}, "A");
        NavMeshAgent* b = MakeAgent({8.0f, 0.0f, -12.0f}, "B");
        a->SetAvoidancePriority(c.priorityA);
        b->SetAvoidancePriority(c.priorityB);
        ASSERT_TRUE(a->SetDestination({8.0f, 0.0f, -12.0f}));
        ASSERT_TRUE(b->SetDestination({-8.0f, 0.0f, -12.0f}));
        float closest = 1e9f;
        float swerveA = 0.0f;
        float swerveB = 0.0f;
        for (int frame = 0; frame < 500; ++frame) {
            Tick();
            const Vector3 pa = a->transform()->position();
            const Vector3 pb = b->transform()->position();
            closest = std::min(closest, Flat(pa, pb));
            swerveA = std::max(swerveA, std::fabs(pa.z + 12.0f));
            swerveB = std::max(swerveB, std::fabs(pb.z + 12.0f));
        }
        // The factor leaves room for a brief overlap of up to a fifth of the combined radii.
        EXPECT_GT(closest, (a->radius() + b->radius()) * 0.8f);
        EXPECT_LE(a->remainingDistance(), 0.1f);
        EXPECT_LE(b->remainingDistance(), 0.1f);
        if (c.priorityA < c.priorityB) {
            EXPECT_LT(swerveA, 0.1f);
            EXPECT_GT(swerveB, 0.5f);
        } else {
            EXPECT_GT(swerveA, 0.2f);
            EXPECT_GT(swerveB, 0.2f);
        }
        // Each agent ends where the other began, so leftovers would stand on the starting points
        // of the next case.
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(NavMeshAgentTest, AgentsMoveEveryFrameAndWalkAroundOnesAtRest) {
    // Two agents resting side by side in the way, one walking past them; at
    // 60 frames a second the crowd steers every other frame.
    SetFrameTime(1.0 / 60.0);
    NavMeshAgent* left = MakeAgent({-0.5f, 0.0f, -12.0f}, "Left");
    NavMeshAgent* right = MakeAgent({0.5f, 0.0f, -12.0f}, "Right");
    NavMeshAgent* walker = MakeAgent({-10.0f, 0.0f, -12.2f}, "Walker");
    // Lets the resting pair settle before their places are noted.
    Tick(10);
    const Vector3 leftAt = left->transform()->position();
    const Vector3 rightAt = right->transform()->position();
    const Vector3 goal(10.0f, 0.0f, -12.2f);
    ASSERT_TRUE(walker->SetDestination(goal));
    float closest = 1e9f;
    float slowest = 1e9f;
    float fastest = 0.0f;
    Vector3 last = walker->transform()->position();
    // At most 600 frames, which is 10 seconds here. Stopping at 0.5 from the goal keeps the slow
    // last stretch out of the smallest step.
    for (int frame = 0; frame < 600 && walker->remainingDistance() > 0.5f; ++frame) {
        Tick();
        const Vector3 now = walker->transform()->position();
        if (frame >= 60) {  // under way, not yet braking
            slowest = std::min(slowest, Flat(last, now));
            fastest = std::max(fastest, Flat(last, now));
        }
        last = now;
        closest = std::min({closest, Flat(now, left->transform()->position()), Flat(now, right->transform()->position())});
    }
    EXPECT_LE(walker->remainingDistance(), 0.5f);
    // No frame without a move, no catching up in leaps.
    EXPECT_GT(slowest, 0.3f * walker->speed() / 60.0f);
    EXPECT_LT(fastest, 1.2f * walker->speed() / 60.0f);
    EXPECT_GT(closest, (walker->radius() + left->radius()) * 0.8f);
    // The resting pair kept its place (nudged at most).
    EXPECT_LT(Flat(left->transform()->position(), leftAt), 0.3f);
    EXPECT_LT(Flat(right->transform()->position(), rightAt), 0.3f);
}

TEST_F(NavMeshAgentTest, EveryAgentJoinsHoweverManyThereAre) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Fifteen columns 2.4 apart and ten rows 1.2 apart, so agent 16 starts at (-15.6, -16.8).
        // The last row is at z = -7.2 and its goals at -5.2, still in front of the house.
        const Vector3 start(-18.0f + static_cast<float>(i % 15) * 2.4f, 0.0f, -18.0f + static_cast<float>(i / 15) * 1.2f);
        agents.push_back(MakeAgent(start, "Agent" + std::to_string(i)));
    }
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->SetDestination(a->transform()->position() + Vector3(0.0f, 0.0f, 2.0f)));
    }
    Tick(5);
    for (NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh()) << a->name();
        EXPECT_TRUE(a->hasPath()) << a->name();
        EXPECT_GT(a->desiredVelocity().magnitude(), 0.1f) << a->name();
    }
    EXPECT_FALSE(log().Contains("Failed to create agent"));
}

// Stops its agent every frame, as the game does for a stunned character.
class Holder : public Behaviour {
public:
    // Must be set before the next frame, since Update uses it without a check.
    NavMeshAgent* agent = nullptr;
    void Update() override { agent->SetVelocity(Vector3::zero()); }
};

TEST_F(NavMeshAgentTest, VelocitySetEachFrameOverridesTheCrowd) {
    NavMeshAgent* agent = MakeAgent({-10.0f, 0.0f, -10.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, -10.0f}));
    Tick(20);
    auto* holder = agent->gameObject()->AddComponent<Holder>();
    holder->agent = agent;
    // One frame for the hold to take effect before the position is noted.
    Tick();
    const Vector3 held = agent->transform()->position();
    Tick(20);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 1e-4f);
    EXPECT_TRUE(agent->hasPath());
    // The path outlived the hold, so the agent walks on without a new SetDestination.
    holder->SetEnabled(false);
    EXPECT_TRUE(TickUntilArrived(agent, 0.1f, 10.0f));
}

// Same scene, same frames: the same motion, to the bit.
std::vector<Vector3> RunCrossing() {
    // The engine is local, so it ends with the run and the second run begins with a new one.
    Engine engine;
    navtown::MakeGround(40.0f, 40.0f);
    navtown::MakeHouse(House{});
    // The first two agents swap places in front of the house, the third comes round from behind it
    // and the fourth goes in by the door, so their ways cross and avoidance comes into play.
    const Vector3 starts[] = {{-8.0f, 0.0f, -8.0f}, {8.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, -12.0f}};
    const Vector3 goals[] = {{8.0f, 0.0f, -8.0f}, {-8.0f, 0.0f, -8.0f}, {0.0f, 0.0f, -12.0f}, {0.0f, 0.0f, 1.0f}};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Agent" + std::to_string(i));
        go->transform()->SetPosition(starts[i]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetAvoidancePriority(40 + i * 10);
        agents.back()->SetDestination(goals[i]);
    }
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 300; ++frame) {
        engine.Tick(0.02);
        // Four positions a frame in a fixed order, 1200 in all: entry 9 is agent 1 in frame 2.
        for (NavMeshAgent* a : agents) trace.push_back(a->transform()->position());
    }
    return trace;
}

TEST(NavMeshAgentDeterminismTest, SameInputsGiveTheSameMotion) {
    testing_support::LogCapture log;
    const std::vector<Vector3> first = RunCrossing();
    const std::vector<Vector3> second = RunCrossing();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared without tolerance, because a tiny difference in one frame can grow in the
        // frames after it.
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].y, second[i].y) << i;
        ASSERT_EQ(first[i].z, second[i].z) << i;
    }
    EXPECT_GT(Vector3::Distance(first.front(), first.back()), 1.0f);
}

}  // namespace
