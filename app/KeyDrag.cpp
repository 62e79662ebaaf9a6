/*
 * Adds the pressed keys up to one drag direction, and lifts the finger when none is pressed or
 * opposite keys cancel out.
 */
#include "app/KeyDrag.h"

#include "engine/input/Input.h"

using namespace engine;

namespace ringaway_app {

void KeyDrag::Step() {
    Vector2 push;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) push.x -= 1.0f;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) push.x += 1.0f;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) push.y += 1.0f;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) push.y -= 1.0f;
    const bool wanted = push.sqrMagnitude() > 0.0f;
    if (!wanted) {
        finger_.Release();
        return;
    }
    // The mouse button blocks only a new drag; one already held goes on.
    if (!finger_.held() && Input::GetMouseButton(0)) return;
    finger_.Drag(push.normalized());
}

}  // namespace ringaway_app
