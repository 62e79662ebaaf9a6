/*
 * Records the order of hook calls as strings and compares whole sequences. The Note classes append
 * to one log through g_events, which the fixture points at its own vector for the length of a
 * test. A frame step or a direct call drives the scripts, the hooks fill the log, and the test
 * compares and then clears it before the next step. The later tests look up places by collider and
 * switch between states without a character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/CharacterBase.h"
#include "Scripts/Ditcher.h"
#include "Scripts/PlaceBase.h"
#include "Scripts/StateBase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/Scripts/SceneFields.h"

using namespace engine;
using scripts_test::AssignFields;
using testing_support::TestWorld;

namespace {

// Null outside a running test, which turns Note into a no-op; the vector belongs to the fixture.
std::vector<std::string>* g_events = nullptr;

void Note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

class NoteMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void SetMoving(bool value) { _isMoving = value; }
    void _Init() override { Note("mover init"); }
    void _Release() override { Note("mover release"); }
    void _Update() override { Note("mover update"); }
};

// Each hook leaves one entry, so a missing, doubled or reordered call shows up as a different
// vector.
class NoteCharacter : public CharacterBase {
public:
    NoteMover* Mover() const { return static_cast<NoteMover*>(mover()); }

protected:
    // The entry made here shows when the mover is created: at Init and not at construction, so
    // before Init a frame has no mover to update.
    std::unique_ptr<CharacterMover> _GetMover() override {
        Note("get mover");
        return std::make_unique<NoteMover>(transform(), animator());
    }
    void OnInit() override { Note("on init"); }
    void OnRelease() override { Note("on release"); }
    void OnUpdate() override { Note("on update"); }
    void OnEnterPlace(PlaceBase*) override { Note("character enter"); }
    void OnExitPlace(PlaceBase*) override { Note("character exit"); }
    void OnEncounterDitcher(Ditcher* d) override { Note("meet " + d->gameObject()->name()); }
};

class NotePlace : public PlaceBase {
protected:
    void _Enter(CharacterBase*) override { Note("place enter"); }
    void _Exit(CharacterBase*) override { Note("place exit"); }
};

class StillMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

class PlainDitcher : public Ditcher {
protected:
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<StillMover>(transform(), animator());
    }
};

class CharacterBaseTest : public TestWorld {
protected:
    std::vector<std::string> events;

    void SetUp() override { g_events = &events; }
    // The vector dies with the derived fixture, before the TestWorld base is destroyed. Clearing
    // the pointer here keeps hooks that run during that teardown from writing into a dead vector.
    void TearDown() override { g_events = nullptr; }

    SphereCollider* Sphere(GameObject* go, float radius) {
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(true);
        return c;
    }
    NoteCharacter* MakeCharacter(float x) {
        GameObject* go = Make("Character");
        go->transform()->SetPosition(Vector3(x, 0, 0));
        Sphere(go, 0.5f);
        return go->AddComponent<NoteCharacter>();
    }
    // With init false the place exists but is not yet in the registry, which lets a test see the
    // lookup fail first. The collider has to be assigned before Init, because that is the key the
    // place is registered under.
    NotePlace* MakePlace(const std::string& name, float x, bool init = true) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(Vector3(x, 0, 0));
        auto* place = go->AddComponent<NotePlace>();
        AssignFields(place, {}, {{"_col", Sphere(go, 0.5f)}});
        if (init) place->Init();
        return place;
    }
};

TEST_F(CharacterBaseTest, InitReleaseAndTheFrameStep) {
    NoteCharacter* c = MakeCharacter(0);
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"on update"})) << "no mover yet: only the hook";
    events.clear();
    c->Init();
    EXPECT_EQ(events, (std::vector<std::string>{"get mover", "mover init", "on init"}));
    events.clear();
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"mover update", "on update"}));
    events.clear();
    // The flag stays set in the mover from here on; SetIsMovable(false) only hides it from
    // IsMoving and skips the mover's update, while the OnUpdate hook goes on running.
    c->Mover()->SetMoving(true);
    EXPECT_TRUE(c->IsMoving());
    c->SetIsMovable(false);
    EXPECT_FALSE(c->IsMoving()) << "not movable reads as standing";
    Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"on update"}));
    events.clear();
    c->Release();
    // Release runs in the opposite order to Init: the character's hook first, then the mover.
    EXPECT_EQ(events, (std::vector<std::string>{"on release", "mover release"}));
    EXPECT_FALSE(c->IsMoving());
}

TEST_F(CharacterBaseTest, ContactsReachThePlaceFirstAndOnlyPlacesHaveAnExit) {
    // This character is never initialised, so no mover entries can appear in the log; contacts
    // still reach its hooks.
    NoteCharacter* c = MakeCharacter(0);
    GameObject* stranger = Make("Stranger");
    // The targets lie at 20, 50 and 80 with small spheres, so the character touches one of them at
    // most.
    stranger->transform()->SetPosition(Vector3(50, 0, 0));
    Sphere(stranger, 0.5f);
    GameObject* other = Make("Other");
    other->transform()->SetPosition(Vector3(80, 0, 0));
    auto* d = other->AddComponent<PlainDitcher>();
    AssignFields(d, {}, {{"_col", Sphere(other, 0.5f)}});
    d->Init();
    MakePlace("Place", 20);
    Tick();
    events.clear();

    struct Row {
        float x;
        std::vector<std::string> expected;
    };
    // The rows run in order and each starts where the one before ended. Going 20 to 0 therefore
    // tests leaving a place, while 50 to 0 and 80 to 0 show that leaving a plain collider or a
    // Ditcher reports nothing.
    const std::vector<Row> rows = {
        {20, {"place enter", "character enter"}},
        {0, {"place exit", "character exit"}},
        {50, {}},
        {0, {}},
        {80, {"meet Other"}},
        {0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        c->transform()->SetPosition(Vector3(r.x, 0, 0));
        Tick();
        // OnUpdate adds an entry in each frame whatever is touched, so it is removed before
        // comparing.
        std::erase(events, std::string("on update"));
        EXPECT_EQ(events, r.expected);
        events.clear();
    }
}

TEST_F(CharacterBaseTest, PlaceRegistryFirstWinsAndDeadEntriesReadAsNotFound) {
    NotePlace* first = MakePlace("First", 0);
    Collider* col = first->GetComponent<Collider>();
    // Two places now share one collider, and the second Init must not replace the first one's
    // entry.
    auto* second = first->gameObject()->AddComponent<NotePlace>();
    AssignFields(second, {}, {{"_col", col}});
    second->Init();
    PlaceBase* found = nullptr;
    ASSERT_TRUE(PlaceBase::TryGetPlace(col, found));
    EXPECT_EQ(found, first);

    NotePlace* unregistered = MakePlace("Later", 10, false);
    EXPECT_FALSE(PlaceBase::TryGetPlace(unregistered->GetComponent<Collider>(), found));
    unregistered->Init();
    EXPECT_TRUE(PlaceBase::TryGetPlace(unregistered->GetComponent<Collider>(), found));
    unregistered->Release();
    EXPECT_FALSE(PlaceBase::TryGetPlace(unregistered->GetComponent<Collider>(), found));

    Object::Destroy(first->gameObject());
    // Destroy takes effect during the frame, so the old place is gone only after this tick. The
    // next one must then be found under its own collider, even if that reuses the freed address.
    Tick();
    NotePlace* next = MakePlace("Next", 0);
    EXPECT_TRUE(PlaceBase::TryGetPlace(next->GetComponent<Collider>(), found));
    EXPECT_EQ(found, next);
}

struct Owner {};

class NoteState : public StateBase<Owner> {
public:
    explicit NoteState(std::string name) : name_(std::move(name)) {}
    const char* Name() const override { return name_.c_str(); }
    void Enter(Owner* owner) override {
        _owner = owner;
        Note("enter " + name_);
    }
    void Exit() override { Note("exit " + name_); }
    void Update() override {}

private:
    std::string name_;
};

TEST_F(CharacterBaseTest, SwitchingStates) {
    Owner owner;
    NoteState a("a"), b("b");
    StateBase<Owner>* current = nullptr;
    // With no current state there is nothing to exit, so only "enter a" is logged. The repeat with
    // the same state logs nothing, and the change to b exits a before entering b. The pointer is
    // passed by reference and ends at b.
    SwitchState<Owner>(current, &a, &owner);
    SwitchState<Owner>(current, &a, &owner);
    SwitchState<Owner>(current, &b, &owner);
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    EXPECT_EQ(current, &b);
}

}  // namespace
