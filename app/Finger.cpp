/*
 * Translates drags and taps into pointer moves and presses on the engine's input feed, remembering
 * what is down so that Release and LiftTap do nothing when there is nothing to lift.
 */
#include "app/Finger.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace ringaway_app {

void Finger::Drag(const Vector2& direction) {
    if (!held_) {
        origin_ = Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.4f);
        Input::Feed().SetPointerPosition(origin_);
        Input::Feed().PressPointer(0);
        held_ = true;
        // The first call only presses and leaves the direction unused; the next one moves, so the
        // press lands on the origin.
        return;
    }
    Input::Feed().SetPointerPosition(origin_ + direction * DRAG_PIXELS);
}

void Finger::Release() {
    if (!held_) return;
    Input::Feed().ReleasePointer(0);
    held_ = false;
}

void Finger::Tap(const Vector2& at) {
    Input::Feed().SetPointerPosition(at);
    Input::Feed().PressPointer(0);
    tapped_ = true;
}

bool Finger::LiftTap() {
    if (!tapped_) return false;
    Input::Feed().ReleasePointer(0);
    tapped_ = false;
    return true;
}

}  // namespace ringaway_app
