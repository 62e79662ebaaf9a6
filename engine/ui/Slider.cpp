/*
 * Turns presses, drags and setter calls into one clamped number and shows it through the fill and
 * handle rectangles. Pointer input goes from screen position to a 0..1 fraction in UpdateDrag,
 * then through SetNormalizedValue and SetValue to Set, which stores, redraws and notifies in that
 * order. A press on the handle records a grab offset that later drags subtract. Setters that
 * change the range or direction redraw explicitly, because Set returns early when the number
 * itself stays the same.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

ENGINE_COMPONENT(engine::Slider)

namespace engine {

Slider::~Slider() = default;

float Slider::ClampValue(float input) const {
    // NaN and infinities become the minimum before clamping, since NaN would pass through
    // comparisons and then differ from itself in Set.
    if (!std::isfinite(input)) input = minValue_;
    float v = Mathf::Clamp(input, minValue_, maxValue_);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the fraction is 0. With 10..20 and a value of
    // 15 it is 0.5.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetMinValue(float value) {
    if (!std::isfinite(value) || value == minValue_) return;
    minValue_ = value;
    Set(value_, true);
    // The fraction depends on the bounds, so the visuals change even when the value does not: 5 in
    // 0..10 is 0.5, but in 4..10 it is about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (!std::isfinite(value) || value == maxValue_) return;
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (value == wholeNumbers_) return;
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction value) {
    if (value == direction_) return;
    direction_ = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    // A rectangle that was assigned before keeps the anchors it was last given.
    fillRect_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = Ref<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::Set(float input, bool sendCallback) {
    const float next = ClampValue(input);
    // An unchanged value stops here, so a listener that writes the same value back does not start
    // another round of events.
    if (value_ == next) return;
    value_ = next;
    UpdateVisuals();
    // The event comes last, so listeners that read the slider find the new value and updated
    // anchors.
    if (sendCallback) onValueChanged_.Invoke(next);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Image* fillImage = fill->gameObject()->GetComponent<Image>();
        if (fillImage != nullptr && fillImage->type() == Image::Type::Filled) {
            fillImage->SetFillAmount(n);
        } else {
            Vector2 aMin = Vector2::zero();
            Vector2 aMax = Vector2::one();
            // Anchors are fractions of the parent. With n = 0.25 the fill spans 0 to 0.25 on the
            // axis, or 0.75 to 1 when reversed; the other axis stays stretched.
            if (reverseValue()) {
                aMin[axis()] = 1.0f - n;
            } else {
                aMax[axis()] = n;
            }
            fill->SetAnchorMin(aMin);
            fill->SetAnchorMax(aMax);
        }
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 aMin = Vector2::zero();
        Vector2 aMax = Vector2::one();
        // Both anchors meet at one point on the axis, so the handle moves with the value without
        // being stretched along it.
        aMin[axis()] = aMax[axis()] = reverseValue() ? 1.0f - n : n;
        handle->SetAnchorMin(aMin);
        handle->SetAnchorMax(aMax);
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button() == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle moves inside its parent (or the fill inside its parent).
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.get()) area = h->parentRectTransform();
    if (area == nullptr) {
        if (RectTransform* f = fillRect_.get()) area = f->parentRectTransform();
    }
    if (area == nullptr) return;
    const Rect r = area->rect();
    const float size = axis() == 0 ? r.width : r.height;
    // An area without extent would make the division below meaningless, so the value stays as it
    // is.
    if (size <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position(), eventData.pressEventCamera(),
                                                                  local)) {
        return;
    }
    // Measures from the area's corner instead of its local origin. In an area 200 wide starting at
    // -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    local = local - r.position() - offset_;
    const float v = Mathf::Clamp01((axis() == 0 ? local.x : local.y) / size);
    SetNormalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of an earlier grab, so a press beside the handle moves the value straight
    // to the pointer.
    offset_ = Vector2::zero();
    RectTransform* handle = handleRect_.get();
    Camera* cam = eventData.pressEventCamera();
    if (handle != nullptr && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position(), cam)) {
        // Grabbing the handle keeps it under the pointer where it was taken.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position(), cam, local)) {
            offset_ = local;
        }
        const Rect hr = handle->rect();
        // Keeps the distance from the handle's centre: grabbed 3 units to its right, the offset is
        // 3, and drags subtract it so the handle does not jump.
        offset_ = offset_ - hr.center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked again for each drag event, so a slider made non-interactable during a drag stops
    // following the pointer.
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.SetUseDragThreshold(false); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without raising the event. The redraw below is still
    // needed when the value was already valid.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() { UpdateVisuals(); }

void Slider::VisitOwnFields(FieldVisitor& v) {
    Field(v, "minValue", minValue_);
    Field(v, "maxValue", maxValue_);
    Field(v, "wholeNumbers", wholeNumbers_);
    Field(v, "value", value_);
    Field(v, "direction", direction_);
    Field(v, "fillRect", fillRect_);
    Field(v, "handleRect", handleRect_);
}

void Slider::OnValidate() {
    // The bounds are repaired first because ClampValue falls back on them. Neither the visuals nor
    // listeners are touched here.
    if (!std::isfinite(minValue_)) minValue_ = 0.0f;
    if (!std::isfinite(maxValue_)) maxValue_ = 1.0f;
    value_ = ClampValue(value_);
}

}  // namespace engine
