#pragma once

#include <string>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What the player does this frame: mouse buttons, pointer, touches and keys.
// Fed through Feed(); BeginFrame applies the queued events once per frame.
// A press is "down" in exactly the frame it is applied, held until the frame
// its release is applied, and "up" in that frame. A press and release queued
// in one frame give down and up in that frame and nothing held.
class Input {
public:
    static constexpr int kMouseButtons = 7;

    static InputFeed& Feed();

    // Applies the queued events; the engine calls it at the start of each frame.
    static void BeginFrame(float unscaledDeltaTime);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left, z = 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    // Touches in the order they began, including those that end this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    // While no real mouse button is held, the first touch acts as mouse button 0
    // and moves the pointer. On by default.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame, UTF-8.
    static const std::string& inputString();

private:
    friend class InputFeed;
    static void ResetState();
    static void SetTouchSupported(bool supported);
};

}  // namespace engine
