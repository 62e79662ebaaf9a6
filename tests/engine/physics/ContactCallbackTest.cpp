// Trigger callbacks that change the world while contacts are being delivered.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/engine/physics/ContactRig.h"

namespace engine {
namespace {

using physics_test::ContactLog;
using physics_test::ContactRig;
using physics_test::Probe;
using Lines = std::vector<std::string>;

// Hears nothing: its empty OnTriggerStay is passed over after the first stay.
class Silent : public Behaviour {};

// Fixture whose probes write to one shared log. Most tests place a trigger T of radius 1 at the
// origin and a solid S at x = 1 that overlaps it, let a handler change the world, and compare the
// exact lines, frame numbers included.
class ContactCallbackTest : public testing_support::TestWorld {
protected:
    ContactCallbackTest() : log_(std::make_shared<ContactLog>()), rig_(log_) {}
    void SetUp() override { Physics::ResetSettings(); }

    // Destroys everything and checks that each enter a live behaviour heard got its exit.
    void ExpectBalancedAfterTeardown() {
        // Only roots are destroyed; their children go with them.
        for (GameObject* go : engine().objects().All()) {
            if (go->transform()->parent() == nullptr) Object::Destroy(go);
        }
        // Destroy waits for the end of the frame, so this Tick carries it out and delivers the
        // last exits before the log is checked.
        Tick();
        std::vector<std::string> open = log_->CheckAlternation();
        EXPECT_TRUE(open.empty()) << ::testing::PrintToString(open);
        EXPECT_EQ(engine().GetSystem<PhysicsSystem>().colliderCount(), 0u);
    }

    // Declared before rig_, which is built from it: members are initialized in the order of their
    // declaration.
    std::shared_ptr<ContactLog> log_;
    ContactRig rig_;
};

// T hears first and switches itself off, which ends the contact before S's turn. T gets its exit
// within the same frame, and S, which heard no enter, gets no exit. The second Tick shows that
// nothing is repeated.
TEST_F(ContactCallbackTest, EnterHandlerDeactivatingItsObjectExitsOnlyWhereTheEnterWasHeard) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onEnter = [](Probe& self, Collider&) { self.gameObject()->SetActive(false); };
    Tick(2);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 exit T S"}));
    ExpectBalancedAfterTeardown();
}

// S is gone before its own enter is due, so only T's lines appear. T's exit still names S, so the
// other collider and its object must be readable while that exit is delivered.
TEST_F(ContactCallbackTest, EnterHandlerDestroyingTheOtherAtOnceStopsTheDelivery) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onEnter = [](Probe&, Collider& other) { Object::DestroyImmediate(other.gameObject()); };
    Tick(2);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 exit T S"}));
    EXPECT_EQ(rig_["S"], nullptr);
    ExpectBalancedAfterTeardown();
}

// Unlike DestroyImmediate, Destroy leaves S in place for the rest of the step. S therefore hears
// its enter, and both exits follow still in frame 1.
TEST_F(ContactCallbackTest, EnterHandlerDestroyingTheOtherLaterExitsBothAtTheEndOfTheFrame) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onEnter = [](Probe&, Collider& other) { Object::Destroy(other.gameObject()); };
    Tick(2);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 enter S T", "1 exit T S", "1 exit S T"}));
    ExpectBalancedAfterTeardown();
}

// T meets A first, and the handler then disables B while the contact of T and B waits for
// delivery. Neither side may hear of that contact, as an enter would reach a disabled collider.
TEST_F(ContactCallbackTest, DisablingAColliderWhoseEnterIsPendingDropsThatContact) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("A", {1, 0, 0}, 0.5f, false);
    rig_.Sphere("B", {-1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onEnter = [this](Probe&, Collider& other) {
        if (other.gameObject() == rig_["A"]) rig_.ColliderOf("B")->SetEnabled(false);
    };
    Tick(2);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T A", "1 enter A T"}));
    ExpectBalancedAfterTeardown();
}

// Switching B off inside T's exit from A delivers B's exits at once. They land between the two
// halves of the outer exit, which is why A hears its own exit last.
TEST_F(ContactCallbackTest, ExitHandlerDeactivatingAnotherObjectNestsItsExits) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("A", {1, 0, 0}, 0.5f, false);
    rig_.Sphere("B", {-1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onExit = [this](Probe&, Collider& other) {
        // The exit from B runs this handler again, nested in the first call; the check makes it
        // act for A only.
        if (other.gameObject() == rig_["A"]) rig_["B"]->SetActive(false);
    };
    Tick(2);
    rig_["A"]->transform()->SetPosition({5, 0, 0});
    Tick();
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T A", "1 enter A T", "1 enter T B", "1 enter B T", "3 exit T A",
                                    "3 exit T B", "3 exit B T", "3 exit A T"}));
    ExpectBalancedAfterTeardown();
}

