/*
 * Runs coroutines in a world of 0.1 s frames and checks the frame in which each one resumes.
 * Routines append entries such as "3:end", frame number first, to the fixture's trace, so one
 * comparison covers both order and timing. StartCoroutine runs a routine up to its first
 * unfinished wait before it returns, and Tick drives the later segments. Other tests cover
 * nesting, handles, stopping, exceptions, cleanup when the owner is destroyed, and calls invoked
 * by name after a delay.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Host : public Behaviour {};

class RoutineTest : public TestWorld {
protected:
    // Frame length in seconds; a wait of 1 s at normal time scale therefore takes ten ticks.
    RoutineTest() : TestWorld(0.1) {}

    Host* NewHost(const std::string& name = "Host") { return Make(name)->AddComponent<Host>(); }

public:
    // Public because the free coroutine functions below write to it through a fixture pointer.
    std::vector<std::string> trace;
    void Note(const std::string& s) { trace.push_back(std::to_string(Time::frameCount()) + ":" + s); }
};

// Yields n times and so leaves n step entries plus an end entry one frame after the last step.
// Started in frame 1 with n = 2, it writes 1:step0, 2:step1 and 3:end.
Routine Steps(RoutineTest* t, int n) {
    for (int i = 0; i < n; ++i) {
        t->trace.push_back(std::to_string(Time::frameCount()) + ":step" + std::to_string(i));
        co_yield nullptr;
    }
    t->trace.push_back(std::to_string(Time::frameCount()) + ":end");
}

TEST_F(RoutineTest, RoutineIsAnEnumerator) {
    std::vector<std::string> trace;
    // The vector comes in as a parameter and not as a capture: parameters are copied into the
    // coroutine frame, while captures stay in the lambda object, which must then outlive every
    // resume.
    auto make = [](std::vector<std::string>* out) -> Routine {
        out->push_back("a");
        co_yield WaitForSeconds(2.0f);
        out->push_back("b");
    };
    Routine r = make(&trace);
    EXPECT_TRUE(trace.empty()) << "created suspended";
    EXPECT_TRUE(r.MoveNext());
    ASSERT_NE(r.Current().As<WaitForSeconds>(), nullptr);
    EXPECT_FLOAT_EQ(r.Current().As<WaitForSeconds>()->seconds, 2.0f);
    // This call runs the rest of the body, adds "b" and reports the end. Calling again after the
    // end keeps returning false and runs nothing twice.
    EXPECT_FALSE(r.MoveNext());
    EXPECT_FALSE(r.MoveNext());
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(r.Reset(), std::logic_error);
}

TEST_F(RoutineTest, FirstSegmentRunsSynchronously) {
    Host* h = NewHost();
    Tick();  // frame 1
    h->StartCoroutine(Steps(this, 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"1:step0"}));
    Tick(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"1:step0", "2:step1", "3:end"}));
}

// The wait and the label are taken by value so that the coroutine frame owns them. References to
// the caller's temporaries would dangle after the first suspension.
Routine WaitThen(RoutineTest* t, YieldValue::Variant what, std::string label) {
    t->trace.push_back(std::to_string(Time::frameCount()) + ":yield");
    co_yield std::move(what);
    t->trace.push_back(std::to_string(Time::frameCount()) + ":" + label);
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheTenthFrameAfterTheYield) {
    Host* h = NewHost();
    Tick(3);
    h->StartCoroutine(WaitThen(this, WaitForSeconds(1.0f), "resumed"));
    // The yield happens in frame 3. After nine ticks only 0.9 s have passed, and the tenth
    // completes the second in frame 13.
    Tick(9);
    EXPECT_EQ(trace.size(), 1u) << "not yet after nine frames";
    Tick(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"3:yield", "13:resumed"}));
}

TEST_F(RoutineTest, WaitTimingTable) {
    struct Row {
        const char* name;
        // A factory, so that each wait is built when its own row runs, after the time scale has
        // been set.
        std::function<YieldValue::Variant()> make;
        float timeScale;
        int expectedFrames;  // frame of the resume, counted from the frame before the first tick; -1: never
    };
    bool flag = false;
    // The frame counts follow from the 0.1 s step. A wait of 0.25 s needs three frames, as two
    // give only 0.2 s; at half speed a frame counts for 0.05 s, so 1 s takes 20.
    std::vector<Row> rows = {
        {"null waits one frame", [] { return YieldValue::Variant(nullptr); }, 1.0f, 1},
        {"seconds(0) waits one frame", [] { return YieldValue::Variant(WaitForSeconds(0.0f)); }, 1.0f, 1},
        {"seconds(0.25) at 0.1 s frames", [] { return YieldValue::Variant(WaitForSeconds(0.25f)); }, 1.0f, 3},
        {"scaled time at half speed", [] { return YieldValue::Variant(WaitForSeconds(1.0f)); }, 0.5f, 20},
        {"scaled time stopped", [] { return YieldValue::Variant(WaitForSeconds(1.0f)); }, 0.0f, -1},
        {"realtime ignores the scale", [] { return YieldValue::Variant(WaitForSecondsRealtime(1.0f)); }, 0.0f,
         10},
        {"end of frame, yielded between frames", [] { return YieldValue::Variant(WaitForEndOfFrame()); }, 1.0f, 1},
        {"fixed update resumes next frame's fixed step",
         [] { return YieldValue::Variant(WaitForFixedUpdate()); }, 1.0f, 1},
        {"until already true continues at once", [] { return YieldValue::Variant(WaitUntil([] { return true; })); },
         1.0f, 0},
        {"while already false continues at once",
         [] { return YieldValue::Variant(WaitWhile([] { return false; })); }, 1.0f, 0},
        {"until flag set in frame +4",
         [&flag] { return YieldValue::Variant(WaitUntil([&flag] { return flag; })); }, 1.0f, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        trace.clear();
        flag = false;
        Time::SetTimeScale(row.timeScale);
        Host* h = NewHost();
        int start = Time::frameCount();
        h->StartCoroutine(WaitThen(this, row.make(), "done"));
        // Ends at the second trace entry, or after 30 ticks for the row that never resumes; the
        // longest finite wait needs 20. Rows that expect 0 already have both entries here, so they
        // don't tick at all.
        for (int i = 1; i <= 30 && trace.size() < 2; ++i) {
            // Set before the fourth tick, so the condition is first seen true in frame start + 4.
            if (i == 4) flag = true;
            Tick();
        }
        if (row.expectedFrames < 0) {
            EXPECT_EQ(trace.size(), 1u);
        } else {
            ASSERT_EQ(trace.size(), 2u);
            EXPECT_EQ(trace[1], std::to_string(start + row.expectedFrames) + ":done");
        }
        // The tick below completes the destruction, so a routine that is still waiting, as in the
        // stopped-time row, can't write into the next row's trace.
        Object::Destroy(h->gameObject());
        Time::SetTimeScale(1.0f);
        Tick();
    }
}

Routine Inner(RoutineTest* t) {
    t->trace.push_back(std::to_string(Time::frameCount()) + ":inner0");
    co_yield nullptr;
    t->trace.push_back(std::to_string(Time::frameCount()) + ":inner1");
    co_yield WaitForSeconds(0.2f);
    t->trace.push_back(std::to_string(Time::frameCount()) + ":inner2");
}

Routine Outer(RoutineTest* t) {
    t->trace.push_back(std::to_string(Time::frameCount()) + ":outer0");
    // The yielded routine starts within the same step, and this one goes on in the frame where it
    // ends.
    co_yield Inner(t);
    t->trace.push_back(std::to_string(Time::frameCount()) + ":outer1");
    co_yield Routine();  // an empty routine is over at once
    t->trace.push_back(std::to_string(Time::frameCount()) + ":outer2");
}

TEST_F(RoutineTest, NestedRoutineAdvancesAtOnceAndCallerContinuesInItsLastFrame) {
    Host* h = NewHost();
    Tick();
    h->StartCoroutine(Outer(this));
    Tick(4);
    // Inner starts its 0.2 s wait in frame 2 and ends in frame 4. Both remaining outer entries
    // fall in that frame too, because the empty routine costs no extra one.
    EXPECT_EQ(trace, (std::vector<std::string>{"1:outer0", "1:inner0", "2:inner1", "4:inner2", "4:outer1",
                                               "4:outer2"}));
}

TEST_F(RoutineTest, WaitingForAHandleContinuesWhenItEnds) {
    Host* h = NewHost();
    Tick();
    Coroutine inner = h->StartCoroutine(Steps(this, 2));
    auto waiter = [](RoutineTest* t, Coroutine c) -> Routine {
        // Waits on a routine that the host already runs by itself, so it is only observed here and
        // not advanced a second time.
        co_yield c;
        t->trace.push_back(std::to_string(Time::frameCount()) + ":waiter");
    };
    h->StartCoroutine(waiter(this, inner));
    Tick(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"1:step0", "2:step1", "3:end", "3:waiter"}));
    EXPECT_FALSE(inner.IsRunning());
}

TEST_F(RoutineTest, StoppedAndDeactivatedOwnersStopTheirRoutines) {
    Host* a = NewHost("A");
    Host* b = NewHost("B");
    Host* c = NewHost("C");
    Tick();
    Coroutine ha = a->StartCoroutine(Steps(this, 10));
    b->StartCoroutine(Steps(this, 10));
    c->StartCoroutine(Steps(this, 10));
    Tick();
    a->StopCoroutine(ha);
    b->gameObject()->SetActive(false);
    c->SetEnabled(false);  // disabling keeps routines running
    // Drops the step0 and step1 entries of all three hosts, leaving only what runs after the
    // stops.
    trace.clear();
    Tick(2);
    // One entry per frame means that a single routine is left, the one owned by C.
    EXPECT_EQ(trace, (std::vector<std::string>{"3:step2", "4:step3"}));
    // Re-activation does not resume.
    b->gameObject()->SetActive(true);
    trace.clear();
    Tick();
    // Had B's routine resumed, a second entry would appear for this frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"5:step4"}));
    EXPECT_FALSE(ha.IsRunning());
}

TEST_F(RoutineTest, StaleHandleNeverStopsALaterRoutine) {
    Host* h = NewHost();
    Coroutine first = h->StartCoroutine(Steps(this, 1));
    // Steps(1) ends in the first tick, so the handle is stale well before the second routine
    // starts on the same host.
    Tick(2);
    EXPECT_FALSE(first.IsRunning());
    Coroutine second = h->StartCoroutine(Steps(this, 5));
    h->StopCoroutine(first);
    h->StopCoroutine(first);
    EXPECT_TRUE(second.IsRunning());
    // Another behaviour cannot stop it either.
    Host* other = NewHost("Other");
    other->StopCoroutine(second);
    EXPECT_TRUE(second.IsRunning());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    Host* h = NewHost();
    auto thrower = [](RoutineTest* t) -> Routine {
        t->trace.push_back("t0");
        co_yield nullptr;
        // Thrown in the second segment, so the exception surfaces during Tick and not inside
        // StartCoroutine. It must end up in the log without escaping from Tick.
        throw std::runtime_error("routine failed");
    };
    Coroutine bad = h->StartCoroutine(thrower(this));
    Coroutine good = h->StartCoroutine(Steps(this, 3));
    Tick(3);
    EXPECT_TRUE(log().Contains("routine failed"));
    EXPECT_FALSE(bad.IsRunning());
    // The routine started in frame 0 with three steps, so reaching its end in frame 3 shows that
    // the failure beside it cost it no frame.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "3:end"), trace.end());
    EXPECT_FALSE(good.IsRunning());
}

TEST_F(RoutineTest, RoutineCanStopItselfAndStartOthers) {
    Host* h = NewHost();
    // Declared ahead of the routine, which receives its address and reads the handle later.
    Coroutine self;
    auto selfStopper = [](RoutineTest* t, Host* host, Coroutine* me) -> Routine {
        // This yield is needed: the first segment runs inside StartCoroutine, before the returned
        // handle has been assigned to self. By the next tick *me holds the real handle.
        co_yield nullptr;
        host->StopCoroutine(*me);
        t->trace.push_back("after stop");  // the current step still completes
        co_yield nullptr;
        t->trace.push_back("never");
    };
    self = h->StartCoroutine(selfStopper(this, h, &self));
    Tick(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    Host* h = NewHost();
    h->gameObject()->SetActive(false);
    Coroutine c = h->StartCoroutine(Steps(this, 1));
    // A refused start returns a handle that tests false, and not even the first segment runs,
    // which is why the trace stays empty.
    EXPECT_FALSE(c);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log().Contains("inactive"));
}

TEST_F(RoutineTest, DestroyedOwnerStopsRoutineAndRunsItsCleanup) {
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool cleaned = false;
    auto guarded = [](bool* flag) -> Routine {
        Guard g{flag};
        // The loop never ends by itself, so Guard's destructor can run only when the suspended
        // coroutine frame is destroyed. That makes the flag proof of cleanup.
        for (;;) co_yield nullptr;
    };
    Host* h = NewHost();
    Coroutine c = h->StartCoroutine(guarded(&cleaned));
    Object::Destroy(h->gameObject());
    // Destroy is deferred, so the routine counts as running until the tick finishes the frame.
    EXPECT_TRUE(c.IsRunning());
    Tick();
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineTest, InvokeByName) {
    struct Counter : Behaviour {
        int calls = 0;
        void Awake() override {
            // Ties the name to a callable; Invoke and InvokeRepeating below refer to it by that
            // string.
            RegisterMethod("Ping", [this] { ++calls; });
        }
    };
    auto* c = Make("C")->AddComponent<Counter>();
    c->Invoke("Ping", 0.3f);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    // Two ticks reach 0.2 s, short of the 0.3 s delay; the third one fires the call.
    Tick(2);
    EXPECT_EQ(c->calls, 0);
    Tick(1);
    EXPECT_EQ(c->calls, 1);
    // Without a name this asks about any pending call, and a one-shot call leaves none behind.
    EXPECT_FALSE(c->IsInvoking());

    c->InvokeRepeating("Ping", 0.1f, 0.2f);
    Tick(5);  // fires at 0.1, 0.3, 0.5
    // One call from the earlier Invoke plus three repeats.
    EXPECT_EQ(c->calls, 4);
    c->CancelInvoke("Ping");
    // Without the cancel, these five ticks would bring further calls at 0.7 and 0.9 s.
    Tick(5);
    EXPECT_EQ(c->calls, 4);

    // Nothing was registered under this name, so the call must end in a log entry that mentions
    // it.
    c->Invoke("Missing", 0.0f);
    Tick();
    EXPECT_TRUE(log().Contains("Missing"));
}

}  // namespace
