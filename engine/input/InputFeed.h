#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// The one way input reaches the engine, used by the window and by scripts
// (tests, the headless autopilot). Calls are queued in order and take effect
// at the next Input::BeginFrame. Positions are in pixels, y up from the bottom.
class InputFeed {
public:
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    void SetPointerPosition(Vector2 position);
    // Mouse buttons 0 (left), 1 (right), 2 (middle) and 3..6; others are refused.
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    void Scroll(Vector2 delta);

    // A touch shows Began for at least one frame: an end queued in the frame it
    // begins, or a new begin of a finger that ends this frame, waits a frame.
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    // Mouse0..Mouse2 act as the pointer buttons. KeyCode::None is ignored.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // UTF-8 text as typed; the frame's text is Input::inputString().
    void TypeText(std::string_view text);

    // Whether the device has a touch screen; takes effect at once.
    void SetTouchSupported(bool supported);

    // Drops queued events and all input state: nothing held, no touches.
    void Clear();

    size_t pendingCount() const { return queue_.size(); }

    // One queued call, as Input::BeginFrame reads it.
    enum class EventType {
        Position, Press, Release, Scroll,
        Begin, Move, End, Cancel,
        KeyPress, KeyRelease, Text,
    };
    struct Event {
        EventType type;
        int id = 0;  // button, finger id or key code
        Vector2 vector;
        std::string text;
    };

private:
    friend class Input;

    InputFeed() = default;
    bool CheckButton(const char* function, int button) const;
    void Push(Event event);

    std::vector<Event> queue_;
};

}  // namespace engine
