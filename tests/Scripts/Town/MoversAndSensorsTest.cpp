/*
 * Checks the parts that residents and bots are built from: the two movers, the trigger detectors,
 * the way points and the billboard. The movers are constructed directly on a shared walker with an
 * agent and an animator, and the tests call _Update on them by hand, since no owning character
 * does it here. The sensors are real components, fed by the trigger events that arise while the
 * world ticks.
 */
#include <gtest/gtest.h>

#include "Scripts/FakePlayer/FakePlayerMover.h"
#include "Scripts/FakePlayer/PlaceDetector.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/Resident/DitcherDetector.h"
#include "Scripts/Resident/ResidentMover.h"
#include "Scripts/UIBillBoarder.h"
#include "Scripts/WayPointManager.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"
#include "tests/Scripts/Town/TestTown.h"

using namespace engine;
using testing_support::TestWorld;
using town_test::TestTown;

namespace {

class MoversTest : public TestWorld {
protected:
    MoversTest() {
        go = Make("Walker");
        agent = go->AddComponent<NavMeshAgent>();
        animator = scripts_test::AddAnimator(go, {{"is_moving", "bool"}});
        target = Make("Target")->transform();
    }

    TestTown town;
    GameObject* go = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Transform* target = nullptr;
};

TEST_F(MoversTest, ResidentMoverFollowsItsTargetAndReportsArrival) {
    ResidentMover mover(go->transform(), animator, agent);
    Tick();
    // Without a target the agent keeps its last destination until it arrives.
    ASSERT_TRUE(agent->SetDestination(Vector3(6.0f, 0.0f, 0.0f)));
    mover._Update();
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(animator->GetBool(CharacterMover::MOVE_ANIM_HASH()));
    // The limit of 300 ticks, 6 s, keeps a walker that does not arrive from looping for ever; the
    // check after the loop then fails.
    for (int i = 0; i < 300 && mover.IsMoving(); ++i) {
        Tick();
        mover._Update();
    }
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_LE(agent->remainingDistance(), 0.1f);
    EXPECT_FALSE(animator->GetBool(CharacterMover::MOVE_ANIM_HASH()));

    // Arrival bounds are strict and need a target, however close anything is.
    const Vector3 here = go->transform()->position();
    target->SetPosition(here);
    // The target sits exactly on the walker, yet both checks stay false, as the mover has not been
    // given it yet.
    EXPECT_FALSE(mover.IsArrived1());
    EXPECT_FALSE(mover.IsArrive225());
    mover.SetAgentTarget(target);
    struct Case {
        float distance;
        bool within1, within15;
    };
    // 1.0 and 1.5 sit exactly on the two limits and must fail them: at 1.0 the first check is
    // already false while the second, up to 1.5 (squared, 2.25), still holds.
    for (const Case& c : {Case{0.9f, true, true}, Case{1.0f, false, true}, Case{1.2f, false, true},
                          Case{1.5f, false, false}}) {
        SCOPED_TRACE(c.distance);
        target->SetPosition(here + Vector3(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(mover.IsArrived1(), c.within1);
        EXPECT_EQ(mover.IsArrive225(), c.within15);
    }
    // A moved target is followed.
    target->SetPosition(here + Vector3(-8.0f, 0.0f, 0.0f));
    mover._Update();
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_NEAR(agent->destination().x, here.x - 8.0f, 0.2f);

    // Stop has to drop the target along with the path; with the target kept, the next _Update
    // would send the agent after it again.
    mover.Stop();
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_FALSE(mover._agentTarget);
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(MoversTest, ResidentMoverWithADisabledAgentStandsAndLeavesTheFlag) {
    ResidentMover mover(go->transform(), animator, agent);
    Tick();
    ASSERT_TRUE(agent->SetDestination(Vector3(6.0f, 0.0f, 0.0f)));
    mover.SetAgentTarget(target);
    target->SetPosition(Vector3(6.0f, 0.0f, 0.0f));
    mover._Update();
    ASSERT_TRUE(mover.IsMoving());
    // The agent is switched off in mid-walk, when the flag is true. The update after it then
    // reports no movement but does not write the flag, so the two readings differ from here on.
    agent->SetEnabled(false);
    mover._Update();
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_TRUE(animator->GetBool(CharacterMover::MOVE_ANIM_HASH())) << "flag untouched";
    mover.Stop();
    EXPECT_FALSE(mover._agentTarget);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(MoversTest, FakePlayerMoverKeepsAFixedDestinationAfterFollowing) {
    FakePlayerMover mover(go->transform(), animator, agent);
    Tick();
    target->SetPosition(Vector3(5.0f, 0.0f, 5.0f));
    mover.SetAgentTarget(target);
    EXPECT_NEAR(agent->destination().z, 5.0f, 0.2f) << "sent at once";
    mover.SetAgentDest(Vector3(-6.0f, 0.0f, 0.0f));
    // The target moves after the fixed destination is set: were it still followed, _Update would
    // send the agent towards x = 10 instead of -6.
    target->SetPosition(Vector3(10.0f, 0.0f, 10.0f));
    mover._Update();
    EXPECT_EQ(mover.AgentTarget(), nullptr);
    EXPECT_NEAR(agent->destination().x, -6.0f, 0.2f);
    EXPECT_TRUE(mover.IsMoving());
    mover.Stop();
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(MoversTest, TheMovingFlagIsLeftAloneOnlyForABodyThatIsNotPosed) {
    // Rows: culling mode, whether frames are drawn, whether the mover sets the flag.
    struct Row {
        AnimatorCullingMode culling;
        bool drawing;
        bool sets;
    };
    const bool kinds[] = {false, true};  // resident's mover, bot's mover
    for (bool bot : kinds) {
        // Only the last row leaves the flag alone, with CullUpdateTransforms and no drawing
        // together. With just one of the two the flag is still set.
        for (const Row& row : {Row{AnimatorCullingMode::AlwaysAnimate, true, true},
                               Row{AnimatorCullingMode::AlwaysAnimate, false, true},
                               Row{AnimatorCullingMode::CullUpdateTransforms, true, true},
                               Row{AnimatorCullingMode::CullUpdateTransforms, false, false}}) {
            SCOPED_TRACE(testing::Message() << (bot ? "bot" : "resident") << " culling "
                                            << static_cast<int>(row.culling) << " drawing " << row.drawing);
            animator->SetCullingMode(row.culling);
            engine().SetDrawsFrames(row.drawing);
            ResidentMover resident(go->transform(), animator, agent);
            FakePlayerMover fake(go->transform(), animator, agent);
            // The cast makes both branches an lvalue of the base class, so the reference binds to
            // the chosen mover itself; the other one is built but not updated.
            CharacterMover& mover = bot ? static_cast<CharacterMover&>(fake) : resident;
            Tick();
            ASSERT_TRUE(agent->SetDestination(go->transform()->position() + Vector3(6.0f, 0.0f, 0.0f)));
            // Cleared for each row, because the row before may have left it true; the last row
            // expects false and would otherwise read the old value.
            animator->SetBool(CharacterMover::MOVE_ANIM_HASH(), false);
            mover._Update();
            EXPECT_TRUE(mover.IsMoving()) << "moving is told apart whether drawn or not";
            EXPECT_EQ(animator->GetBool(CharacterMover::MOVE_ANIM_HASH()), row.sets);
            agent->ResetPath();
        }
    }
    engine().SetDrawsFrames(true);
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

class SensorsTest : public TestWorld {
protected:
    TestTown town;
};

TEST_F(SensorsTest, DetectorsListRegisteredCollidersOnceAndForgetThemOnExit) {
    town_test::StandingDitcher* d = town.MakeDitcher("D", Vector3(20.0f, 0.0f, 0.0f));
    HidingPlace* hide = town.AddHidingPlace(Vector3(20.0f, 0.0f, 20.0f));
    town.InitPlaces();
    // Has a trigger at the hiding place's spot but is no hiding place, so the place detector must
    // pass over it and list one entry, not two.
    GameObject* stranger = Make("Stranger");
    stranger->transform()->SetPosition(Vector3(20.0f, 0.0f, 20.0f));
    town_test::AddTrigger(stranger, 0.5f);

    GameObject* go = Make("Sensors");
    // One trigger of radius 2 serves both detectors; each keeps to its own kind of collider, so
    // near the ditcher the place list stays empty.
    town_test::AddTrigger(go, 2.0f);
    auto* ditchers = go->AddComponent<DitcherDetector>();
    auto* places = go->AddComponent<PlaceDetector>();
    town_test::Assign(ditchers, {{"_type", "Catch"}});
    town_test::Assign(places, {{"_type", "MoveToward"}});
    EXPECT_EQ(ditchers->Type(), EDetectType::Catch);
    EXPECT_EQ(places->Type(), EDetectType::MoveToward);

    go->transform()->SetPosition(Vector3(20.0f, 0.0f, 0.5f));
    Tick(2);
    EXPECT_EQ(ditchers->DetectedDitchers().size(), 1u);
    EXPECT_TRUE(ditchers->Contains(d->Col()));
    EXPECT_TRUE(places->DetectedPlaces().empty());
    // A repeated entry keeps the first pair.
    ditchers->OnTriggerEnter(*d->Col());
    EXPECT_EQ(ditchers->DetectedDitchers().size(), 1u);

    go->transform()->SetPosition(Vector3(20.0f, 0.0f, 20.0f));  // the hiding place and the stranger
    Tick(2);
    EXPECT_TRUE(ditchers->DetectedDitchers().empty());
    ASSERT_EQ(places->DetectedPlaces().size(), 1u);
    EXPECT_EQ(places->DetectedPlaces().begin()->second.place.get(), hide);
    go->transform()->SetPosition(Vector3(-20.0f, 0.0f, -20.0f));
    Tick(2);
    EXPECT_TRUE(places->DetectedPlaces().empty());
}

TEST_F(SensorsTest, WayPointsAreReadLiveAndTheOriginWithoutAManager) {
    EXPECT_EQ(WayPointManager::GetRandomPoint(), Vector3::zero());
    WayPointManager* manager = town.AddWayPoints({Vector3(3.0f, 0.0f, 4.0f)});
    Tick();
    EXPECT_EQ(WayPointManager::GetRandomPoint(), Vector3(3.0f, 0.0f, 4.0f));
    // With the manager gone the answer returns to the origin, so no point of a destroyed manager
    // is handed out.
    Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(WayPointManager::GetRandomPoint(), Vector3::zero());

    manager = town.AddWayPoints({Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), Vector3(3.0f, 0.0f, 0.0f)});
    Tick();
    Random::InitState(1);
    // The points have x = 1, 2 and 3, which serve as indexes; slot 0 would count the fallback to
    // the origin. An even draw gives about 100 each out of 300, so the limit of 50 leaves wide
    // room for chance.
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const Vector3 p = WayPointManager::GetRandomPoint();
        ++seen[static_cast<int>(p.x)];
    }
    EXPECT_EQ(seen[0], 0);
    for (int i = 1; i <= 3; ++i) EXPECT_GT(seen[i], 50);
}

TEST_F(SensorsTest, BillboardTakesTheCameraOrientation) {
    GameObject* cam = Make("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0.0f, 20.0f, -20.0f));
    cam->transform()->SetRotation(Quaternion::Euler(45.0f, 30.0f, 10.0f));
    GameObject* label = Make("Label");
    label->transform()->SetPosition(Vector3(5.0f, 1.0f, 3.0f));
    label->AddComponent<UIBillBoarder>();
    Tick();
    // Two axes settle an orientation: forward covers pitch and yaw, up adds the 10 degree roll.
    // The label takes on the camera's rotation and does not turn towards the camera's position.
    const Vector3 f = label->transform()->forward() - cam->transform()->forward();
    const Vector3 u = label->transform()->up() - cam->transform()->up();
    EXPECT_LT(f.magnitude(), 1e-4f);
    EXPECT_LT(u.magnitude(), 1e-4f);
}

}  // namespace
