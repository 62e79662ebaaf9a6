/*
 * Checks helpers that run delayed callbacks, swap coroutine handles, rearm calls made by name, and
 * show or hide a canvas group. The fixture creates a host behaviour in a test world, and Tick
 * moves that world forward by whole frames. Timing is therefore exact: tests count frames or calls
 * after a known number of ticks instead of waiting for real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Util/CoroutineUtil.h"
#include "Nimbrel/Util/Extensions/BehaviourExtensions.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::BehaviourExtensions;
using Velmora::Util::CoroutineUtil;

namespace {

// Invoke finds a method by its registered name, so both names are registered in Awake, before a
// test can schedule them. Only "Ping" counts its calls; "Other" exists to show which pending calls
// a cancel touches.
class InvokeHost : public Behaviour {
public:
    int calls = 0;
    void Awake() override {
        RegisterMethod("Ping", [this] { ++calls; });
        RegisterMethod("Other", [] {});
    }
};

// Never finishes by itself, so a handle that stops running proves that something stopped it.
Routine Forever() {
    for (;;) co_yield nullptr;
}

class BehaviourExtensionsTest : public testing_support::TestWorld {
protected:
    // A frame lasts a quarter of a second, which an exact binary fraction represents without
    // rounding: one second is four ticks and half a second is two.
    BehaviourExtensionsTest() : TestWorld(0.25) {}
    InvokeHost* host = Make("Host")->AddComponent<InvokeHost>();
};

TEST_F(BehaviourExtensionsTest, InvokeRunsItsCallbackAfterTheWait) {
    Tick();
    // Each callback records the frame in which it ran. The calls below are due at start + 1, start
    // + 4, start and start + 2 in that order, and the absent callback must add nothing.
    std::vector<int> frames;
    auto note = [&frames] { frames.push_back(Time::frameCount()); };
    const int start = Time::frameCount();
    BehaviourExtensions::Invoke(*host, note);
    BehaviourExtensions::Invoke(*host, CoroutineUtil::WaitForSeconds(1), note);
    BehaviourExtensions::Invoke(*host, CoroutineUtil::WaitForSeconds(0), note);
    BehaviourExtensions::Invoke(*host, WaitForSeconds(0.5f), note);
    BehaviourExtensions::Invoke(*host, CoroutineUtil::WaitForSeconds(0), nullptr);  // absent callback
    EXPECT_EQ(frames, std::vector<int>{start});  // the finished nested wait continues at once
    Tick();
    EXPECT_EQ(frames, (std::vector<int>{start, start + 1}));  // one-frame form: next frame, not this one
    Tick(3);
    // Four ticks have passed in all. Nothing is due at start + 3, so the list skips that frame.
    EXPECT_EQ(frames, (std::vector<int>{start, start + 1, start + 2, start + 4}));
}

TEST_F(BehaviourExtensionsTest, CallbackIsNeverCalledWhenTheOwnerStops) {
    bool called = false;
    BehaviourExtensions::Invoke(*host, [&called] { called = true; });
    // The owner is switched off before the one-frame wait ends, so the pending callback must be
    // dropped, not postponed.
    host->gameObject()->SetActive(false);
    Tick(3);
    EXPECT_FALSE(called);
}

TEST_F(BehaviourExtensionsTest, HandleHelpersStopAndReplaceRoutines) {
    Coroutine handle;
    BehaviourExtensions::ReleaseCoroutine(*host, handle);  // empty: nothing to stop
    EXPECT_FALSE(handle);

    BehaviourExtensions::SwapCoroutine(*host, handle, Forever());
    // The copy keeps referring to the first routine after the swap overwrites handle, which makes
    // it possible to ask whether that routine was stopped.
    const Coroutine first = handle;
    ASSERT_TRUE(first.IsRunning());
    BehaviourExtensions::SwapCoroutine(*host, handle, Forever());
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(handle.IsRunning());
    const Coroutine second = handle;
    // Swapping in an empty routine still stops the old one and leaves the handle empty.
    BehaviourExtensions::SwapCoroutine(*host, handle, Routine());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(handle);

    BehaviourExtensions::SwapCoroutine(*host, handle, Forever());
    const Coroutine third = handle;
    BehaviourExtensions::ReleaseCoroutine(*host, handle);
    EXPECT_FALSE(third.IsRunning());
    EXPECT_FALSE(handle);

    const Coroutine a = host->StartCoroutine(Forever());
    const Coroutine b = BehaviourExtensions::StopAllAndStartCoroutine(*host, Forever());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
}

TEST_F(BehaviourExtensionsTest, CancelAndInvokeRearmsTheDelayedCall) {
    Tick();
    // Due after one tick unless cancelled. The rearmed call is due after four, so no call may have
    // happened after two ticks, and exactly one after five. Cancelling goes by name, so "Other"
    // stays pending.
    host->Invoke("Ping", 0.25f);
    host->Invoke("Other", 0.25f);
    BehaviourExtensions::CancelAndInvoke(*host, "Ping", 1.0f);
    EXPECT_TRUE(host->IsInvoking("Other"));
    Tick(2);
    EXPECT_EQ(host->calls, 0);
    Tick(3);
    EXPECT_EQ(host->calls, 1);

    host->Invoke("Other", 0.5f);
    // Unlike the cancel by name, this one also drops "Other" before it schedules "Ping".
    BehaviourExtensions::CancelAllAndInvoke(*host, "Ping", 0.25f);
    EXPECT_FALSE(host->IsInvoking("Other"));
    EXPECT_TRUE(host->IsInvoking("Ping"));
    Tick(2);
    EXPECT_EQ(host->calls, 2);
}

TEST_F(BehaviourExtensionsTest, ShowAndHideSetAlphaAndFlags) {
    auto* cg = Make("Group")->AddComponent<CanvasGroup>();
    BehaviourExtensions::Hide(*cg, false, false);
    EXPECT_EQ(cg->alpha(), 0.0f);
    EXPECT_FALSE(cg->blocksRaycasts());
    EXPECT_FALSE(cg->interactable());
    // The two flags differ, so exchanging the arguments would be noticed: the first sets raycast
    // blocking, the second interactability.
    BehaviourExtensions::Show(*cg, true, false);
    EXPECT_EQ(cg->alpha(), 1.0f);
    EXPECT_TRUE(cg->blocksRaycasts());
    EXPECT_FALSE(cg->interactable());
}

}  // namespace
