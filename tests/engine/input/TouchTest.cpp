/*
 * Runs scripted touches through the global Input and checks what each frame reports: phases,
 * positions, deltas, tap counts and the mouse button that a touch can stand in for. The
 * parameterised test replays tables of frames, each pairing a function that queues events with the
 * touches expected after the next BeginFrame. The fixture turns mouse emulation back on around
 * each test, since some tests switch it off, and gathers errors so that both their presence and
 * their absence can be checked.
 */
#include "engine/input/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Feed().Clear();
        Input::SetSimulateMouseWithTouches(true);
        previousSink_ = Debug::SetSink([this](LogType type, std::string_view message) {
            if (type == LogType::Error) errors_.emplace_back(message);
        });
    }
    void TearDown() override {
        Debug::SetSink(previousSink_);
        Input::Feed().Clear();
        Input::SetSimulateMouseWithTouches(true);
    }

    static InputFeed& Feed() { return Input::Feed(); }
    static void Frame() { Input::BeginFrame(kDt); }

    std::vector<std::string> errors_;
    Debug::Sink previousSink_;
};

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

struct Expected {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

// One frame of a script. A null queue means no events arrive, which still advances a touch, for
// example from Began to Stationary.
struct TouchFrame {
    std::function<void(InputFeed&)> queue;
    std::vector<Expected> touches;
};

struct PhaseCase {
    const char* name;
    std::vector<TouchFrame> frames;
};

class TouchPhaseTest : public TouchTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhaseTest, PhasesFollowTheFrames) {
    int index = 0;
    for (const TouchFrame& frame : GetParam().frames) {
        SCOPED_TRACE("frame " + std::to_string(index++));
        if (frame.queue) frame.queue(Feed());
        Frame();
        // Asserts rather than expects, because the loop below indexes by the expected count.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(frame.touches.size()));
        ASSERT_EQ(Input::touches().size(), frame.touches.size());
        for (size_t i = 0; i < frame.touches.size(); ++i) {
            const Expected& want = frame.touches[i];
            const Touch got = Input::GetTouch(static_cast<int>(i));
            SCOPED_TRACE("touch " + std::to_string(i) + ", finger " + std::to_string(got.fingerId) + " " +
                         PhaseName(got.phase));
            EXPECT_EQ(got.fingerId, want.fingerId);
            EXPECT_EQ(got.phase, want.phase);
            EXPECT_EQ(got.position, want.position) << got.position.ToString();
            EXPECT_EQ(got.deltaPosition, want.delta) << got.deltaPosition.ToString();
            // A touch that has just begun has no earlier frame to measure from, so its time is
            // zero.
            EXPECT_EQ(got.deltaTime, want.phase == TouchPhase::Began ? 0.0f : kDt);
        }
    }
    // These scripts hold legal sequences, so an error message is a failure too, even when the
    // touches look right.
    EXPECT_TRUE(errors_.empty());
}

using P = TouchPhase;

