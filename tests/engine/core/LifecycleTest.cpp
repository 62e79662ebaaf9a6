/*
 * Checks in which frame and in what order the engine calls a behaviour's hooks while objects are
 * created, paused, moved and destroyed. Test behaviours append lines such as "2 Update A" to a
 * vector owned by the fixture, which they reach through a file-level pointer. The tests build a
 * small world, advance it with Tick and compare one frame's slice of that log, or the log itself,
 * with an expected list. Awake and OnEnable run inside AddComponent on an active object, so a
 * label assigned afterwards shows up from the next hook on. The tear-down tests also compare how
 * many behaviours and objects stay registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Points at the event vector of the fixture that is alive and is null otherwise, so a hook that
// runs without a log records nothing.
std::vector<std::string>* g_events = nullptr;

// Records "frame hook name" for every lifecycle call.
class Recorder : public Behaviour {
public:
    // Hooks that run inside AddComponent are logged under this default, which is why expected
    // lists hold "Awake R" for a behaviour that is later called A or B.
    std::string label = "R";
    // Optional callbacks let a test act from inside a hook. They run after the hook's own note, so
    // whatever they trigger is logged behind it.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onAwake;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Frame() and the std::count checks rely on this exact layout: frame number, space, hook,
    // space, label.
    void Note(const char* hook) {
        if (g_events) g_events->push_back(std::to_string(Time::frameCount()) + " " + hook + " " + label);
    }
};

// Overrides only Update: its empty LateUpdate and FixedUpdate are passed over after their first run.
class UpdateOnly : public Behaviour {
public:
    std::string label = "U";
    void Update() override {
        if (g_events) g_events->push_back(std::to_string(Time::frameCount()) + " Update " + label);
    }
};

// Adds a LateUpdate to an inherited Update.
class UpdateAndLate : public UpdateOnly {
public:
    void LateUpdate() override {
        if (g_events) g_events->push_back(std::to_string(Time::frameCount()) + " LateUpdate " + label);
    }
};

class LifecycleTest : public TestWorld {
protected:
    // The events member already exists when the constructor body runs, so the pointer is set to a
    // live vector.
    LifecycleTest() : TestWorld(0.02) { g_events = &events; }
    // This body runs before events and the TestWorld base are destroyed. Hooks called while the
    // base goes down then find null instead of a dead vector.
    ~LifecycleTest() override { g_events = nullptr; }

public:
    // The label names just the GameObject made here. The recorder keeps its default "R" until the
    // caller sets r->label, because AddComponent has already run the first hooks by the time it
    // returns.
    Recorder* Add(const std::string& label, GameObject* go = nullptr) {
        if (go == nullptr) go = Make(label);
        auto* r = go->AddComponent<Recorder>();
        return r;
    }

    // Events of one frame, in order.
    std::vector<std::string> Frame(int frame) const {
        std::vector<std::string> out;
        // The trailing space keeps frame 1 from also matching frame 10: the prefix "1 " does not
        // fit "10 Update A".
        std::string prefix = std::to_string(frame) + " ";
        for (const auto& e : events) {
            // rfind with position 0 tests for a prefix without searching the rest of the string.
            // The stripped remainder is "Update A".
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
        }
        return out;
    }

    std::vector<std::string> events;
};

using V = std::vector<std::string>;

// The events of frame 0 are those logged before the first Tick. FixedUpdate is missing from frame
// 1 and first appears in frame 2.
TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    auto* a = Add("A");
    a->label = "A";
    // Awake and OnEnable happen inside AddComponent, before any frame.
    EXPECT_EQ(Frame(0), (V{"Awake R", "OnEnable R"}));
    Tick();
    // One fixed step per 0.02 s frame; Start precedes the first Update.
    EXPECT_EQ(Frame(1), (V{"Start A", "Update A", "LateUpdate A"}));
    Tick();
    EXPECT_EQ(Frame(2), (V{"FixedUpdate A", "Update A", "LateUpdate A"}));
}

// L inherits its Update from the class of U and adds a LateUpdate. U's empty hook must therefore
// not switch off the LateUpdate of L, and creation order U, L, A holds within each pass.
TEST_F(LifecycleTest, EmptyHooksArePassedOverPerBehaviourNotPerClass) {
    Make("U")->AddComponent<UpdateOnly>();
    Make("L")->AddComponent<UpdateAndLate>()->label = "L";
    Add("A")->label = "A";
    Tick(3);
    // Frame 1 is left out because it also holds the Start call of A.
    for (int frame = 2; frame <= 3; ++frame) {
        EXPECT_EQ(Frame(frame), (V{"FixedUpdate A", "Update U", "Update L", "Update A", "LateUpdate L", "LateUpdate A"}))
            << "frame " << frame;
    }
}

TEST_F(LifecycleTest, FirstFrameHasNoFixedStepBeforeStart) {
    // Frame 1 advances time to 0.02, which holds exactly one fixed step; the
    // behaviour is not started yet then, so it gets none.
    auto* a = Add("A");
    a->label = "A";
    Tick();
    EXPECT_EQ(std::count(events.begin(), events.end(), "1 FixedUpdate A"), 0);
}

TEST_F(LifecycleTest, TableOfMidFrameChanges) {
    // Each row: what happens during A's Update in frame 2, and the hooks B gets per frame.
    struct Row {
        const char* name;
        // B is passed as a Ref by reference, so the first row can fill it in while the others act
        // on a B that exists already.
        std::function<void(LifecycleTest&, Recorder&, Ref<Recorder>&)> during;
        // Expected events of the second and third frame after the row's set-up, not of the
        // absolute frames 2 and 3.
        V frame2;
        V frame3;
    };
    std::vector<Row> rows = {
        {"created mid-frame: Awake+OnEnable at once, Start next frame",
         [](LifecycleTest& t, Recorder&, Ref<Recorder>& b) {
             // Awake and OnEnable run within Add, before the next line names the behaviour, so
             // they are logged as "R".
             b = t.Add("B");
             b->label = "B";
         },
         {"FixedUpdate A", "Update A", "Awake R", "OnEnable R", "LateUpdate A"},
         {"FixedUpdate A", "Start B", "Update A", "Update B", "LateUpdate A", "LateUpdate B"}},
        {"destroyed mid-frame: still updated this frame, gone at the end",
         [](LifecycleTest&, Recorder&, Ref<Recorder>& b) { Object::Destroy(b->gameObject()); },
         {"FixedUpdate A", "FixedUpdate B", "Update A", "Update B", "LateUpdate A", "LateUpdate B", "OnDisable B",
          "OnDestroy B"},
         {"FixedUpdate A", "Update A", "LateUpdate A"}},
        {"deactivated mid-frame: OnDisable at once, no further calls",
         [](LifecycleTest&, Recorder&, Ref<Recorder>& b) { b->gameObject()->SetActive(false); },
         {"FixedUpdate A", "FixedUpdate B", "Update A", "OnDisable B", "LateUpdate A"},
         {"FixedUpdate A", "Update A", "LateUpdate A"}},
        {"disabled mid-frame",
         [](LifecycleTest&, Recorder&, Ref<Recorder>& b) { b->SetEnabled(false); },
         {"FixedUpdate A", "FixedUpdate B", "Update A", "OnDisable B", "LateUpdate A"},
         {"FixedUpdate A", "Update A", "LateUpdate A"}},
    };
    // The rows share one world and its frame counter. Each row uses four frames: the first starts
    // at base 0 and checks frames 2 and 3, the second starts at base 4 and checks frames 6 and 7.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        auto* a = Add("A");
        a->label = "A";
        Ref<Recorder> b;
        // The start of the row's name decides whether B exists beforehand, so rewording a name
        // that begins with "created" changes the set-up.
        bool created = std::string(row.name).rfind("created", 0) == 0;
        if (!created) {
            b = Add("B");
            b->label = "B";
        }
        int base = Time::frameCount();
        // base is copied, while row and b are captured by reference. Both outlive A, which is
        // destroyed before the iteration ends.
        a->onUpdate = [&, base](Recorder& self) {
            if (Time::frameCount() == base + 2) row.during(*this, self, b);
        };
        Tick(3);
        EXPECT_EQ(Frame(base + 2), row.frame2);
        EXPECT_EQ(Frame(base + 3), row.frame3);
        Object::Destroy(a->gameObject());
        // In the row that destroys B the Ref is already empty here and reads as false.
        if (b) Object::Destroy(b->gameObject());
        // Destroy takes effect at the end of a frame, so one more Tick clears the world for the
        // next row.
        Tick();
    }
}

TEST_F(LifecycleTest, BehavioursBackFromAPauseKeepTheirPlaceInThePasses) {
    // B before A and C after it sit out some frames; A brings both back during its Update.
    auto* b = Add("B");
    b->label = "B";
    auto* a = Add("A");
    a->label = "A";
    auto* c = Add("C");
    c->label = "C";
    Tick(2);
    // B leaves through its own enabled flag and C through its inactive object, so both ways of
    // pausing are covered.
    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    Tick(2);
    // Four frames have run, so back is 5. The Tick(2) below covers frame 5, where they return, and
    // frame 6, the first full one.
    const int back = Time::frameCount() + 1;
    a->onUpdate = [&](Recorder&) {
        if (Time::frameCount() != back) return;
        b->SetEnabled(true);
        c->gameObject()->SetActive(true);
    };
    Tick(2);
    EXPECT_EQ(Frame(back - 1), (V{"FixedUpdate A", "Update A", "LateUpdate A"}));
    // The pass already went past B; it reaches C.
    EXPECT_EQ(Frame(back), (V{"FixedUpdate A", "Update A", "OnEnable B", "OnEnable C", "Update C", "LateUpdate B",
                              "LateUpdate A", "LateUpdate C"}));
    // One frame later the creation order B, A, C is back in all three passes, although both were
    // re-enabled from within A's Update.
    EXPECT_EQ(Frame(back + 1), (V{"FixedUpdate B", "FixedUpdate A", "FixedUpdate C", "Update B", "Update A",
                                  "Update C", "LateUpdate B", "LateUpdate A", "LateUpdate C"}));
}

TEST_F(LifecycleTest, ABehaviourGoneDuringItsUpdateStillSplitsThePassAtItsPlace) {
    // During C's Update its own object is destroyed at once, and B (before C) and D (after it) come back.
    std::vector<Recorder*> r;
    for (const char* label : {"A", "B", "C", "D", "E"}) {
        r.push_back(Add(label));
        r.back()->label = label;
    }
    Recorder* b = r[1];
    Recorder* c = r[2];
    Recorder* d = r[3];
    Tick(2);
    b->SetEnabled(false);
    d->SetEnabled(false);
    Tick();
    // Three frames have run, so C acts in frame 4. Frame 5 then shows the order without C.
    const int at = Time::frameCount() + 1;
    c->onUpdate = [b, d, at](Recorder& self) {
        if (Time::frameCount() != at) return;
        // The closure goes with the object: what it needs afterwards is copied first.
        Recorder* later = d;
        Recorder* earlier = b;
        Object::DestroyImmediate(self.gameObject());
        // D is enabled before B, and the log shows OnEnable in that call order. Places in the pass
        // still follow creation: D lies ahead and gets its Update, B lies behind and joins at
        // LateUpdate.
        later->SetEnabled(true);
        earlier->SetEnabled(true);
    };
    Tick(2);
    EXPECT_EQ(Frame(at), (V{"FixedUpdate A", "FixedUpdate C", "FixedUpdate E", "Update A", "Update C", "OnDisable C",
                            "OnDestroy C", "OnEnable D", "OnEnable B", "Update D", "Update E", "LateUpdate A",
                            "LateUpdate B", "LateUpdate D", "LateUpdate E"}));
    EXPECT_EQ(Frame(at + 1), (V{"FixedUpdate A", "FixedUpdate B", "FixedUpdate D", "FixedUpdate E", "Update A",
                                "Update B", "Update D", "Update E", "LateUpdate A", "LateUpdate B", "LateUpdate D",
                                "LateUpdate E"}));
}

// Adding a component to an inactive object runs no hook, so here the label is set before Awake and
// the log shows "Awake X" instead of "Awake R".
TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivation) {
    GameObject* go = Make("X");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "X";
    Tick(2);
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    // Activation happens between two ticks, so its events carry the number of the last finished
    // frame, 2.
    EXPECT_EQ(Frame(2), (V{"Awake X", "OnEnable X"}));
    Tick();
    EXPECT_EQ(Frame(3), (V{"Start X", "Update X", "LateUpdate X"}));
}

// Disabling does not undo Awake, but it holds back Start. Frames 1 and 2 pass without a Start,
// which then comes in frame 3 after the behaviour is enabled again.
TEST_F(LifecycleTest, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    GameObject* go = Make("X");
    auto* r = go->AddComponent<Recorder>();
    r->label = "X";
    r->SetEnabled(false);
    Tick(2);
    EXPECT_EQ(Frame(0), (V{"Awake R", "OnEnable R", "OnDisable X"}));
    EXPECT_EQ(Frame(1), V{});
    r->SetEnabled(true);
    Tick();
    EXPECT_EQ(Frame(3), (V{"Start X", "Update X", "LateUpdate X"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndOnDestroyNeedsAwake) {
    GameObject* parent = Make("P");
    GameObject* child = Make("C");
    child->transform()->SetParent(parent->transform());
    auto* rc = child->AddComponent<Recorder>();
    rc->label = "C";
    Tick();
    events.clear();
    // The child's own flag stays set while its state in the hierarchy turns false. C gets its
    // OnDisable inside this call, still numbered with frame 1.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(events, (V{"1 OnDisable C"}));

    // Never-active object: destroying it calls neither OnDisable nor OnDestroy.
    GameObject* sleeper = Make("S");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>()->label = "S";
    events.clear();
    Object::Destroy(sleeper);
    // C was disabled together with its parent earlier, so its destruction adds OnDestroy without a
    // second OnDisable.
    Object::Destroy(parent);
    Tick();
    EXPECT_EQ(events, (V{"2 OnDestroy C"}));
    // Parent, child and sleeper are all gone from the object store, including the one that was
    // never awake.
    EXPECT_EQ(engine().objects().count(), 0u);
}

// A behaviour added during Start is still picked up by the same frame's start pass and gets Update
// and LateUpdate too. One added during Update has to wait for the next frame.
TEST_F(LifecycleTest, StartRunsForBehavioursAddedDuringStart) {
    auto* a = Add("A");
    a->label = "A";
    Ref<Recorder> b;
    a->onStart = [&](Recorder&) {
        b = Add("B");
        b->label = "B";
    };
    Tick();
    EXPECT_EQ(Frame(1), (V{"Start A", "Awake R", "OnEnable R", "Start B", "Update A", "Update B", "LateUpdate A",
                           "LateUpdate B"}));
}

// A stands before B and throws in both frames. B still being updated in frame 2 shows that the
// exception ends A's call and not the pass.
TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersRun) {
    auto* a = Add("A");
    a->label = "A";
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto* b = Add("B");
    b->label = "B";
    Tick(2);
    EXPECT_TRUE(log().Contains("boom"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "2 Update B"), 1);
}

TEST_F(LifecycleTest, DestroyComponentOnlyAndTransformIsRefused) {
    GameObject* go = Make("G");
    auto* r = go->AddComponent<Recorder>();
    r->label = "G";
    Ref<Recorder> ref(r);
    // This request is refused with a log entry, while the recorder in the next line is destroyed
    // at the end of the frame. The one component left is the Transform.
    Object::Destroy(go->transform());
    Object::Destroy(r);
    Tick();
    EXPECT_FALSE(ref);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(go->componentCount(), 1);
    EXPECT_TRUE(log().Contains("Can't destroy Transform"));
}

// A destroyed tree and a destroyed component leave by the same passes: every
// OnDisable, then every OnDestroy; nothing is left registered.
TEST_F(LifecycleTest, TreeAndComponentTearDownRunTheSamePasses) {
    struct Row {
        const char* what;
        bool destroyTree;
        bool immediate;
        V expected;
        // How many behaviours leave the lifecycle: P and C for the tree, P alone for the
        // component.
        std::size_t released;
    };
    const Row rows[] = {
        {"tree, end of frame", true, false, {"OnDisable P", "OnDisable C", "OnDestroy P", "OnDestroy C"}, 2},
        {"tree, immediate", true, true, {"OnDisable P", "OnDisable C", "OnDestroy P", "OnDestroy C"}, 2},
        {"component, end of frame", false, false, {"OnDisable P", "OnDestroy P"}, 1},
        {"component, immediate", false, true, {"OnDisable P", "OnDestroy P"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* parent = Make("P");
        Ref<GameObject> keep(parent);
        GameObject* child = Make("C");
        child->transform()->SetParent(parent->transform());
        Recorder* p = Add("P", parent);
        p->label = "P";
        Add("C", child)->label = "C";
        Tick();
        const std::size_t before = engine().lifecycle().count();
        events.clear();
        // Both branches are cast to Object* because the conditional operator needs a common type
        // for GameObject* and Recorder*.
        Object* target = row.destroyTree ? static_cast<Object*>(parent) : static_cast<Object*>(p);
        if (row.immediate) {
            Object::DestroyImmediate(target);
        } else {
            Object::Destroy(target);
            Tick();
        }
        V got;
        for (const auto& e : events) {
            // The delayed rows run a Tick, which also logs Update and other hooks, so the
            // comparison keeps just the tear-down hooks.
            if (e.find("OnDisable") != std::string::npos || e.find("OnDestroy") != std::string::npos) {
                // Drops the frame number, which differs from row to row because they share one
                // world: "1 OnDisable P" becomes "OnDisable P".
                got.push_back(e.substr(e.find(' ') + 1));
            }
        }
        EXPECT_EQ(got, row.expected);
        EXPECT_EQ(engine().lifecycle().count(), before - row.released);
        // The component rows leave the parent and its child standing. Removing them here takes the
        // count to 0 before the next row measures its own.
        if (GameObject* left = keep.get()) Object::DestroyImmediate(left);
        EXPECT_EQ(engine().lifecycle().count(), 0u);
    }
}

// A behaviour added to an object while it is being torn down leaves with it.
TEST_F(LifecycleTest, BehaviourAddedDuringTearDownLeavesWithItsObject) {
    GameObject* go = Make("G");
    Recorder* r = Add("G", go);
    r->label = "G";
    Tick();
    struct Late : Behaviour {};
    struct Adder : Behaviour {
        // Adds a component while the OnDisable calls of the same object are under way, so Late was
        // not there when the tear-down began.
        void OnDisable() override { gameObject()->AddComponent<Late>(); }
    };
    go->AddComponent<Adder>();
    Object::DestroyImmediate(go);
    EXPECT_EQ(engine().lifecycle().count(), 0u);
    // Runs a frame after the tear-down, when a leftover registration would be visited.
    Tick();
}

// Re-parenting during teardown: an object moved out of the dying tree lives on
// under its new parent; one moved into it is torn down and freed with it.
TEST_F(LifecycleTest, ObjectMovedDuringTearDownSurvivesOutsideAndDiesInside) {
    struct Mover : Behaviour {
        // Chooses the hook that performs the move. The other hook does nothing, so the move
        // happens once per tear-down.
        bool inDestroy = false;
        std::function<void()> move;
        void OnDisable() override {
            if (!inDestroy) move();
        }
        void OnDestroy() override {
            if (inDestroy) move();
        }
    };
    struct Row {
        const char* what;
        bool inDestroy;
        bool moveOut;
        bool immediate;
    };
    const Row rows[] = {
        {"out in OnDisable", false, true, false},  {"out in OnDestroy", true, true, false},
        {"in in OnDisable", false, false, false},  {"in in OnDestroy", true, false, true},
        {"out in OnDestroy, immediate", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* parent = Make("P");
        GameObject* child = Make("C");
        child->transform()->SetParent(parent->transform());
        GameObject* outside = Make("O");
        Ref<GameObject> childRef(child);
        Ref<GameObject> outsideRef(outside);
        Add("C", child)->label = "C";
        Add("O", outside)->label = "O";
        auto* mover = parent->AddComponent<Mover>();
        mover->inDestroy = row.inDestroy;
        // The lambda captures loop locals by reference, which holds because the mover is destroyed
        // with parent inside the same iteration.
        mover->move = [&] {
            if (row.moveOut) {
                child->transform()->SetParent(outside->transform());
            } else {
                // Places outside below child, two levels deep in the dying tree, so both have to
                // go with parent.
                outside->transform()->SetParent(child->transform());
            }
        };
        Tick();
        events.clear();
        // Matches the end of an event. Callers pass a leading space because "LateUpdate C" also
        // ends with "Update C", but not with " Update C".
        auto heard = [this](const std::string& what) {
            return std::any_of(events.begin(), events.end(), [&](const std::string& e) { return e.ends_with(what); });
        };
        if (row.immediate) {
            Object::DestroyImmediate(parent);
        } else {
            Object::Destroy(parent);
            Tick();
        }
        if (row.moveOut) {
            // These stop the test before the raw pointers child and outside are used, since they
            // would dangle if either object had been freed.
            ASSERT_TRUE(childRef);
            ASSERT_TRUE(outsideRef);
            ASSERT_EQ(outside->transform()->childCount(), 1);
            EXPECT_EQ(outside->transform()->GetChild(0), child->transform());
            EXPECT_EQ(child->transform()->parent(), outside->transform());
            EXPECT_FALSE(child->isBeingDestroyed());
            // The recorders of C and O remain; the mover left with parent.
            EXPECT_EQ(engine().lifecycle().count(), 2u);
            events.clear();
            Tick();
            EXPECT_TRUE(heard(" Update C"));
            // C now hangs below outside, so destroying outside takes it along and empties the
            // world for the next row.
            Object::DestroyImmediate(outside);
            EXPECT_FALSE(childRef);
        } else {
            EXPECT_FALSE(childRef);
            EXPECT_FALSE(outsideRef);
            EXPECT_TRUE(heard(" OnDestroy O"));
        }
        EXPECT_EQ(engine().objects().count(), 0u);
        EXPECT_EQ(engine().lifecycle().count(), 0u);
        Tick();
    }
}

// The delay is measured on the simulated clock, which moves 0.02 s per Tick, so the test does not
// depend on real time.
TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* go = Make("G");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.1f);
    Tick(4);  // 0.08 s
    EXPECT_TRUE(ref);
    Tick(1);  // 0.10 s
    EXPECT_FALSE(ref);
}

}  // namespace
