/*
 * Checks the clocks, the fixed step loop and the replaceable realtime clock. The tests set a frame
 * length and a time scale and then run frames with Tick, so the expected times and step counts
 * follow by arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class FixedCounter : public Behaviour {
public:
    int fixedSteps = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed step deltaTime is the step length, 0.02, and not the frame time.
        fixedDelta = Time::deltaTime();
    }
};

class TimeTest : public TestWorld {};

TEST_F(TimeTest, ClocksAdvanceExactly) {
    SetFrameTime(0.1);
    Time::SetTimeScale(0.5f);
    Tick(10);
    EXPECT_EQ(Time::frameCount(), 10);
    // Summing needs double: a float 0.1 added ten times would miss this tolerance.
    EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 1.0);
    // A negative scale is refused and the old one stays.
    Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(log().Contains("timeScale"));
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndCatchUpIsBounded) {
    auto* c = Make("C")->AddComponent<FixedCounter>();
    Tick();  // start (0.02 s: one step before Start)
    c->fixedSteps = 0;
    SetFrameTime(0.1);
    Tick(10);  // one second: fifty steps of 0.02
    EXPECT_EQ(c->fixedSteps, 50);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);

    // A ten-second hitch is clamped to the maximum frame time.
    c->fixedSteps = 0;
    SetFrameTime(10.0);
    Tick();
    // Without the clamp ten seconds would ask for 500 steps of 0.02.
    EXPECT_LE(c->fixedSteps, 17);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);

    c->fixedSteps = 0;
    Time::SetTimeScale(0.0f);
    SetFrameTime(0.1);
    Tick(5);
    EXPECT_EQ(c->fixedSteps, 0);
}

TEST_F(TimeTest, InjectedRealtimeClock) {
    double now = 100.0;
    // The lambda holds now by reference, so changing the variable moves the clock.
    Time::SetRealtimeClock([&now] { return now; });
    double start = Time::realtimeSinceStartupAsDouble();
    now += 2.5;
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble() - start, 2.5);
    Tick(3);  // frames do not move an injected clock
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble() - start, 2.5);
}

}  // namespace
