/*
 * Declares a slider whose position, fill and event derive from one stored value. Public setters
 * funnel value changes into the protected Set, while the two private direction helpers let the
 * same drawing and drag code serve the four directions.
 */
#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along
// its handle area; the fill rectangle grows with it and the handle follows.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_CLASS(Slider, Selectable)
public:
    // The first two run along x and the last two along y. The numbers must stay in step with the
    // ENGINE_ENUM table at the end.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    ~Slider() override;

    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    // Clamped to the range (and rounded with wholeNumbers).
    float value() const;
    // Raises onValueChanged when the clamped result differs from the stored value.
    void SetValue(float value);
    // Same clamping and redraw without the event, for code that mirrors a value and must not
    // trigger its own listeners.
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    // Takes a fraction of the range: 0.25 in 0..8 sets 2. It notifies like SetValue.
    void SetNormalizedValue(float value);
    Event<float>& onValueChanged() { return onValueChanged_; }

    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    RectTransform* fillRect() const { return fillRect_.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

protected:
    // Common path of the value setters; sendCallback decides whether listeners hear of a change.
    void Set(float input, bool sendCallback);

private:
    float ClampValue(float input) const;
    // Index into a Vector2: 0 for x, 1 for y.
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // True when the value grows towards the lower coordinate, so fractions are mirrored as 1 - n.
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateDrag(const PointerEventData& eventData);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    // Either rectangle may be unset; drawing skips it, and dragging needs the parent of at least
    // one.
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Event<float> onValueChanged_;
    // Pointer distance from the handle's centre at the press, zero when the press missed the
    // handle.
    Vector2 offset_;
};

}  // namespace engine

ENGINE_ENUM(engine::Slider::Direction, {0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"});
