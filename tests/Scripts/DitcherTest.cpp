/*
 * Puts Ditchers into contact by moving them onto each other or onto a place, then steps time to
 * follow the stun. A stun freezes the character for 3 seconds and then leaves it unable to be
 * stunned for another 1.5; the tests sample just before and just after both limits. Other tests
 * cover the score label's count-up, the lookup by collider and the reaction to a bell board.
 * Contacts are found during a tick, so a move has no effect until the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Ditcher.h"
#include "Scripts/HidingPlace.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AddAnimator;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

class StillMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

// The counters make each hook call visible. Both a bump and a Catch raise stuns, so a test that
// uses both must compare against an earlier value.
class TestDitcher : public Ditcher {
public:
    int stuns = 0;
    int bells = 0;

protected:
    void OnBell() override { ++bells; }
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<StillMover>(transform(), animator());
    }
    void OnStun() override { ++stuns; }
};

// An endless routine that adds one per frame, used to see whether a script's other coroutines keep
// running. It writes through the pointer, so the counter must outlive every frame that resumes it.
Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_yield nullptr;
    }
}

// The class only counts entries; what kind of place it is comes from the _type field the test
// assigns.
class Board : public PlaceBase {
public:
    int entries = 0;

protected:
    void _Enter(CharacterBase*) override { ++entries; }
    void _Exit(CharacterBase*) override {}
};

class DitcherTest : public TestWorld {
protected:
    // The callback is static and the test's lambda captures a local by reference, so it must not
    // survive into the next test.
    void TearDown() override { Ditcher::OnAddScore = nullptr; }

    // A prankster whose body collider is a trigger sphere at x.
    TestDitcher* MakeDitcher(const std::string& name, float x, bool withLabel = false) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(Vector3(x, 0, 0));
        auto* col = go->AddComponent<SphereCollider>();
        col->SetRadius(0.5f);
        col->SetIsTrigger(true);
        auto* d = go->AddComponent<TestDitcher>();
        if (withLabel) {
            TextLabel* label = Make(name + "Label")->AddComponent<TextLabel>();
            AssignFields(d, {}, {{"_col", col}, {"_levelTmp", label}});
        } else {
            AssignFields(d, {}, {{"_col", col}});
        }
        // Init comes after the fields: it registers the Ditcher under _col, and a label assigned
        // by then shows the starting score.
        d->Init();
        return d;
    }

    HidingPlace* MakeHidingPlace(float x) {
        GameObject* go = Make("Hide");
        go->transform()->SetPosition(Vector3(x, 0, 0));
        auto* col = go->AddComponent<SphereCollider>();
        col->SetRadius(1.0f);
        col->SetIsTrigger(true);
        auto* place = go->AddComponent<HidingPlace>();
        AssignFields(place, {{"_type", "HidingPlace"}}, {{"_col", col}});
        place->Init();
        return place;
    }

    // Moves the first onto the second without any travel between. Nothing happens until the next
    // tick finds the overlap.
    static void Bump(Ditcher* mover, Ditcher* other) {
        mover->transform()->SetPosition(other->transform()->position());
    }
};

TEST_F(DitcherTest, BumpAndCatchTable) {
    enum class Prep { None, GraceA, HideA, BumpStunA };
    struct Row {
        const char* name;
        int scoreA, scoreB;
        bool canStunA, canStunB;
        Prep prep;
        bool stunnedA, stunnedB;
    };
    // The lower score loses a bump and a tie hits both: 2 against 5 stuns A only, 3 against 3
    // stuns both. A side that cannot be stunned is spared whatever the scores say, as in the 0
    // against 0 rows where only B is hit. Hiding changes nothing, so A with 0 still loses to 4.
    const Row rows[] = {
        {"equal scores stun both", 3, 3, true, true, Prep::None, true, true},
        {"lower score is stunned, higher is not", 2, 5, true, true, Prep::None, true, false},
        {"higher score never stunned", 7, 1, true, true, Prep::None, false, true},
        {"cannot stun before the first touch", 0, 0, false, true, Prep::None, false, true},
        {"grace period blocks bumps", 0, 0, true, true, Prep::GraceA, false, true},
        {"hiding does not protect from bumps", 0, 4, true, true, Prep::HideA, true, false},
    };
    float x = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets its own stretch of the axis, and B starts 20 away from A so that they do
        // not touch before the bump.
        x += 100;
        TestDitcher* a = MakeDitcher("A", x);
        TestDitcher* b = MakeDitcher("B", x + 20);
        a->AddScore(r.scoreA);
        b->AddScore(r.scoreB);
        a->SetCanStun(r.canStunA);
        b->SetCanStun(r.canStunB);
        if (r.prep == Prep::GraceA) {
            a->Catch();
            // 3.2 seconds lies between the end of the freeze at 3 and the end of the grace at 4.5,
            // so A can move again but cannot be stunned.
            TickFor(3.2);
            ASSERT_TRUE(a->IsMovable());
            ASSERT_FALSE(a->CanStun());
        }
        if (r.prep == Prep::HideA) {
            MakeHidingPlace(x);
            // Hiding also starts from a contact, so it needs a frame of its own before the bump.
            Tick();
            ASSERT_TRUE(a->IsHiding());
        }
        // The Catch in the grace row has already counted one stun for A; only the bump's share is
        // compared.
        const int stunsBefore = a->stuns;
        Bump(b, a);
        Tick();
        EXPECT_EQ(a->stuns - stunsBefore == 1, r.stunnedA);
        EXPECT_EQ(b->stuns == 1, r.stunnedB);
        EXPECT_EQ(!a->IsMovable(), r.stunnedA);
        EXPECT_EQ(!b->IsMovable(), r.stunnedB);
        Object::Destroy(a->gameObject());
        Object::Destroy(b->gameObject());
        Tick();
    }
}

TEST_F(DitcherTest, StunFreezesThreeSecondsThenGivesGrace) {
    TestDitcher* a = MakeDitcher("A", 0);
    TestDitcher* b = MakeDitcher("B", 20);
    Animator* anim = AddAnimator(a->gameObject(), {{"is_hit", "bool"}});
    auto* ps = a->gameObject()->AddComponent<ParticleSystem>();
    AssignFields(a, {}, {{"_animator", anim}, {"_ps", ps}});
    // Stopped first, so that emitting after the bump can only come from the stun.
    ps->Stop();
    a->SetCanStun(true);
    // One point puts b ahead of a, so only a is stunned.
    b->AddScore(1);
    Bump(b, a);
    Tick();  // contact in this frame's fixed step
    ASSERT_FALSE(a->IsMovable());
    EXPECT_FALSE(a->CanStun());
    EXPECT_FALSE(a->IsCaught());
    EXPECT_TRUE(anim->GetBool("is_hit"));
    EXPECT_TRUE(ps->isEmitting());
    // The checks fall at about 2.9 and 3.1 seconds for the freeze, then at 4.4 and 4.6 for the
    // grace that follows it.
    TickFor(2.9);
    EXPECT_FALSE(a->IsMovable());
    TickFor(0.2);
    EXPECT_TRUE(a->IsMovable());
    EXPECT_FALSE(anim->GetBool("is_hit"));
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(a->CanStun());
    TickFor(1.3);
    EXPECT_FALSE(a->CanStun());
    TickFor(0.2);
    EXPECT_TRUE(a->CanStun());
}

TEST_F(DitcherTest, CatchDuringBumpStunRestartsTheFreeze) {
    TestDitcher* a = MakeDitcher("A", 0);
    TestDitcher* b = MakeDitcher("B", 20);
    a->SetCanStun(true);
    Bump(b, a);
    Tick();
    ASSERT_FALSE(a->IsMovable());
    TickFor(2.0);
    // The catch comes 2 seconds into the bump's freeze and starts a full new one. Counted from
    // here the checks fall at 1.5, 2.9 and 3.1 seconds, then at 4.4 and 4.6 for the grace. If the
    // first stun's routine were left running, it would release a at the 1.5 check.
    a->Catch();
    EXPECT_TRUE(a->IsCaught());
    EXPECT_EQ(a->stuns, 2);
    TickFor(1.5);  // the bump's freeze would have ended here
    EXPECT_FALSE(a->IsMovable());
    EXPECT_TRUE(a->IsCaught());
    TickFor(1.4);
    EXPECT_FALSE(a->IsMovable());
    TickFor(0.2);
    EXPECT_TRUE(a->IsMovable());
    EXPECT_FALSE(a->IsCaught());
    TickFor(1.3);
    EXPECT_FALSE(a->CanStun());
    TickFor(0.2);
    EXPECT_TRUE(a->CanStun());
}

TEST_F(DitcherTest, StoppingTheStaleStunHandleLeavesOtherRoutinesRunning) {
    TestDitcher* a = MakeDitcher("A", 0);
    TestDitcher* b = MakeDitcher("B", 20);
    a->Catch();
    // Past both the freeze and the grace, so the stun routine has finished and a can be stunned
    // again.
    TickFor(4.6);
    ASSERT_TRUE(a->CanStun());
    int frames = 0;
    Coroutine other = a->StartCoroutine(CountFrames(&frames));
    ASSERT_TRUE(other.IsRunning());
    Bump(b, a);  // the new stun first stops the finished one's handle
    Tick();
    ASSERT_FALSE(a->IsMovable());
    EXPECT_TRUE(other.IsRunning());
    // Read after the stun has begun, so the three further frames prove that the counter still
    // advances and was not merely left marked as running.
    const int before = frames;
    Tick(3);
    EXPECT_EQ(frames, before + 3);
}

TEST_F(DitcherTest, AddScoreCallbackAndCountUp) {
    TestDitcher* a = MakeDitcher("A", 0, true);
    TextLabel* label = a->_levelTmp.get();
    EXPECT_EQ(label->text(), "0");
    int calls = 0;
    Ditcher::OnAddScore = [&] { ++calls; };

    // A negative amount is dropped before both the score and the callback, whereas zero still
    // fires the callback and leaves the label alone.
    a->AddScore(-3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a->Score(), 0);
    a->AddScore(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(label->text(), "0");

    // The score jumps to 3 at once, but the label climbs one point per 0.1 seconds: 1 now, 2 after
    // the first wait. Adding 2 only moves the goal to 5, so the label goes on through 3 and
    // reaches 5 two steps later.
    a->AddScore(3);
    EXPECT_EQ(a->Score(), 3);
    EXPECT_EQ(label->text(), "1") << "the first point shows at once";
    TickFor(0.1);
    EXPECT_EQ(label->text(), "2");
    a->AddScore(2);  // extends the running count-up
    TickFor(0.1);
    EXPECT_EQ(label->text(), "3");
    TickFor(0.2);
    EXPECT_EQ(label->text(), "5");
    TickFor(0.5);
    EXPECT_EQ(label->text(), "5");
    a->AddScore(1);  // a finished count-up starts a new one
    EXPECT_EQ(label->text(), "6");
    // The calls with 0, 3, 2 and 1 count; the one with -3 does not.
    EXPECT_EQ(calls, 4);
}

TEST_F(DitcherTest, RegistryKeysOnTheCollidersIdentity) {
    TestDitcher* a = MakeDitcher("A", 0);
    Collider* col = a->Col();
    Ditcher* found = nullptr;
    ASSERT_TRUE(Ditcher::TryGetDitcher(col, found));
    EXPECT_EQ(found, a);
    // A null collider is a valid question with the answer "not found".
    EXPECT_FALSE(Ditcher::TryGetDitcher(nullptr, found));

    // A second prankster on the same collider does not take the entry.
    auto* intruder = a->gameObject()->AddComponent<TestDitcher>();
    AssignFields(intruder, {}, {{"_col", col}});
    intruder->Init();
    ASSERT_TRUE(Ditcher::TryGetDitcher(col, found));
    EXPECT_EQ(found, a);

    // Once gone, the entry reads as not found, and a later collider never matches it.
    Object::Destroy(a->gameObject());
    Tick();
    TestDitcher* later = MakeDitcher("Later", 0);
    EXPECT_TRUE(Ditcher::TryGetDitcher(later->Col(), found));
    EXPECT_EQ(found, later);
}

TEST_F(DitcherTest, BellBoardEntryRingsAfterThePlaceActed) {
    TestDitcher* a = MakeDitcher("A", 0);
    Animator* anim = AddAnimator(a->gameObject(), {{"ring", "trigger"}, {"is_hiding", "bool"}});
    AssignFields(a, {}, {{"_animator", anim}});
    GameObject* go = Make("Board");
    go->transform()->SetPosition(Vector3(5, 0, 0));
    auto* col = go->AddComponent<SphereCollider>();
    col->SetIsTrigger(true);
    auto* board = go->AddComponent<Board>();
    // The type is set by field because the reaction depends on it: BellBoard rings and does not
    // hide the character.
    AssignFields(board, {{"_type", "BellBoard"}}, {{"_col", col}});
    board->Init();
    a->transform()->SetPosition(Vector3(5, 0, 0));
    Tick();
    EXPECT_EQ(board->entries, 1);
    EXPECT_EQ(a->bells, 1);
    // GetBool reads a trigger parameter too, and shows it as set until something consumes it.
    EXPECT_TRUE(anim->GetBool("ring"));
    EXPECT_FALSE(a->IsHiding());
    a->transform()->SetPosition(Vector3(0, 0, 0));
    Tick();
    EXPECT_EQ(a->bells, 1) << "leaving a board does nothing";
}

TEST_F(DitcherTest, NamesShowTheirIdentifiers) {
    EXPECT_STREQ(std::string(EnumName(EFakeDitcherName::xX_GlitchXx)).c_str(), "xX_GlitchXx");
    EXPECT_STREQ(std::string(EnumName(EFakeDitcherName::iAmNotHere)).c_str(), "iAmNotHere");
    // Pins the number as well as the name, so inserting or reordering values cannot shift it
    // unnoticed.
    EXPECT_EQ(static_cast<int>(EFakeDitcherName::Digital_Drift), 102);
}

}  // namespace
