#pragma once

#include <functional>

#include "engine/math/Vector3.h"

namespace Velmora::Util {

// A press-move-release reader of the primary pointer, stepped once per frame.
// Only a fresh press starts tracking; a button already held while idle is
// ignored until it is released and pressed again.
class SimpleMouseInput {
public:
    using Callback = std::function<void(engine::Vector3)>;

    void Init(Callback onMouseDown, Callback onMouseMove, Callback onMouseUp);
    void Update();
    // Stops tracking without any callback.
    void ReleaseMouse() { _isPressed = false; }

    engine::Vector3 FirstDownPosition() const { return _firstDownPosition; }
    engine::Vector3 LastMousePosition() const { return _lastMousePosition; }
    engine::Vector3 Delta() const { return _delta; }
    bool IsPressed() const { return _isPressed; }
    engine::Vector3 MoveDistance() const { return _lastMousePosition - _firstDownPosition; }

private:
    Callback _onMouseDown;
    Callback _onMouseMove;
    Callback _onMouseUp;
    engine::Vector3 _firstDownPosition = engine::Vector3::zero();
    engine::Vector3 _lastMousePosition = engine::Vector3::zero();
    engine::Vector3 _delta = engine::Vector3::zero();
    bool _isPressed = false;
};

}  // namespace Velmora::Util