// N is created while step 1 delivers its contacts, so it is first found in step 2.
TEST_F(ContactCallbackTest, ColliderAddedByAHandlerEntersAtTheNextStep) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    bool added = false;
    rig_.ProbeOf("T")->onEnter = [this, &added](Probe&, Collider&) {
        // N's own enter calls this handler too. Without the flag, each new sphere would add
        // another.
        if (added) return;
        added = true;
        rig_.Sphere("N", {0, 0, 0}, 0.2f, false);
    };
    Tick(3);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 enter S T", "2 enter T N", "2 enter N T"}));
    ExpectBalancedAfterTeardown();
}

// The move doesn't cut the running delivery short: the contact was already found in step 1, so
// both enters are heard, and step 2 finds the two apart.
TEST_F(ContactCallbackTest, HandlerMovingTheOtherAwayExitsAtTheNextStep) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("S")->onEnter = [](Probe& self, Collider&) { self.transform()->SetPosition({9, 0, 0}); };
    Tick(3);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 enter S T", "2 exit T S", "2 exit S T"}));
    ExpectBalancedAfterTeardown();
}

// Stays begin in the step after the enter, here frame 2. T disables its collider in the first one,
// so S gets an exit in place of its stay.
TEST_F(ContactCallbackTest, StayHandlerDisablingItsColliderEndsTheStays) {
    log_->recordStays = true;
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onStay = [](Probe& self, Collider&) { self.GetComponent<Collider>()->SetEnabled(false); };
    Tick(4);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 enter S T", "2 stay T S", "2 exit T S", "2 exit S T"}));
    ExpectBalancedAfterTeardown();
}

// Each object carries a listener and a Silent behaviour. Passing over the silent one must not
// silence the listener beside it.
TEST_F(ContactCallbackTest, StaysReachListenersBesideBehavioursThatIgnoreThem) {
    log_->recordStays = true;
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true)->AddComponent<Silent>();
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false)->AddComponent<Silent>();
    Tick(3);
    EXPECT_EQ(log_->Lines(),
              (Lines{"1 enter T S", "1 enter S T", "2 stay T S", "2 stay S T", "3 stay T S", "3 stay S T"}));
    ExpectBalancedAfterTeardown();
}

// Whatever is remembered about a contact without stay listeners must be renewed when components
// change, both on the collider's object and on the body above it.
TEST_F(ContactCallbackTest, ListenersAddedWhereNobodyHeardStaysHearThemFromTheNextStep) {
    log_->recordStays = true;
    auto make = [](const char* name, const Vector3& position, bool trigger, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(position);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(0.5f);
        c->SetIsTrigger(trigger);
        go->AddComponent<Silent>();
        return go;
    };
    // The body has no collider of its own; it receives the messages of its child S.
    GameObject* body = GameObject::Create("B");
    body->AddComponent<Rigidbody>();
    make("T", {0, 0, 0}, true, nullptr);
    make("S", {0.5f, 0, 0}, false, body->transform());
    GameObject* u = make("U", {-0.5f, 0, 0}, false, nullptr);
    Tick(3);  // nobody hears these stays
    EXPECT_TRUE(log_->Lines().empty());
    // A listener on S's body; U trades its silent behaviour for a listener (as many components as before).
    body->AddComponent<Probe>()->log = log_;
    // Removed at once, so that the old behaviour is gone before the new one is added and the
    // component count really is unchanged.
    Object::DestroyImmediate(u->GetComponent<Silent>());
    u->AddComponent<Probe>()->log = log_;
    Tick(1);
    // The probes came after the contacts began and heard no enter. A balance check would report
    // their stays, so this test ends without one.
    EXPECT_EQ(log_->Lines(), (Lines{"4 stay B T", "4 stay U T"}));
}

