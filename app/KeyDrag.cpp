#include "app/KeyDrag.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace ringaway_app {

namespace {
constexpr float DRAG_PIXELS = 120.0f;
}

void KeyDrag::Step() {
    Vector2 push;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) push.x -= 1.0f;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) push.x += 1.0f;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) push.y += 1.0f;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) push.y -= 1.0f;
    const bool wanted = push.sqrMagnitude() > 0.0f;
    if (!dragging_) {
        if (!wanted || Input::GetMouseButton(0)) return;
        origin_ = Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.4f);
        Input::Feed().SetPointerPosition(origin_);
        Input::Feed().PressPointer(0);
        dragging_ = true;
        return;
    }
    if (!wanted) {
        Input::Feed().ReleasePointer(0);
        dragging_ = false;
        return;
    }
    Input::Feed().SetPointerPosition(origin_ + push.normalized() * DRAG_PIXELS);
}

}  // namespace ringaway_app
