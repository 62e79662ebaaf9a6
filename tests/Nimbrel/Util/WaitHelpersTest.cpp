/*
 * Measures waits in frames of a fixed quarter second, so that durations become exact counts.
 * FramesUntilEnd steps a wait by hand: once at the start, then once after each Tick. A probe
 * records when a condition was first asked, since the combined waits differ in whether they ask at
 * the start or after the time is up. The waiter and flag tests also step routines between signals,
 * and the last test runs waits nested in a routine on the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/CoroutineUtil.h"
#include "Nimbrel/Util/CoroutineWaiter.h"
#include "Nimbrel/Util/PassFlag.h"
#include "Nimbrel/Util/TimeoutCoroutineWaiter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::CoroutineUtil;
using Velmora::Util::CoroutineWaiter;
using Velmora::Util::PassFlag;
using Velmora::Util::TimeoutCoroutineWaiter;

namespace {

// Adds nothing; it exists because StartCoroutine is called on a component.
class WaitHost : public Behaviour {};

// Frame time 0.25 s: one second is exactly four frames.
class WaitHelpersTest : public testing_support::TestWorld {
protected:
    // 0.25 has an exact binary form, so four frames add up to 1.0 without rounding.
    WaitHelpersTest() : TestWorld(0.25) {}

    // Steps a wait as the engine would (first step now, then one per frame).
    // Returns the frames it asked for, or -1 if it was still waiting after `limit`.
    int FramesUntilEnd(Routine wait, int limit = 40) {
        if (!wait.MoveNext()) return 0;
        // The default limit is 40 * 0.25 = 10 s, well past the longest timed wait here, which is 3
        // s.
        for (int frame = 1; frame <= limit; ++frame) {
            Tick();
            if (!wait.MoveNext()) return frame;
        }
        return -1;
    }
};

enum class Pred { None, True, False, TrueFromFrame2 };

// Has to outlive the routine, because the function it hands out keeps a pointer to it.
struct PredicateProbe {
    int startFrame = 0;
    int firstCallFrame = -1;  // relative to the start, -1 = never called
    std::function<bool()> Make(Pred kind) {
        // An empty function, which the waits treat as having no condition.
        if (kind == Pred::None) return nullptr;
        return [this, kind] {
            const int rel = Time::frameCount() - startFrame;
            if (firstCallFrame < 0) firstCallFrame = rel;
            if (kind == Pred::True) return true;
            if (kind == Pred::False) return false;
            return rel >= 2;
        };
    }
};

struct WaitCase {
    const char* name;
    std::function<Routine(std::function<bool()>)> make;
    Pred predicate;
    float timeScale;
    int frames;          // frames the wait asks for; 0 = ends on its first step, -1 = never
    int firstCallFrame;  // frame of the first predicate call, -1 = never
};

TEST_F(WaitHelpersTest, WaitObjectsEndAsTheirClockAndConditionSay) {
    using P = std::function<bool()>;
    // At half scale a frame counts 0.125 s, so 1 s takes 8 frames; at scale 0 scaled time stands
    // still while unscaled and real time go on. The And forms first ask the predicate once the
    // time is up, hence frame 4 for 1 s and 8 for 2 s. The Or forms ask on the first step and end
    // on whichever comes first. With no predicate, WaitUntil and WaitWhile end at once and the And
    // form goes by time alone.
    const std::vector<WaitCase> cases = {
        {"seconds 0", [](P) { return CoroutineUtil::WaitForSeconds(0); }, Pred::None, 1, 0, -1},
        {"seconds negative", [](P) { return CoroutineUtil::WaitForSeconds(-3); }, Pred::None, 1, 0, -1},
        {"seconds 1", [](P) { return CoroutineUtil::WaitForSeconds(1); }, Pred::None, 1, 4, -1},
        {"seconds 1 at time scale 0", [](P) { return CoroutineUtil::WaitForSeconds(1); }, Pred::None, 0, -1, -1},
        {"half time scale", [](P) { return CoroutineUtil::WaitForSeconds(1); }, Pred::None, 0.5f, 8, -1},
        {"unscaled at time scale 0", [](P) { return CoroutineUtil::WaitForSecondsUnscaled(1); }, Pred::None, 0, 4, -1},
        {"realtime at time scale 0", [](P) { return CoroutineUtil::WaitForSecondsRealtime(1); }, Pred::None, 0, 4, -1},
        {"until absent", [](P p) { return CoroutineUtil::WaitUntil(p); }, Pred::None, 1, 0, -1},
        {"while absent", [](P p) { return CoroutineUtil::WaitWhile(p); }, Pred::None, 1, 0, -1},
        {"until true on frame 2", [](P p) { return CoroutineUtil::WaitUntil(p); }, Pred::TrueFromFrame2, 1, 2, 0},
        {"while true until frame 2", [](P p) { return CoroutineUtil::WaitWhile(p); }, Pred::False, 1, 0, 0},
        {"and-until already true", [](P p) { return CoroutineUtil::WaitForSecondsAndUntil(1, p); }, Pred::True, 1, 4, 4},
        {"or-until already true", [](P p) { return CoroutineUtil::WaitForSecondsOrUntil(1, p); }, Pred::True, 1, 0, 0},
        {"or-until never true", [](P p) { return CoroutineUtil::WaitForSecondsOrUntil(1, p); }, Pred::False, 1, 4, 0},
        {"or-until true on frame 2", [](P p) { return CoroutineUtil::WaitForSecondsOrUntil(1, p); }, Pred::TrueFromFrame2, 1, 2, 0},
        {"and-while not called for 2 s", [](P p) { return CoroutineUtil::WaitForSecondsAndWhile(2, p); }, Pred::False, 1, 8, 8},
        {"and-while held by predicate", [](P p) { return CoroutineUtil::WaitForSecondsAndWhile(1, p); }, Pred::True, 1, -1, 4},
        {"or-while false at once", [](P p) { return CoroutineUtil::WaitForSecondsOrWhile(1, p); }, Pred::False, 1, 0, 0},
        {"or-while true runs to time", [](P p) { return CoroutineUtil::WaitForSecondsOrWhile(1, p); }, Pred::True, 1, 4, 0},
        {"and-until absent predicate is timed", [](P p) { return CoroutineUtil::WaitForSecondsAndUntil(1, p); }, Pred::None, 1, 4, -1},
        {"unscaled and-until at scale 0", [](P p) { return CoroutineUtil::WaitForSecondsUnscaledAndUntil(1, p); }, Pred::True, 0, 4, 4},
        {"unscaled or-while at scale 0", [](P p) { return CoroutineUtil::WaitForSecondsUnscaledOrWhile(1, p); }, Pred::True, 0, 4, 0},
        {"realtime or-until at scale 0", [](P p) { return CoroutineUtil::WaitForSecondsRealtimeOrUntil(1, p); }, Pred::TrueFromFrame2, 0, 2, 0},
        {"realtime and-while at scale 0", [](P p) { return CoroutineUtil::WaitForSecondsRealtimeAndWhile(1, p); }, Pred::False, 0, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        PredicateProbe probe;
        // Taken before the routine is made, so relative frame 0 is the wait's first step.
        probe.startFrame = Time::frameCount();
        EXPECT_EQ(FramesUntilEnd(c.make(probe.Make(c.predicate))), c.frames);
        EXPECT_EQ(probe.firstCallFrame, c.firstCallFrame);
    }
    Time::SetTimeScale(1);
}

TEST_F(WaitHelpersTest, OneSignalReleasesOneWaiter) {
    CoroutineWaiter waiter;
    Routine first = waiter.Wait();
    Routine second = waiter.Wait();
    EXPECT_TRUE(first.MoveNext());
    EXPECT_TRUE(second.MoveNext());
    // Both waits are already waiting at this point, so the checks below show that one signal is
    // used up by one of them.
    waiter.Signal();
    EXPECT_FALSE(first.MoveNext());  // the first to step takes the signal and re-arms
    EXPECT_TRUE(second.MoveNext());
    Tick();
    EXPECT_TRUE(second.MoveNext());

    // A signal given before the wait starts is kept for it.
    CoroutineWaiter early;
    early.Signal();
    EXPECT_EQ(FramesUntilEnd(early.Wait()), 0);
    // The signal was used up by the wait above, so this one runs to its limit of 8 frames.
    EXPECT_EQ(FramesUntilEnd(early.Wait(), 8), -1);

    // The timed wait ends after its real-time limit without a signal, and re-arms.
    CoroutineWaiter timed;
    EXPECT_EQ(FramesUntilEnd(timed.Wait(1.0f)), 4);
    timed.Signal();
    EXPECT_EQ(FramesUntilEnd(timed.Wait(1.0f)), 0);
    EXPECT_EQ(FramesUntilEnd(timed.Wait(0.5f)), 2);
}

TEST_F(WaitHelpersTest, TimeoutWaiterNeedsResetAndReportsHowItEnded) {
    Tick();  // the frame time is counted from the previous frame
    // The constructor takes the limit but leaves no time to wait; that comes with Reset.
    TimeoutCoroutineWaiter waiter(1.0f);
    EXPECT_TRUE(waiter.IsWaiting());
    EXPECT_EQ(waiter.RemaningTime(), 0.0f);
    EXPECT_EQ(FramesUntilEnd(waiter.Wait()), 0);  // never reset: no time left
    EXPECT_FALSE(waiter.IsTimeOut());

    waiter.Reset();
    EXPECT_EQ(waiter.RemaningTime(), 1.0f);
    EXPECT_EQ(FramesUntilEnd(waiter.Wait()), 4);  // limit ran out
    // IsTimeOut stays false when the limit runs out; further down it turns true when a signal ends
    // the wait with time left.
    EXPECT_FALSE(waiter.IsTimeOut());

    waiter.Reset();
    Routine wait = waiter.Wait();
    EXPECT_TRUE(wait.MoveNext());
    Tick();
    waiter.Signal();
    EXPECT_FALSE(wait.MoveNext());
    EXPECT_TRUE(waiter.IsTimeOut());  // ended by the signal with time left
    EXPECT_FLOAT_EQ(waiter.RemaningTime(), 0.75f);
    EXPECT_FALSE(waiter.IsWaiting());  // a signal does not re-arm
}

TEST_F(WaitHelpersTest, PassFlagCarriesItsResult) {
    PassFlag flag;
    EXPECT_EQ(flag.Result(), PassFlag::EResult::None);
    // 3 s is 12 frames. The text is logged on the first step and after frames 1 to 11, which makes
    // 12 lines; the step on frame 12 times out.
    EXPECT_EQ(FramesUntilEnd(flag.Wait(3.0f, std::string("x"))), 12);
    EXPECT_EQ(flag.Result(), PassFlag::EResult::Timeout);
    EXPECT_EQ(log().lines().size(), 12u);  // once per waiting frame, not on the timed-out step
    EXPECT_TRUE(log().Contains("x"));
    flag.SetPassed(true);
    EXPECT_EQ(flag.Result(), PassFlag::EResult::Succeed);
    EXPECT_TRUE(flag.IsPassed());
    EXPECT_EQ(FramesUntilEnd(flag.Wait()), 0);  // a result is kept until Reset

    flag.Reset();
    log().Clear();
    Routine wait = flag.Wait();
    EXPECT_TRUE(wait.MoveNext());
    // A failure is a result too and ends the wait like a success.
    flag.SetPassed(false);
    EXPECT_FALSE(wait.MoveNext());
    EXPECT_EQ(flag.Result(), PassFlag::EResult::Failed);
    EXPECT_FALSE(flag.IsPassed());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(WaitHelpersTest, WaitsRunInsideARoutineOnTheEngine) {
    auto* host = Make()->AddComponent<WaitHost>();
    std::vector<int> ends;
    // The vector comes in as a parameter because parameters are copied into the coroutine frame,
    // while captures would stay in the lambda object.
    auto body = [](std::vector<int>* out) -> Routine {
        co_yield CoroutineUtil::WaitForSeconds(0);  // no frame spent
        out->push_back(Time::frameCount());
        co_yield CoroutineUtil::WaitForSeconds(1);
        out->push_back(Time::frameCount());
    };
    Tick();
    const int start = Time::frameCount();
    // Runs up to the first wait that needs a frame, so the first entry is there before the call
    // returns.
    host->StartCoroutine(body(&ends));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], start);
    Tick(4);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], start + 4);
}

}  // namespace