// B overlaps both triggers, T and U, and gets its listener between those two stays of step 3. It
// must miss the first, hear the second, and hear both in step 4.
TEST_F(ContactCallbackTest, ListenerAddedByAStayHandlerHearsTheLaterStaysOfThatStep) {
    log_->recordStays = true;
    auto silent = [](const char* name, const Vector3& position, float radius, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        go->AddComponent<Silent>();
        return go;
    };
    silent("T", {0, 0, 0}, 1.0f, true);
    GameObject* b = silent("B", {0, 0, 0.5f}, 0.25f, false);
    rig_.Sphere("A", {0.5f, 0, -0.3f}, 0.25f, false);
    silent("U", {0.5f, 0, 0}, 1.0f, true);
    // In step 3 A's stay with T, after B's with T and before B's with U.
    rig_.ProbeOf("A")->onStay = [b, this](Probe&, Collider&) {
        // Frame 3 comes after a step in which B's silent behaviour already had its stays. A has
        // two stays in that frame, so the second condition prevents a second Probe.
        if (Time::frameCount() == 3 && b->GetComponent<Probe>() == nullptr) b->AddComponent<Probe>()->log = log_;
    };
    Tick(4);
    const Lines lines = log_->Lines();
    // Searches for single lines, since A's stays are in the log as well.
    auto has = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_FALSE(has("3 stay B T"));
    EXPECT_TRUE(has("3 stay B U"));
    EXPECT_TRUE(has("4 stay B T"));
    EXPECT_TRUE(has("4 stay B U"));
}

// The probe logs before it runs its hook, so T's line is there despite the exception. S must still
// hear its enter, and the exits at teardown must still match.
TEST_F(ContactCallbackTest, ThrowingHandlerIsLoggedAndTheOthersStillHear) {
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    rig_.ProbeOf("T")->onEnter = [](Probe&, Collider&) { throw std::runtime_error("handler failed"); };
    Tick(2);
    EXPECT_EQ(log_->Lines(), (Lines{"1 enter T S", "1 enter S T"}));
    EXPECT_TRUE(log().Contains("handler failed"));
    ExpectBalancedAfterTeardown();
}

// Only the Probe of S is destroyed, not its collider. The contact therefore goes on, and T keeps
// hearing it until S moves away in frame 4.
TEST_F(ContactCallbackTest, BehaviourAskedToBeDestroyedHearsNothingMore) {
    log_->recordStays = true;
    rig_.Sphere("T", {0, 0, 0}, 1.0f, true);
    rig_.Sphere("S", {1, 0, 0}, 0.5f, false);
    Tick(2);
    Object::Destroy(rig_.ProbeOf("S"));
    Tick();  // still there during this frame's step, freed at its end
    rig_["S"]->transform()->SetPosition({9, 0, 0});
    Tick();
    // S's enter never gets an exit, because its listener is gone, so the balance check is left out
    // here.
    EXPECT_EQ(log_->Lines(),
              (Lines{"1 enter T S", "1 enter S T", "2 stay T S", "2 stay S T", "3 stay T S", "4 exit T S"}));
}

TEST_F(ContactCallbackTest, SceneTeardownWithManyContactsDoesNotCrash) {
    // Triggers inside triggers, each deactivating a neighbour when it exits.
    for (int i = 0; i < 12; ++i) {
        std::string name = "O" + std::to_string(i);
        rig_.Sphere(name, {0.3f * static_cast<float>(i), 0, 0}, 1.0f, i % 2 == 0);
        // Deactivating a neighbour ends its contacts too, so exits nest inside exits; the
        // activeSelf check skips one already switched off.
        rig_.ProbeOf(name)->onExit = [](Probe& self, Collider& other) {
            if (other.gameObject()->activeSelf()) other.gameObject()->SetActive(false);
            (void)self;
        };
    }
    Tick(2);
    // Spheres up to six places apart overlap (1.8 against a reach of 2), which gives 51 pairs. The
    // 12 among them without a trigger don't count, leaving 39.
    EXPECT_GT(engine().GetSystem<PhysicsSystem>().contactCount(), 10u);
    ExpectBalancedAfterTeardown();
}

}  // namespace
}  // namespace engine
