/*
 * Drives the global Input through its feed: events are queued, Input::BeginFrame applies them, and
 * the getters then describe that one frame. The flag tests run the same frame scripts against
 * several ways of pressing a button, so mouse buttons and mouse key codes must agree. The fixture
 * collects error messages through a Debug sink and resets the global state around each test,
 * because anything left queued or held would leak into the next one.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Input is global: every test starts and ends with nothing held or queued.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Feed().Clear();
        Input::SetSimulateMouseWithTouches(true);
        // The lambda captures this, so TearDown has to put the old sink back before the fixture is
        // destroyed; otherwise a later message would write into a dead errors_.
        previousSink_ = Debug::SetSink([this](LogType type, std::string_view message) {
            if (type == LogType::Error) errors_.emplace_back(message);
        });
    }
    void TearDown() override {
        Debug::SetSink(previousSink_);
        Input::Feed().Clear();
        Input::SetSimulateMouseWithTouches(true);
    }

    std::vector<std::string> errors_;
    Debug::Sink previousSink_;
};

// One way to press and read a button: a mouse button, a key, or a mouse button named as a key.
struct Source {
    const char* name;
    std::function<void()> press, release;
    std::function<bool()> down, held, up;
};

std::vector<Source> Sources() {
    // Static storage lets the lambdas below use feed without a capture.
    static InputFeed& feed = Input::Feed();
    return {
        {"mouse button 1", [] { feed.PressPointer(1); }, [] { feed.ReleasePointer(1); },
         [] { return Input::GetMouseButtonDown(1); }, [] { return Input::GetMouseButton(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"key Space", [] { feed.PressKey(KeyCode::Space); }, [] { feed.ReleaseKey(KeyCode::Space); },
         [] { return Input::GetKeyDown(KeyCode::Space); }, [] { return Input::GetKey(KeyCode::Space); },
         [] { return Input::GetKeyUp(KeyCode::Space); }},
        {"key Mouse2 read as button 2", [] { feed.PressKey(KeyCode::Mouse2); },
         [] { feed.ReleaseKey(KeyCode::Mouse2); }, [] { return Input::GetMouseButtonDown(2); },
         [] { return Input::GetMouseButton(2); }, [] { return Input::GetMouseButtonUp(2); }},
        {"button 0 read as key Mouse0", [] { feed.PressPointer(0); }, [] { feed.ReleasePointer(0); },
         [] { return Input::GetKeyDown(KeyCode::Mouse0); }, [] { return Input::GetKey(KeyCode::Mouse0); },
         [] { return Input::GetKeyUp(KeyCode::Mouse0); }},
    };
}

// Expected flags after one BeginFrame. Down and up mark changes within the frame and held is the
// state at its end, so down without held means pressed and released in the same frame.
struct Frame {
    const char* queued;  // P = press, R = release, in order
    bool down, held, up;
};

struct FlagsCase {
    const char* name;
    std::vector<Frame> frames;
};

class InputFlagsTest : public InputTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(InputFlagsTest, DownHeldAndUpFollowTheFrames) {
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        // Drops any button the previous source left held, since a script such as
        // ReleaseAndPressAgainInOneFrame ends with the button down.
        Input::Feed().Clear();
        int index = 0;
        for (const Frame& frame : GetParam().frames) {
            SCOPED_TRACE("frame " + std::to_string(index++) + " queued \"" + frame.queued + "\"");
            // The whole string is queued before a single BeginFrame, so several presses and
            // releases land in one frame.
            for (const char* op = frame.queued; *op; ++op) (*op == 'P' ? source.press : source.release)();
            Input::BeginFrame(kDt);
            EXPECT_EQ(source.down(), frame.down);
            EXPECT_EQ(source.held(), frame.held);
            EXPECT_EQ(source.up(), frame.up);
            // One source is active at a time, so the any-key flags must equal its own flags.
            EXPECT_EQ(Input::anyKey(), frame.held);
            EXPECT_EQ(Input::anyKeyDown(), frame.down);
        }
    }
}

// From a released button, PRPR gives down 1, held 0, up 1: repeated changes collapse into one flag
// each and the last event decides held. From a held button, RP gives 1, 1, 1. A press on a held
// button or a release on a free one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputFlagsTest,
    ::testing::Values(
        FlagsCase{"PressHoldRelease",
                  {{"", 0, 0, 0}, {"P", 1, 1, 0}, {"", 0, 1, 0}, {"", 0, 1, 0}, {"R", 0, 0, 1}, {"", 0, 0, 0}}},
        FlagsCase{"PressAndReleaseInOneFrame", {{"PR", 1, 0, 1}, {"", 0, 0, 0}}},
        FlagsCase{"ReleaseAndPressAgainInOneFrame", {{"P", 1, 1, 0}, {"RP", 1, 1, 1}, {"", 0, 1, 0}}},
        FlagsCase{"TapTwiceInOneFrame", {{"PRPR", 1, 0, 1}, {"", 0, 0, 0}}},
        FlagsCase{"RepeatedPressIsNotANewDown", {{"P", 1, 1, 0}, {"P", 0, 1, 0}, {"R", 0, 0, 1}}},
        FlagsCase{"ReleaseWithoutPress", {{"R", 0, 0, 0}, {"RR", 0, 0, 0}}},
        FlagsCase{"PressInTheReleaseFrame", {{"P", 1, 1, 0}, {"R", 0, 0, 1}, {"P", 1, 1, 0}}}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, AScriptedPressIsDownInExactlyOneFrameAndHeldUntilReleased) {
    Input::Feed().PressKey(KeyCode::LeftArrow);
    int downFrames = 0, heldFrames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // Queued before the BeginFrame of frame 6, so the key is held in frames 0 to 5, which
        // makes 6 frames, and down only in frame 0.
        if (frame == 6) Input::Feed().ReleaseKey(KeyCode::LeftArrow);
        Input::BeginFrame(kDt);
        downFrames += Input::GetKeyDown(KeyCode::LeftArrow);
        heldFrames += Input::GetKey(KeyCode::LeftArrow);
        EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    }
    EXPECT_EQ(downFrames, 1);
    EXPECT_EQ(heldFrames, 6);
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
    Input::BeginFrame(kDt);
    Input::Feed().PressPointer(0);
    Input::Feed().SetPointerPosition({40, 50});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    EXPECT_EQ(Input::Feed().pendingCount(), 2u);
    Input::BeginFrame(kDt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));
    EXPECT_EQ(Input::Feed().pendingCount(), 0u);
}

TEST_F(InputTest, ScrollAndTextAreForOneFrame) {
    Input::Feed().Scroll({0, 1});
    Input::Feed().Scroll({0.5f, 2});
    Input::Feed().TypeText("안녕");
    Input::Feed().PressKey(KeyCode::A);
    Input::Feed().TypeText("!");
    Input::BeginFrame(kDt);
    // Scroll events in one frame add up: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    EXPECT_EQ(Input::inputString(), "안녕!");
    Input::BeginFrame(kDt);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, ClearDropsQueuedEventsAndReleasesEverythingSilently) {
    Input::Feed().PressKey(KeyCode::W);
    Input::Feed().PressPointer(1);
    Input::Feed().BeginTouch(3, {1, 1});
    Input::BeginFrame(kDt);
    Input::Feed().PressKey(KeyCode::S);
    Input::Feed().Clear();
    Input::BeginFrame(kDt);
    EXPECT_FALSE(Input::anyKey());
    // W and button 1 were held before Clear, yet no up flag appears, unlike after a queued
    // release.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BadButtonsAndKeysAreRefused) {
    Input::Feed().PressPointer(7);
    Input::Feed().ReleasePointer(-1);
    Input::Feed().PressKey(static_cast<KeyCode>(1000));
    Input::Feed().PressKey(KeyCode::None);
    // Four calls are refused but only three errors are logged, so one of them is dropped quietly;
    // the empty queue shows that none got through.
    EXPECT_EQ(errors_.size(), 3u);
    EXPECT_EQ(Input::Feed().pendingCount(), 0u);
    Input::BeginFrame(kDt);
    EXPECT_FALSE(Input::anyKeyDown());
    for (int button : {-1, 7, 100}) {
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
    }
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-5)));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

}  // namespace
}  // namespace engine
