/*
 * Turns the events queued in the feed into the input state of one frame, which the button, key and
 * touch getters then only read. BeginFrame clears the one-frame flags, scroll and text, drops
 * touches that ended last frame, applies held-back events before new ones, and finally rebuilds
 * the public touch list. One State object holds all of this, while a separate Settings object
 * survives a reset. The first touch can stand in for mouse button 0, so the real button state is
 * kept apart from the merged one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Key states are indexed by key code, so Mouse2 is the largest code with a slot; a key with a
// larger value needs a larger array.
constexpr int kKeySlots = static_cast<int>(KeyCode::Mouse2) + 1;
// A touch that begins this soon after and this near the last tap counts as its repeat.
constexpr float kMultiTapSeconds = 0.5f;
constexpr float kMultiTapPixels = 50.0f;

// The down and up flags record changes within the frame and can both be set: press then release
// gives down, up and held false. Repeating the current state sets neither.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;

    void Change(bool nowHeld) {
        if (nowHeld && !held) down = true;
        if (!nowHeld && held) up = true;
        held = nowHeld;
    }
};

struct TrackedTouch {
    Touch touch;
    Vector2 startOfFrame;  // position at the start of this frame
};

struct State {
    std::array<ButtonState, Input::kMouseButtons> mouse{};
    // What the real mouse reports, without the emulating touch; UpdateButton merges the two into
    // the mouse array.
    std::array<bool, Input::kMouseButtons> realHeld{};
    bool emulating = false;  // the first touch is holding mouse button 0
    int emulatedFinger = -1;
    std::array<ButtonState, kKeySlots> keys{};
    Vector2 pointer;
    Vector2 scroll;
    std::string text;
    std::vector<TrackedTouch> tracked;
    // The copy handed to callers, rebuilt from the tracked list once all events of the frame are
    // applied.
    std::vector<Touch> touches;
    std::vector<InputFeed::Event> carried;  // events held back for the next frame
    std::vector<InputFeed::Event> frameEvents;  // this frame's events (kept for its capacity)
    // Sum of the frame times since the last reset, used to time repeated taps. Events applied in
    // the same frame share one time.
    float clock = 0.0f;
    bool hasLastTap = false;
    float lastTapTime = 0.0f;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
};

struct Settings {
    bool simulateMouse = true;
    bool touchSupported = false;
};

// Constructed on the first call, so it does not depend on the order of static initialisation
// between files.
State& S() {
    static State state;
    return state;
}

Settings& Config() {
    static Settings settings;
    return settings;
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// Gives -1 for zero, negative and too large codes, which the key getters answer with false.
int KeySlot(KeyCode key) {
    const int slot = static_cast<int>(key);
    return slot > 0 && slot < kKeySlots ? slot : -1;
}

int MouseButtonOf(KeyCode key) {
    switch (key) {
        case KeyCode::Mouse0: return 0;
        case KeyCode::Mouse1: return 1;
        case KeyCode::Mouse2: return 2;
        default: return -1;
    }
}

bool Ending(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Button 0 is held by the real mouse or by the emulating touch.
void UpdateButton(State& s, int button) {
    // If the real button is still down when the touch ends, button 0 stays held and no up is
    // reported.
    const bool held = s.realHeld[button] || (button == 0 && s.emulating);
    s.mouse[button].Change(held);
}

// The flag is cleared before UpdateButton because the held state is derived from it. The pointer
// stays where the touch left it.
void StopEmulation(State& s) {
    if (!s.emulating) return;
    s.emulating = false;
    s.emulatedFinger = -1;
    UpdateButton(s, 0);
}

TrackedTouch* FindTouch(State& s, int fingerId) {
    for (TrackedTouch& t : s.tracked) {
        if (t.touch.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Begin(State& s, int fingerId, Vector2 position) {
    // Tested before the new touch is added, or it would count itself. Touches already ending this
    // frame do not count.
    const bool othersActive = std::any_of(s.tracked.begin(), s.tracked.end(),
                                          [](const TrackedTouch& t) { return !Ending(t.touch.phase); });
    Touch touch;
    touch.fingerId = fingerId;
    touch.position = position;
    touch.phase = TouchPhase::Began;
    const Vector2 fromLastTap = position - s.lastTapPosition;
    // The time runs from the end of the last tap to this begin. An offset of (30, 40) pixels gives
    // 900 + 1600 = 2500, which is exactly the limit and still counts; after a tap with count 1
    // this touch then gets count 2.
    const bool repeat = s.hasLastTap && s.clock - s.lastTapTime <= kMultiTapSeconds &&
                        fromLastTap.sqrMagnitude() <= kMultiTapPixels * kMultiTapPixels;
    touch.tapCount = repeat ? s.lastTapCount + 1 : 1;
    s.tracked.push_back({touch, position});

    const bool realHeld = std::any_of(s.realHeld.begin(), s.realHeld.end(), [](bool b) { return b; });
    if (Config().simulateMouse && !s.emulating && !othersActive && !realHeld) {
        s.emulating = true;
        s.emulatedFinger = fingerId;
        s.pointer = position;
        UpdateButton(s, 0);
    }
}

// Every touch that ends normally is remembered as the last tap, however long it lasted or far it
// moved; a canceled one leaves the earlier tap in place. The touch stays in the list so that its
// final phase is seen this frame.
void Finish(State& s, TrackedTouch& t, TouchPhase phase) {
    t.touch.phase = phase;
    if (phase == TouchPhase::Ended) {
        s.hasLastTap = true;
        s.lastTapTime = s.clock;
        s.lastTapPosition = t.touch.position;
        s.lastTapCount = t.touch.tapCount;
    }
    if (s.emulating && s.emulatedFinger == t.touch.fingerId) StopEmulation(s);
}

// Applies one touch event; false if it must wait for the next frame so that
// the touch's current phase is seen for a frame first.
bool ApplyTouch(State& s, const InputFeed::Event& e) {
    using Type = InputFeed::EventType;
    TrackedTouch* t = FindTouch(s, e.id);
    const std::string finger = "finger " + std::to_string(e.id);
    switch (e.type) {
        case Type::Begin:
            if (t == nullptr) {
                Begin(s, e.id, e.vector);
            } else if (Ending(t->touch.phase)) {
                // The old touch of this finger must show its end first; the next BeginFrame
                // removes it, and then this begin can succeed.
                return false;
            } else {
                Debug::LogError("Input: BeginTouch for " + finger +
                                ", which is already touching; taken as a move");
                t->touch.position = e.vector;
                if (s.emulating && s.emulatedFinger == e.id) s.pointer = e.vector;
            }
            return true;
        case Type::Move:
            if (t == nullptr || Ending(t->touch.phase)) {
                Debug::LogError("Input: MoveTouch for " + finger + ", which is not touching; ignored");
                return true;
            }
            t->touch.position = e.vector;
            if (s.emulating && s.emulatedFinger == e.id) s.pointer = e.vector;
            return true;
        case Type::End:
        case Type::Cancel: {
            const char* name = e.type == Type::End ? "EndTouch" : "CancelTouch";
            if (t == nullptr || Ending(t->touch.phase)) {
                Debug::LogError(std::string("Input: ") + name + " for " + finger +
                                ", which is not touching; ignored");
                return true;
            }
            // For begin, end, begin queued in one frame, the first frame shows Began, the second
            // Ended, and the third Began again.
            if (t->touch.phase == TouchPhase::Began) return false;
            Finish(s, *t, e.type == Type::End ? TouchPhase::Ended : TouchPhase::Canceled);
            return true;
        }
        default:
            return true;
    }
}

void Apply(State& s, const InputFeed::Event& e) {
    using Type = InputFeed::EventType;
    switch (e.type) {
        case Type::Position:
            s.pointer = e.vector;
            break;
        case Type::Press:
        case Type::Release:
            // The id indexes the array without a check here, and so does the key case below;
            // InputFeed refuses bad buttons and unknown keys before queueing them.
            s.realHeld[e.id] = e.type == Type::Press;
            UpdateButton(s, e.id);
            break;
        case Type::Scroll:
            s.scroll += e.vector;
            break;
        case Type::KeyPress:
        case Type::KeyRelease:
            s.keys[e.id].Change(e.type == Type::KeyPress);
            break;
        case Type::Text:
            s.text += e.text;
            break;
        default:
            break;
    }
}

bool IsTouchEvent(InputFeed::EventType type) {
    using Type = InputFeed::EventType;
    return type == Type::Begin || type == Type::Move || type == Type::End || type == Type::Cancel;
}

}  // namespace

InputFeed& Input::Feed() {
    static InputFeed feed;
    return feed;
}

void Input::BeginFrame(float unscaledDeltaTime) {
    State& s = S();
    // A negative or NaN time becomes zero, so the tap clock never runs backwards.
    const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    s.clock += dt;

    for (ButtonState& b : s.mouse) b.down = b.up = false;
    for (ButtonState& k : s.keys) k.down = k.up = false;
    s.scroll = Vector2();
    s.text.clear();

    // Touches that ended were visible for the whole last frame and go now, before events are
    // applied, so that a waiting begin of the same finger finds its id free.
    std::erase_if(s.tracked, [](const TrackedTouch& t) { return Ending(t.touch.phase); });
    for (TrackedTouch& t : s.tracked) {
        t.touch.phase = TouchPhase::Stationary;
        t.startOfFrame = t.touch.position;
    }
    // Done after the flags are cleared, so the release shows as an up in this frame. Switching the
    // setting back on does not revive emulation for a touch already down; a new touch must begin.
    if (!Config().simulateMouse) StopEmulation(s);

    // The held-back events first, then the new ones; both buffers keep their capacity.
    std::vector<InputFeed::Event>& events = s.frameEvents;
    events.clear();
    // The swap also leaves the carried list empty, ready to collect this frame's waiting events
    // while the loop reads the other buffer.
    events.swap(s.carried);
    std::vector<InputFeed::Event>& queued = Feed().queue_;
    std::move(queued.begin(), queued.end(), std::back_inserter(events));
    queued.clear();

    // A finger whose event waits keeps all its later events waiting too.
    std::unordered_set<int> waiting;
    for (InputFeed::Event& e : events) {
        // Tested first because the id of other events is a button or key code, which could equal a
        // waiting finger's id. Those events are applied at once, even if an earlier touch event
        // waits.
        if (!IsTouchEvent(e.type)) {
            Apply(s, e);
        } else if (waiting.count(e.id) != 0 || !ApplyTouch(s, e)) {
            waiting.insert(e.id);
            s.carried.push_back(std::move(e));
        }
    }
    events.clear();

    s.touches.clear();
    for (TrackedTouch& t : s.tracked) {
        Touch& touch = t.touch;
        // A new touch reports no movement even if it was moved in the frame it began; only its
        // position shows that.
        if (touch.phase == TouchPhase::Began) {
            touch.deltaPosition = Vector2();
            touch.deltaTime = 0.0f;
        } else {
            // Measured over the whole frame: from (10, 10), moves to (15, 10) and (20, 10) give a
            // delta of (10, 0).
            touch.deltaPosition = touch.position - t.startOfFrame;
            touch.deltaTime = dt;
            const bool moved = touch.position.x != t.startOfFrame.x || touch.position.y != t.startOfFrame.y;
            // Only Stationary turns into Moved, so an ending touch keeps its phase and still
            // reports its last delta.
            if (touch.phase == TouchPhase::Stationary && moved) touch.phase = TouchPhase::Moved;
        }
        s.touches.push_back(touch);
    }
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && S().mouse[button].held; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().mouse[button].down; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().mouse[button].up; }

Vector3 Input::mousePosition() { return Vector3(S().pointer.x, S().pointer.y, 0.0f); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// A bad index is logged and answered with a default Touch, so check touchCount first.
Touch Input::GetTouch(int index) {
    const std::vector<Touch>& all = S().touches;
    if (index >= 0 && index < static_cast<int>(all.size())) return all[static_cast<size_t>(index)];
    Debug::LogError("Input: GetTouch(" + std::to_string(index) + ") is out of range; there are " +
                    std::to_string(all.size()) + " touches");
    return Touch{};
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::touchSupported() { return Config().touchSupported; }
void Input::SetTouchSupported(bool supported) { Config().touchSupported = supported; }

bool Input::simulateMouseWithTouches() { return Config().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool simulate) { Config().simulateMouse = simulate; }

bool Input::GetKey(KeyCode key) {
    // Mouse key codes read the merged mouse state, so an emulating touch also counts as Mouse0.
    if (const int button = MouseButtonOf(key); button >= 0) return GetMouseButton(button);
    const int slot = KeySlot(key);
    return slot >= 0 && S().keys[static_cast<size_t>(slot)].held;
}

bool Input::GetKeyDown(KeyCode key) {
    if (const int button = MouseButtonOf(key); button >= 0) return GetMouseButtonDown(button);
    const int slot = KeySlot(key);
    return slot >= 0 && S().keys[static_cast<size_t>(slot)].down;
}

bool Input::GetKeyUp(KeyCode key) {
    if (const int button = MouseButtonOf(key); button >= 0) return GetMouseButtonUp(button);
    const int slot = KeySlot(key);
    return slot >= 0 && S().keys[static_cast<size_t>(slot)].up;
}

bool Input::anyKey() {
    const State& s = S();
    auto held = [](const ButtonState& b) { return b.held; };
    return std::any_of(s.keys.begin(), s.keys.end(), held) || std::any_of(s.mouse.begin(), s.mouse.end(), held);
}

// The mouse array is searched too, since presses of mouse buttons are not stored among the keys.
bool Input::anyKeyDown() {
    const State& s = S();
    auto down = [](const ButtonState& b) { return b.down; };
    return std::any_of(s.keys.begin(), s.keys.end(), down) || std::any_of(s.mouse.begin(), s.mouse.end(), down);
}

const std::string& Input::inputString() { return S().text; }

// Held buttons simply become not held, with no up reported. Carried events, the tap history and
// the clock go too, but the settings stay.
void Input::ResetState() { S() = State{}; }

}  // namespace engine
