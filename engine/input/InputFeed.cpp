/*
 * Checks input calls and queues them as events, in call order, for Input::BeginFrame to apply.
 * Button numbers and key codes are checked here because the applying code uses them directly as
 * array indices. Setting touch support and clearing bypass the queue and act on Input at once.
 */
#include "engine/input/InputFeed.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Mouse0..Mouse2 as button numbers, or -1.
int MouseButtonOf(KeyCode key) {
    switch (key) {
        case KeyCode::Mouse0: return 0;
        case KeyCode::Mouse1: return 1;
        case KeyCode::Mouse2: return 2;
        default: return -1;
    }
}

bool CheckKey(const char* function, KeyCode key) {
    if (IsKnownKeyCode(key)) return true;
    Debug::LogError(std::string("InputFeed: ") + function + " ignores key code " +
                    std::to_string(static_cast<int>(key)) + ", which is not a key");
    return false;
}

}  // namespace

// Logs the refusal under the caller's name, so the message tells which call was wrong.
bool InputFeed::CheckButton(const char* function, int button) const {
    if (button >= 0 && button < Input::kMouseButtons) return true;
    Debug::LogError(std::string("InputFeed: ") + function + " ignores mouse button " + std::to_string(button) +
                    " (buttons are 0 to " + std::to_string(Input::kMouseButtons - 1) + ")");
    return false;
}

void InputFeed::Push(Event event) { queue_.push_back(std::move(event)); }

void InputFeed::SetPointerPosition(Vector2 position) { Push({EventType::Position, 0, position, {}}); }

void InputFeed::PressPointer(int button) {
    if (CheckButton("PressPointer", button)) Push({EventType::Press, button, {}, {}});
}

void InputFeed::ReleasePointer(int button) {
    if (CheckButton("ReleasePointer", button)) Push({EventType::Release, button, {}, {}});
}

void InputFeed::Scroll(Vector2 delta) { Push({EventType::Scroll, 0, delta, {}}); }

// Finger ids may be any integer, as they are only compared; whether the finger is already touching
// is decided when the event is applied.
void InputFeed::BeginTouch(int fingerId, Vector2 position) { Push({EventType::Begin, fingerId, position, {}}); }

void InputFeed::MoveTouch(int fingerId, Vector2 position) { Push({EventType::Move, fingerId, position, {}}); }

// Carries no position, so the touch ends at the last place it was moved to.
void InputFeed::EndTouch(int fingerId) { Push({EventType::End, fingerId, {}, {}}); }

void InputFeed::CancelTouch(int fingerId) { Push({EventType::Cancel, fingerId, {}, {}}); }

void InputFeed::PressKey(KeyCode key) {
    // None is in the table of known keys and would pass CheckKey, so it needs its own test; it is
    // dropped without a log.
    if (key == KeyCode::None || !CheckKey("PressKey", key)) return;
    // Sent on as a button event, so that a mouse key and its pointer button share one state.
    if (const int button = MouseButtonOf(key); button >= 0) return PressPointer(button);
    Push({EventType::KeyPress, static_cast<int>(key), {}, {}});
}

void InputFeed::ReleaseKey(KeyCode key) {
    if (key == KeyCode::None || !CheckKey("ReleaseKey", key)) return;
    if (const int button = MouseButtonOf(key); button >= 0) return ReleasePointer(button);
    Push({EventType::KeyRelease, static_cast<int>(key), {}, {}});
}

void InputFeed::TypeText(std::string_view text) {
    // The text is copied because the view may not outlive the call.
    if (!text.empty()) Push({EventType::Text, 0, {}, std::string(text)});
}

void InputFeed::SetTouchSupported(bool supported) { Input::SetTouchSupported(supported); }

// Both steps are needed: the queue lives here, while events held back for a later frame live in
// Input's state.
void InputFeed::Clear() {
    queue_.clear();
    Input::ResetState();
}

}  // namespace engine
