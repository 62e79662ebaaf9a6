/*
 * Checks how the input system behaves inside an Engine. Creating an engine wipes whatever input
 * earlier code left behind, and a Tick applies the queued events before a system in the UI slot
 * runs its OnFrameStart. Input is global, so the fixture clears it before and after each test.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Reads the pointer at frame start in the UI system's place.
class PointerReader : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UI;
    void OnFrameStart() override { sawDown = Input::GetMouseButtonDown(0); }
    bool sawDown = false;
};

class InputSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Feed().Clear(); }
    void TearDown() override { Input::Feed().Clear(); }
};

TEST_F(InputSystemTest, EachEngineStartsWithItAndNothingLeftFromBefore) {
    Input::Feed().PressPointer(0);
    Input::BeginFrame(0.02f);
    ASSERT_TRUE(Input::GetMouseButton(0));
    Input::Feed().PressKey(KeyCode::Space);  // queued, never applied

    Engine engine;
    EXPECT_NE(engine.FindSystem<InputSystem>(), nullptr);
    // The button went down through Input::BeginFrame before the engine existed, so constructing
    // the engine must reset both the held state and the queue.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::Feed().pendingCount(), 0u);
    engine.Tick(0.02);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputSystemTest, AppliesTheQueueBeforeTheOtherSystemsWithTheUnscaledFrameTime) {
    Engine engine;
    PointerReader& reader = engine.GetSystem<PointerReader>();
    Time::SetTimeScale(0.5f);
    Input::Feed().PressPointer(0);
    Input::Feed().BeginTouch(1, Vector2(10, 10));
    engine.Tick(0.02);
    EXPECT_TRUE(reader.sawDown);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::Feed().MoveTouch(1, Vector2(20, 10));
    engine.Tick(0.02);
    EXPECT_FALSE(reader.sawDown);
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    // The time scale is 0.5, so a scaled delta would read 0.01 here.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.02f);
}

}  // namespace
}  // namespace engine