INSTANTIATE_TEST_SUITE_P(
    Scripts, TouchPhaseTest,
    ::testing::Values(
        PhaseCase{"OneFingerDrag",
                  {{[](InputFeed& f) { f.BeginTouch(1, {10, 20}); }, {{1, P::Began, {10, 20}, {0, 0}}}},
                   {nullptr, {{1, P::Stationary, {10, 20}, {0, 0}}}},
                   {[](InputFeed& f) { f.MoveTouch(1, {15, 26}); }, {{1, P::Moved, {15, 26}, {5, 6}}}},
                   {[](InputFeed& f) {
                        // Two moves in one frame merge: from (15, 26) to (20, 30) gives the delta
                        // (5, 4), and the middle point (16, 26) leaves no trace.
                        f.MoveTouch(1, {16, 26});
                        f.MoveTouch(1, {20, 30});
                    },
                    {{1, P::Moved, {20, 30}, {5, 4}}}},
                   {[](InputFeed& f) { f.MoveTouch(1, {20, 30}); }, {{1, P::Stationary, {20, 30}, {0, 0}}}},
                   {[](InputFeed& f) {
                        // The last move still counts in the frame that ends the touch: 25 - 20 =
                        // 5.
                        f.MoveTouch(1, {25, 30});
                        f.EndTouch(1);
                    },
                    {{1, P::Ended, {25, 30}, {5, 0}}}},
                   {nullptr, {}}}},
        PhaseCase{"TwoFingersKeepTheirOrder",
                  {{[](InputFeed& f) { f.BeginTouch(5, {0, 0}); }, {{5, P::Began, {0, 0}, {0, 0}}}},
                   {[](InputFeed& f) {
                        // Order is by arrival, not by finger id: 5 stays ahead of 2.
                        f.BeginTouch(2, {100, 100});
                        f.MoveTouch(5, {1, 0});
                    },
                    {{5, P::Moved, {1, 0}, {1, 0}}, {2, P::Began, {100, 100}, {0, 0}}}},
                   {[](InputFeed& f) { f.CancelTouch(5); },
                    {{5, P::Canceled, {1, 0}, {0, 0}}, {2, P::Stationary, {100, 100}, {0, 0}}}},
                   {nullptr, {{2, P::Stationary, {100, 100}, {0, 0}}}}}},
        PhaseCase{"TapInOneFrameShowsBeganThenEnded",
                  {{[](InputFeed& f) {
                        // Began must be seen before Ended, so the end is held back to the next
                        // frame. The move is folded into the starting position (6, 5) with no
                        // delta.
                        f.BeginTouch(1, {5, 5});
                        f.MoveTouch(1, {6, 5});
                        f.EndTouch(1);
                    },
                    {{1, P::Began, {6, 5}, {0, 0}}}},
                   {nullptr, {{1, P::Ended, {6, 5}, {0, 0}}}},
                   {nullptr, {}}}},
        PhaseCase{"LiftedAndPutDownAgainInOneFrame",
                  {{[](InputFeed& f) { f.BeginTouch(1, {0, 0}); }, {{1, P::Began, {0, 0}, {0, 0}}}},
                   {[](InputFeed& f) {
                        // Finger 1 can show only one phase per frame, so its new touch waits until
                        // the old one has been reported as Ended. Its begin and move then merge
                        // into Began at (55, 50), and it comes after finger 2, which was listed
                        // first.
                        f.EndTouch(1);
                        f.BeginTouch(1, {50, 50});
                        f.MoveTouch(1, {55, 50});
                        f.BeginTouch(2, {9, 9});
                    },
                    {{1, P::Ended, {0, 0}, {0, 0}}, {2, P::Began, {9, 9}, {0, 0}}}},
                   {nullptr, {{2, P::Stationary, {9, 9}, {0, 0}}, {1, P::Began, {55, 50}, {0, 0}}}},
                   {nullptr, {{2, P::Stationary, {9, 9}, {0, 0}}, {1, P::Stationary, {55, 50}, {0, 0}}}}}}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

TEST_F(TouchTest, QuickTapsNearbyCountUp) {
    auto tap = [](Vector2 at) {
        Feed().BeginTouch(1, at);
        Frame();
        const int count = Input::GetTouch(0).tapCount;
        Feed().EndTouch(1);
        // The first frame reports Ended and the second removes the touch, so the next tap starts
        // from an empty list.
        Frame();
        Frame();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({110, 100}), 2);
    // From (110, 100) to (100, 110) is about 14 units, still near; the jump to x = 400 starts
    // again at 1.
    EXPECT_EQ(tap({100, 110}), 3);
    EXPECT_EQ(tap({400, 100}), 1);
    // 30 frames of 0.02 s let 0.6 s pass, too long for the same spot to count as a second tap.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(tap({400, 100}), 1);
}

TEST_F(TouchTest, EventsForFingersThatAreNotTouchingAreReported) {
    Feed().MoveTouch(9, {1, 1});
    Feed().EndTouch(9);
    Feed().CancelTouch(9);
    Feed().BeginTouch(1, {0, 0});
    Frame();
    EXPECT_EQ(errors_.size(), 3u);
    // Finger 1 is already down: the event is reported, yet it still acts as a move to (4, 4).
    Feed().BeginTouch(1, {4, 4});
    Frame();
    EXPECT_EQ(errors_.size(), 4u);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 4));
    // An index past the last touch gives finger id -1 and logs the fifth error.
    EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
    EXPECT_EQ(errors_.size(), 5u);
}

