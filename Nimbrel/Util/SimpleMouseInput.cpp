/*
 * Turns polled pointer state into down, move and up callbacks. _isPressed decides whether Update
 * follows the current press or waits for a new one.
 */
#include "Nimbrel/Util/SimpleMouseInput.h"

#include <utility>

#include "engine/input/Input.h"

namespace Velmora::Util {

using engine::Input;
using engine::Vector3;

void SimpleMouseInput::Init(Callback onMouseDown, Callback onMouseMove, Callback onMouseUp) {
    _onMouseDown = std::move(onMouseDown);
    _onMouseMove = std::move(onMouseMove);
    _onMouseUp = std::move(onMouseUp);
    _isPressed = false;
}

void SimpleMouseInput::Update() {
    if (_isPressed) {
        const Vector3 previous = _lastMousePosition;
        _lastMousePosition = Input::mousePosition();
        _delta = _lastMousePosition - previous;
        if (Input::GetMouseButton(0)) {
            // Called on each held frame, even when the pointer has not moved and the delta is
            // zero.
            if (_onMouseMove) _onMouseMove(_lastMousePosition);
        } else {
            // Cleared before the callback, so IsPressed is already false inside it.
            _isPressed = false;
            if (_onMouseUp) _onMouseUp(_lastMousePosition);
        }
        return;
    }
    if (!Input::GetMouseButtonDown(0)) return;
    _isPressed = true;
    _firstDownPosition = _lastMousePosition = Input::mousePosition();
    _delta = Vector3::zero();
    if (_onMouseDown) _onMouseDown(_lastMousePosition);
}

}  // namespace Velmora::Util
