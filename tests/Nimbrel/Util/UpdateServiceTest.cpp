/*
 * Drives a service that steps coroutine jobs once per frame. AddJob takes the first step at once
 * and returns a key; later Ticks take the rest, and a job that ends by itself reports its key to
 * its callback. Jobs that are removed, fail in a step or go down with the engine drop out without
 * that call. Jobs outlast the component that steps them, but not the engine. Steps writes a trace
 * that shows who ran and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nimbrel/Util/UpdateService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "support/TestWorld.h"

using engine::Routine;
using Velmora::Util::UpdateService;

namespace {

// Logs "<name><step>" on each of `steps` steps, then ends.
Routine Steps(std::vector<std::string>* trace, std::string name, int steps) {
    // A job of n steps needs n + 1 advances, since it ends on the one after its last co_yield: two
    // steps run in AddJob and the first Tick, and the second Tick ends it. The name is taken by
    // value so that the coroutine frame holds its own copy.
    for (int i = 0; i < steps; ++i) {
        trace->push_back(name + std::to_string(i));
        co_yield nullptr;
    }
}

// Runs `body` on each step until it returns false.
Routine Each(std::function<bool()> body) {
    while (body()) co_yield nullptr;
}

class UpdateServiceTest : public testing_support::TestWorld {
protected:
    std::vector<std::string> trace;
    std::vector<int> ended;
    UpdateService::Callback Ended() {
        return [this](int key) { ended.push_back(key); };
    }
};

TEST_F(UpdateServiceTest, FirstStepRunsInsideAddJobAndAJobEndedThereIsNotKept) {
    const int kept = UpdateService::AddJob(Steps(&trace, "a", 2), Ended());
    EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(UpdateService::ContainsJob(kept));
    ASSERT_NE(UpdateService::Instance(), nullptr);
    EXPECT_EQ(UpdateService::Instance()->gameObject()->name(), "UpdateService");

    const int done = UpdateService::AddJob(Steps(&trace, "b", 0), Ended());
    EXPECT_EQ(ended, (std::vector<int>{done}));  // called before AddJob returned
    EXPECT_FALSE(UpdateService::ContainsJob(done));

    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_TRUE(UpdateService::ContainsJob(kept));
    Tick();  // the step that ends it: removed, then the callback, in the same frame
    EXPECT_FALSE(UpdateService::ContainsJob(kept));
    EXPECT_EQ(ended, (std::vector<int>{done, kept}));
    Tick(3);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UpdateServiceTest, JobsAdvanceInTheOrderTheyWereAdded) {
    for (const char* name : {"c", "a", "d", "b"}) UpdateService::AddJob(Steps(&trace, name, 3));
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"c1", "a1", "d1", "b1"}));
}

TEST_F(UpdateServiceTest, KeysAreSerialNeverZeroAndNeverNameANewerJob) {
    const int first = UpdateService::AddJob(Steps(&trace, "a", 1));
    const int second = UpdateService::AddJob(Steps(&trace, "b", 5));
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    // No job gets key 0, so it can stand for "no job".
    EXPECT_FALSE(UpdateService::ContainsJob(0));
    EXPECT_FALSE(UpdateService::RemoveJob(0));
    Tick();  // the first ends
    EXPECT_FALSE(UpdateService::ContainsJob(first));
    const int third = UpdateService::AddJob(Steps(&trace, "c", 5));
    EXPECT_NE(third, first);
    EXPECT_FALSE(UpdateService::RemoveJob(first));  // stale: touches nothing
    EXPECT_TRUE(UpdateService::ContainsJob(second));
    EXPECT_TRUE(UpdateService::ContainsJob(third));
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"b2", "c1"}));  // both advance
}

TEST_F(UpdateServiceTest, RemoveJobDropsWithoutTheCallback) {
    const int key = UpdateService::AddJob(Steps(&trace, "a", 5), Ended());
    EXPECT_TRUE(UpdateService::RemoveJob(key));
    EXPECT_FALSE(UpdateService::RemoveJob(key));
    EXPECT_FALSE(UpdateService::ContainsJob(key));
    Tick(6);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(ended.empty());
}

TEST_F(UpdateServiceTest, CallbacksMayAddAndRemoveJobsDuringThePass) {
    int victim = 0;
    int added = 0;
    // One step means "a" ends on the first Tick, so this callback runs in the middle of the pass
    // with "v" and "z" still to come. It reads victim by reference because that key is assigned
    // further down.
    UpdateService::AddJob(Steps(&trace, "a", 1), [&](int) {
        UpdateService::RemoveJob(victim);
        added = UpdateService::AddJob(Steps(&trace, "n", 3));  // its first step runs here
    });
    victim = UpdateService::AddJob(Steps(&trace, "v", 5), Ended());
    UpdateService::AddJob(Steps(&trace, "z", 5));
    trace.clear();
    Tick();
    // "v" was removed before its turn, "n" starts with its first step inside AddJob.
    EXPECT_EQ(trace, (std::vector<std::string>{"n0", "z1"}));
    // The trace above has no n1: a job added during the pass waits for the next frame to take its
    // second step.
    EXPECT_FALSE(UpdateService::ContainsJob(victim));
    EXPECT_TRUE(ended.empty());
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"z2", "n1"}));
    EXPECT_TRUE(UpdateService::ContainsJob(added));
}

TEST_F(UpdateServiceTest, AJobStoppedInsideItsOwnStepIsDroppedAfterTheStepWithoutCallback) {
    int self = 0;
    int steps = 0;
    int other = 0;
    // The first step runs inside AddJob, before self is assigned, so the body waits for its second
    // step to remove itself.
    self = UpdateService::AddJob(Each([&] {
                                     ++steps;
                                     if (steps == 2) {
                                         // The routine is executing at this moment, so its frame
                                         // and captures have to stay alive until the step returns;
                                         // RemoveJob already reports success.
                                         EXPECT_TRUE(UpdateService::RemoveJob(self));
                                         other = UpdateService::AddJob(Steps(&trace, "o", 3));
                                         trace.push_back("still running");
                                         return false;  // ends in the same step: still no callback
                                     }
                                     return true;
                                 }),
                                 Ended());
    Tick();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"o0", "still running"}));
    EXPECT_FALSE(UpdateService::ContainsJob(self));
    EXPECT_TRUE(ended.empty());
    Tick();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(UpdateService::ContainsJob(other));
}

TEST_F(UpdateServiceTest, AFailingStepOrCallbackIsLoggedAndOnlyItsJobDropped) {
    // The counter lives in the closure: the call inside AddJob makes it 1 and succeeds, the one in
    // Tick makes it 2 and throws.
    const int failing = UpdateService::AddJob(Each([n = 0]() mutable {
                                                  if (++n == 2) throw std::runtime_error("step failed");
                                                  return true;
                                              }),
                                              Ended());
    UpdateService::AddJob(Steps(&trace, "x", 1), [](int) { throw std::runtime_error("callback failed"); });
    // Added last, so its step a1 shows that the pass goes on after both exceptions.
    const int after = UpdateService::AddJob(Steps(&trace, "a", 3), Ended());
    trace.clear();
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
    EXPECT_FALSE(UpdateService::ContainsJob(failing));
    EXPECT_TRUE(UpdateService::ContainsJob(after));
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(log().Contains("step failed"));
    EXPECT_TRUE(log().Contains("callback failed"));
}

TEST_F(UpdateServiceTest, NullJobIsRefused) {
    // A null job throws from AddJob straight to the caller, while a failing step is logged. The
    // catch block is there to compare the message.
    try {
        UpdateService::AddJob(Routine(), Ended());
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "UpdateService : job is null");
    }
    EXPECT_TRUE(ended.empty());
}

TEST_F(UpdateServiceTest, JobsWaitForANewInstanceAndASecondComponentRemovesItself) {
    const int key = UpdateService::AddJob(Steps(&trace, "a", 10));
    UpdateService* first = UpdateService::Instance();
    engine::GameObject* extra = Make("Extra");
    extra->AddComponent<UpdateService>();
    Tick();
    EXPECT_EQ(UpdateService::Instance(), first);
    EXPECT_EQ(extra->GetComponent<UpdateService>(), nullptr);
    EXPECT_EQ(trace.size(), 2u);  // stepped once, not twice

    engine::Object::Destroy(first->gameObject());
    Tick();  // still steps in this frame; gone at its end
    EXPECT_EQ(UpdateService::Instance(), nullptr);
    EXPECT_EQ(trace.size(), 3u);
    Tick(2);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_TRUE(UpdateService::ContainsJob(key));

    // AddJob brings up a new instance, which also takes over the waiting job and steps it ahead of
    // "b".
    UpdateService::AddJob(Steps(&trace, "b", 5));
    Tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "a2", "b0", "a3", "b1"}));  // resumed where it stopped
}

TEST_F(UpdateServiceTest, TheServiceSurvivesSceneLoads) {
    UpdateService::AddJob(Steps(&trace, "a", 10));
    UpdateService* service = UpdateService::Instance();
    // Belonging to the persistent scene is what keeps the object; the test compares scene handles
    // and loads no scene.
    EXPECT_EQ(service->gameObject()->scene().handle(), engine().scenes().PersistentHandle());
}

TEST(UpdateServiceEngineTest, AnEngineThatShutsDownDropsItsJobsWithoutCallbacks) {
    int callbacks = 0;
    // Watches the token without owning it. The local token dies before the engine does, so this
    // expires only if the routine's captures are freed as well.
    std::weak_ptr<int> alive;
    int key = 0;
    {
        engine::Engine first;
        auto token = std::make_shared<int>(1);
        alive = token;
        key = UpdateService::AddJob(Each([token] { return true; }), [&](int) { ++callbacks; });
        first.Tick(0.02);
        EXPECT_TRUE(UpdateService::ContainsJob(key));
    }
    EXPECT_TRUE(alive.expired());  // the routine (and what it held) is gone
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(UpdateService::ContainsJob(key));
    engine::Engine second;
    EXPECT_FALSE(UpdateService::ContainsJob(key));
    std::vector<std::string> trace;
    const int next = UpdateService::AddJob(Steps(&trace, "a", 2));
    // Keys are not reused across engines either, so the old key cannot reach this job.
    EXPECT_NE(next, key);
    second.Tick(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1"}));
}

// Stops a job when it is freed, as an owner that ends its tweens would.
struct StopOnFree {
    // A pointer, because the key is assigned after this object is made. It is read on destruction,
    // so the int has to outlive the engine.
    int* key;
    ~StopOnFree() { UpdateService::RemoveJob(*key); }
};

TEST(UpdateServiceEngineTest, RoutinesFreedWithTheirEngineMayStopOtherJobs) {
    int other = 0;
    int calls = 0;
    {
        engine::Engine engine;
        // The temporary is destroyed at the end of this statement and calls RemoveJob with 0,
        // which names no job.
        auto stopper = std::make_shared<StopOnFree>(StopOnFree{&other});
        UpdateService::AddJob(Each([stopper] { return true; }), [&](int) { ++calls; });
        other = UpdateService::AddJob(Each([] { return true; }), [&](int) { ++calls; });
        engine.Tick(0.02);
    }
    // Whether a job is removed by the other's destructor or dropped with the engine, its callback
    // stays silent.
    EXPECT_EQ(calls, 0);
}

}  // namespace