struct MouseState {
    bool down, held, up;
    Vector2 position;
};

void ExpectMouse(const MouseState& want) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
    EXPECT_EQ(Input::GetMouseButton(0), want.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
    EXPECT_EQ(Input::mousePosition(), Vector3(want.position)) << Input::mousePosition().ToString();
}

TEST_F(TouchTest, TheFirstTouchActsAsMouseButtonZero) {
    Feed().BeginTouch(4, {100, 200});
    Frame();
    ExpectMouse({true, true, false, {100, 200}});
    // A second finger does not take over the emulated mouse: finger 7 moves and later outlives
    // finger 4, and the pointer still stays where finger 4 left it.
    Feed().BeginTouch(7, {300, 300});
    Feed().MoveTouch(4, {110, 210});
    Frame();
    ExpectMouse({false, true, false, {110, 210}});
    Feed().MoveTouch(7, {310, 310});
    Frame();
    ExpectMouse({false, true, false, {110, 210}});
    Feed().EndTouch(4);
    Frame();
    ExpectMouse({false, false, true, {110, 210}});
    Feed().MoveTouch(7, {320, 320});
    Feed().EndTouch(7);
    Frame();
    ExpectMouse({false, false, false, {110, 210}});
}

TEST_F(TouchTest, AOneFrameTapIsAClickOverTwoFrames) {
    Feed().BeginTouch(0, {5, 6});
    Feed().EndTouch(0);
    // Began and Ended are split over two frames, so the emulated button is held for one frame even
    // though both events came together.
    Frame();
    ExpectMouse({true, true, false, {5, 6}});
    Frame();
    ExpectMouse({false, false, true, {5, 6}});
}

TEST_F(TouchTest, NoEmulationWhileARealButtonIsHeldOrWhenSwitchedOff) {
    // 0 and 1 are real buttons held during the touch; -1 stands for no real button and emulation
    // off.
    for (int realButton : {0, 1, -1}) {
        SCOPED_TRACE("real button " + std::to_string(realButton));
        Feed().Clear();
        Input::SetSimulateMouseWithTouches(realButton >= 0);
        Feed().SetPointerPosition({1, 1});
        if (realButton >= 0) Feed().PressPointer(realButton);
        // Applies the press a frame early, so its down flag is gone when the touch arrives.
        Frame();
        Feed().BeginTouch(0, {50, 50});
        Frame();
        const bool held = realButton == 0;
        ExpectMouse({false, held, false, {1, 1}});
        Feed().EndTouch(0);
        Frame();
        ExpectMouse({false, held, false, {1, 1}});
    }
}

TEST_F(TouchTest, SwitchingEmulationOffMidDragReleasesTheButton) {
    Feed().BeginTouch(0, {5, 5});
    Frame();
    Input::SetSimulateMouseWithTouches(false);
    // The touch is still down, but the button it held is let go with a normal up flag; after that
    // the touch moves without moving the pointer.
    Frame();
    ExpectMouse({false, false, true, {5, 5}});
    Feed().MoveTouch(0, {9, 9});
    Frame();
    ExpectMouse({false, false, false, {5, 5}});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

}  // namespace
}  // namespace engine
