#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class GameObject;

// The state of one pointer (a mouse button or a finger) as the event system
// tracks it from press to release.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

    // -1, -2, -3 for the left, right and middle mouse buttons; the finger id for touches.
    int pointerId() const { return pointerId_; }
    void SetPointerId(int id) { pointerId_ = id; }
    InputButton button() const { return button_; }
    void SetButton(InputButton b) { button_ = b; }

    // Pixels, y up.
    const Vector2& position() const { return position_; }
    void SetPosition(const Vector2& p) { position_ = p; }
    // Movement since the last frame.
    const Vector2& delta() const { return delta_; }
    void SetDelta(const Vector2& d) { delta_ = d; }
    const Vector2& pressPosition() const { return pressPosition_; }
    void SetPressPosition(const Vector2& p) { pressPosition_ = p; }
    const Vector2& scrollDelta() const { return scrollDelta_; }
    void SetScrollDelta(const Vector2& d) { scrollDelta_ = d; }

    // The object under the pointer (the deepest one that got an enter event).
    GameObject* pointerEnter() const { return pointerEnter_.get(); }
    void SetPointerEnter(GameObject* go) { pointerEnter_ = Ref<GameObject>(go); }
    // The object that took the press (got pointer down or handles clicks).
    GameObject* pointerPress() const { return pointerPress_.get(); }
    void SetPointerPress(GameObject* go);
    // The previous pointerPress.
    GameObject* lastPress() const { return lastPress_.get(); }
    // The object the press landed on, whether or not it handles it.
    GameObject* rawPointerPress() const { return rawPointerPress_.get(); }
    void SetRawPointerPress(GameObject* go) { rawPointerPress_ = Ref<GameObject>(go); }
    GameObject* pointerClick() const { return pointerClick_.get(); }
    void SetPointerClick(GameObject* go) { pointerClick_ = Ref<GameObject>(go); }
    // The object that takes drag events for this press.
    GameObject* pointerDrag() const { return pointerDrag_.get(); }
    void SetPointerDrag(GameObject* go) { pointerDrag_ = Ref<GameObject>(go); }

    const RaycastResult& pointerCurrentRaycast() const { return currentRaycast_; }
    void SetPointerCurrentRaycast(const RaycastResult& r) { currentRaycast_ = r; }
    const RaycastResult& pointerPressRaycast() const { return pressRaycast_; }
    void SetPointerPressRaycast(const RaycastResult& r) { pressRaycast_ = r; }
    // The cameras of the raycasters that found the pressed / hovered object
    // (nullptr for overlay canvases).
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;

    // Objects that got an enter and no exit yet, deepest first.
    std::vector<Ref<GameObject>>& hovered() { return hovered_; }
    const std::vector<Ref<GameObject>>& hovered() const { return hovered_; }

    // A release now would click: cleared when the press becomes a drag.
    bool eligibleForClick() const { return eligibleForClick_; }
    void SetEligibleForClick(bool v) { eligibleForClick_ = v; }
    int clickCount() const { return clickCount_; }
    void SetClickCount(int n) { clickCount_ = n; }
    // Unscaled time of the last press.
    float clickTime() const { return clickTime_; }
    void SetClickTime(float t) { clickTime_ = t; }
    // A drag starts only after the pointer moved the event system's threshold.
    bool useDragThreshold() const { return useDragThreshold_; }
    void SetUseDragThreshold(bool v) { useDragThreshold_ = v; }
    bool dragging() const { return dragging_; }
    void SetDragging(bool v) { dragging_ = v; }

    bool IsPointerMoving() const { return delta_.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta_.sqrMagnitude() > 0.0f; }

private:
    int pointerId_ = 0;
    InputButton button_ = InputButton::Left;
    Vector2 position_;
    Vector2 delta_;
    Vector2 pressPosition_;
    Vector2 scrollDelta_;
    Ref<GameObject> pointerEnter_;
    Ref<GameObject> pointerPress_;
    Ref<GameObject> lastPress_;
    Ref<GameObject> rawPointerPress_;
    Ref<GameObject> pointerClick_;
    Ref<GameObject> pointerDrag_;
    RaycastResult currentRaycast_;
    RaycastResult pressRaycast_;
    std::vector<Ref<GameObject>> hovered_;
    bool eligibleForClick_ = false;
    int clickCount_ = 0;
    float clickTime_ = 0.0f;
    bool useDragThreshold_ = true;
    bool dragging_ = false;
};

}  // namespace engine
