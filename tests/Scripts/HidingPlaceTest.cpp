/*
 * Moves a character in and out of hiding places and checks the pull to the centre, the shrinking,
 * the callbacks and the animator flags. Contact during a tick enters or leaves a place, and while
 * the character is listed there and stands still, each frame moves and shrinks it a little
 * further. Whether it counts as moving is a flag the tests set by hand, since placing it somewhere
 * does not set it. The fixture supplies one place at the origin and one character out of reach.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Scripts/Ditcher.h"
#include "Scripts/HidingPlace.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AddAnimator;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

class FlagMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void SetMoving(bool value) { _isMoving = value; }
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

class Hider : public Ditcher {
public:
    // The cast holds because _GetMover makes a FlagMover, but there is a mover only after Init.
    void SetMoving(bool value) { static_cast<FlagMover*>(mover())->SetMoving(value); }

protected:
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<FlagMover>(transform(), animator());
    }
};

class HidingPlaceTest : public TestWorld {
protected:
    HidingPlace* place = nullptr;
    Hider* hider = nullptr;
    int enters = 0, exits = 0;

    // A place of radius 2 at `at`, initialised; the animator's parameters, if given, come with it.
    HidingPlace* AddPlace(const char* name, const Vector3& at,
                          const nlohmann::json& animatorParameters = nullptr) {
        GameObject* p = Make(name);
        p->transform()->SetPosition(at);
        auto* pc = p->AddComponent<SphereCollider>();
        pc->SetRadius(2.0f);
        pc->SetIsTrigger(true);
        auto* added = p->AddComponent<HidingPlace>();
        if (animatorParameters.is_null()) {
            AssignFields(added, {{"_type", "HidingPlace"}}, {{"_col", pc}});
        } else {
            AssignFields(added, {{"_type", "HidingPlace"}}, {{"_col", pc}, {"_anim", AddAnimator(p, animatorParameters)}});
        }
        added->Init();
        return added;
    }

    void SetUp() override {
        place = AddPlace("Bush", Vector3(0, 0, 0));
        place->OnEnter = [this] { ++enters; };
        place->OnExit = [this] { ++exits; };

        GameObject* h = Make("Hider");
        // Out of reach at the start: the radii 2 and 0.5 touch only within 2.5 of each other.
        h->transform()->SetPosition(Vector3(10, 0.5f, 0));
        auto* hc = h->AddComponent<SphereCollider>();
        hc->SetRadius(0.5f);
        hc->SetIsTrigger(true);
        hider = h->AddComponent<Hider>();
        AssignFields(hider, {}, {{"_col", hc}});
        hider->Init();
    }

    // The callbacks write to counters in this fixture, which are gone before the world is torn
    // down, so an exit during teardown must not reach them.
    void TearDown() override {
        place->OnEnter = nullptr;
        place->OnExit = nullptr;
    }

    Transform* tf() const { return hider->transform(); }
    float scale() const { return tf()->localScale().x; }
};

TEST_F(HidingPlaceTest, PullsToTheCentreAndShrinksWhileStanding) {
    tf()->SetPosition(Vector3(1, 0.5f, 0));
    Tick();  // contact in the fixed step, first pull in the same frame
    ASSERT_EQ(place->HidingCount(), 1u);
    EXPECT_TRUE(hider->IsHiding());
    EXPECT_EQ(enters, 1);
    // A frame lasts 0.02 seconds, so at 10 units per second the first pull covers 0.2.
    EXPECT_NEAR(tf()->position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(tf()->position().y, 0.5f, 1e-6f) << "keeps its height";
    Tick(3);
    EXPECT_NEAR(tf()->position().x, 0.2f, 1e-5f);
    Tick();
    EXPECT_NEAR(tf()->position().x, 0.0f, 1e-5f) << "10 units per second";
    // Going from scale 1 to 0.25 on three axes is a distance of 0.75 times the root of 3, about
    // 1.299. At 0.1 per frame, 12 frames leave the scale near 0.31, and the 13th reaches 0.25
    // without going below it.
    Tick(7);  // 12 frames: 1.2 of the 1.299 scale distance
    EXPECT_GT(scale(), 0.26f);
    Tick();
    EXPECT_NEAR(scale(), 0.25f, 1e-6f);
}

TEST_F(HidingPlaceTest, MovingKeepsItsScaleAndExitSnapsBack) {
    tf()->SetPosition(Vector3(1, 0.5f, 0));
    Tick(5);
    // Five frames at 0.1 bring the scale to about 0.71, partway, so both a further shrink and a
    // reset would show.
    const float shrunk = scale();
    ASSERT_LT(shrunk, 1.0f);
    hider->SetMoving(true);
    const Vector3 at = tf()->position();
    Tick(5);
    EXPECT_EQ(scale(), shrunk);
    EXPECT_EQ(tf()->position(), at);
    tf()->SetPosition(Vector3(10, 0.5f, 0));
    Tick();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(place->HidingCount(), 0u);
    EXPECT_FALSE(hider->IsHiding());
    // The full size comes back in the frame of the exit, not step by step.
    EXPECT_EQ(tf()->localScale(), Vector3::one());
}

TEST_F(HidingPlaceTest, DoubleEntryNeedsTwoExits) {
    tf()->SetPosition(Vector3(1, 0.5f, 0));
    Tick();
    // The character is now listed twice, and each exit takes off one entry.
    place->Enter(hider);  // a second entry without leaving
    // More than the 13 frames that shrinking needs.
    Tick(20);
    ASSERT_NEAR(scale(), 0.25f, 1e-6f);
    place->Exit(hider);
    EXPECT_EQ(scale(), 1.0f) << "scale is back at once";
    EXPECT_EQ(place->HidingCount(), 1u);
    Tick();
    EXPECT_LT(scale(), 1.0f) << "still listed: shrunk again";
    tf()->SetPosition(Vector3(10, 0.5f, 0));
    Tick();
    EXPECT_EQ(place->HidingCount(), 0u);
    EXPECT_EQ(scale(), 1.0f);
    // Further frames show that nothing still pulls or shrinks the character once the last entry is
    // gone.
    Tick(3);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(tf()->position().x, 10.0f);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 2);
}

// With no entry there is no saved scale to put back, so the character keeps its 2, but OnExit is
// still called.
TEST_F(HidingPlaceTest, ExitBeforeAnyEntryLeavesTheScale) {
    tf()->SetLocalScale(Vector3(2, 2, 2));
    place->Exit(hider);
    EXPECT_EQ(tf()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(exits, 1);
}

TEST_F(HidingPlaceTest, AnimatorsShowTheHidingState) {
    Animator* bush = AddAnimator(place->gameObject(), {{"Hide", "trigger"}, {"is_hiding", "bool"}});
    // Assigned after Init, so the place has to read the field when it uses it and not keep an
    // earlier value.
    AssignFields(place, {}, {{"_anim", bush}});
    Animator* own = AddAnimator(hider->gameObject(), {{"is_hiding", "bool"}, {"is_moving", "bool"}});
    AssignFields(hider, {}, {{"_animator", own}});
    Tick();
    EXPECT_FALSE(bush->GetBool("is_hiding"));
    tf()->SetPosition(Vector3(1, 0.5f, 0));
    Tick();
    EXPECT_TRUE(bush->GetBool("Hide"));
    EXPECT_TRUE(bush->GetBool("is_hiding"));
    EXPECT_TRUE(own->GetBool("is_hiding"));
    hider->SetMoving(true);
    Tick();
    EXPECT_TRUE(bush->GetBool("is_hiding")) << "a moving character still counts";
    tf()->SetPosition(Vector3(10, 0.5f, 0));
    Tick();
    EXPECT_FALSE(bush->GetBool("is_hiding"));
    EXPECT_FALSE(own->GetBool("is_hiding"));
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(HidingPlaceTest, ABushLeavesItsFlagWhileNothingDraws) {
    HidingPlace* hedge = AddPlace("Hedge", Vector3(20, 0, 0), {{"Hide", "trigger"}, {"is_hiding", "bool"}});
    Animator* bush = hedge->gameObject()->GetComponent<Animator>();
    EXPECT_EQ(bush->cullingMode(), AnimatorCullingMode::CullUpdateTransforms) << "its rustle only shows";
    hider->SetMoving(true);  // stays where it is put
    // The place still takes the character in while no frames are drawn; only the flag on its
    // animator waits.
    engine().SetDrawsFrames(false);
    tf()->SetPosition(Vector3(20.5f, 0.5f, 0));
    Tick();
    ASSERT_EQ(hedge->HidingCount(), 1u);
    EXPECT_FALSE(bush->GetBool("is_hiding"));
    engine().SetDrawsFrames(true);
    Tick();
    EXPECT_TRUE(bush->GetBool("is_hiding")) << "set again as soon as frames are drawn";
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

TEST_F(HidingPlaceTest, LeavingOneOfTwoOverlappingPlacesClearsTheFlag) {
    // The centres are 3 apart and each place reaches 2.5, so at 1.5 the character touches both. At
    // 3.8 it is about 3.8 from the first and 0.9 from the hedge, which leaves only the first.
    HidingPlace* hedge = AddPlace("Hedge", Vector3(3, 0, 0));
    hider->SetMoving(true);  // stays where it is put
    tf()->SetPosition(Vector3(1.5f, 0.5f, 0));
    Tick();
    ASSERT_EQ(place->HidingCount(), 1u);
    ASSERT_EQ(hedge->HidingCount(), 1u);
    tf()->SetPosition(Vector3(3.8f, 0.5f, 0));
    Tick();
    EXPECT_EQ(place->HidingCount(), 0u);
    EXPECT_EQ(hedge->HidingCount(), 1u);
    // The character holds a single flag, not a count, so leaving the first place clears it
    // although the hedge still lists the character.
    EXPECT_FALSE(hider->IsHiding());
}

}  // namespace
