/*
 * Scrolls a content rectangle by rewriting its anchored position. Drag, wheel and
 * normalized-position calls refresh the cached bounds with UpdateBounds, work out a new position
 * from them and store it; LateUpdate then applies the spring or the glide and reports changes.
 * Both bounds are in the view's local space, so their edges can be compared directly, but they go
 * stale when the content moves and must be refreshed before CalculateOffset is used. The prev
 * fields hold the last reported state and also serve to measure drag speed.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::ScrollRect)

namespace engine {

namespace {

// Compares floats exactly, so even a tiny shift or resize counts as a change and leads LateUpdate
// to report it.
bool SameBounds(const Bounds& a, const Bounds& b) {
    const Vector3 ac = a.center(), bc = b.center(), ae = a.extents(), be = b.extents();
    return ac.x == bc.x && ac.y == bc.y && ac.z == bc.z && ae.x == be.x && ae.y == be.y && ae.z == be.z;
}

// Widens the content to the view when it is smaller, keeping its pivot in place.
void AdjustBounds(const Bounds& viewBounds, const Vector2& contentPivot, Vector3& contentSize, Vector3& contentPos) {
    const Vector3 excess = viewBounds.size() - contentSize;
    if (excess.x > 0.0f) {
        // Moves the centre so that the pivot stays put as the size grows. With a view 100 wide,
        // content 60 wide and pivot 0, the excess is 40 and the centre moves by +20, which leaves
        // the left edge where it was.
        contentPos.x -= excess.x * (contentPivot.x - 0.5f);
        contentSize.x = viewBounds.size().x;
    }
    if (excess.y > 0.0f) {
        contentPos.y -= excess.y * (contentPivot.y - 0.5f);
        contentSize.y = viewBounds.size().y;
    }
}

}  // namespace

ScrollRect::~ScrollRect() = default;

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.get()) return v;
    return rectTransform();
}

void ScrollRect::EnsureLayoutHasRebuilt() const {
    if (!Engine::HasCurrent()) return;
    UISystem& ui = Engine::Current().GetSystem<UISystem>();
    // Brings pending layout up to date so the sizes read next are current. The check keeps a call
    // made during a rebuild from starting another one inside it.
    if (!ui.isRebuildingLayout()) ui.RebuildLayout();
}

Bounds ScrollRect::GetBounds() const {
    RectTransform* c = content_.get();
    RectTransform* view = viewRect();
    if (c == nullptr || view == nullptr) return Bounds();
    // All four corners are needed because the content may be rotated relative to the view; the
    // result is the axis-aligned box around them in view space.
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = view->worldToLocalMatrix();
    // Starting from opposite infinities lets the first corner replace both values.
    Vector3 vMin(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    Vector3 vMax(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& w : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(w);
        vMin = Vector3::Min(p, vMin);
        vMax = Vector3::Max(p, vMax);
    }
    // Begins as a point at the minimum corner and grows to take in the maximum one.
    Bounds b(vMin, Vector3::zero());
    b.Encapsulate(vMax);
    return b;
}

// Recomputes both cached bounds from the current transforms without moving the content. Without a
// view the old bounds stay; without content, contentBounds_ becomes the default Bounds.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (view == nullptr) return;
    const Rect vr = view->rect();
    viewBounds_ = Bounds(Vector3(vr.center().x, vr.center().y, 0.0f), Vector3(vr.width, vr.height, 0.0f));
    contentBounds_ = GetBounds();
    RectTransform* c = content_.get();
    if (c == nullptr) return;
    Vector3 contentSize = contentBounds_.size();
    Vector3 contentPos = contentBounds_.center();
    const Vector2 pivot = c->pivot();
    // Afterwards the content bounds are at least as large as the view on both axes, so small
    // content has no scroll range and rests against the view according to its pivot.
    AdjustBounds(viewBounds_, pivot, contentSize, contentPos);
    contentBounds_.SetSize(contentSize);
    contentBounds_.SetCenter(contentPos);
    if (movementType_ == MovementType::Clamped) {
        // Keep the content's edges outside the view's edges.
        Vector2 delta;
        const Vector3 vMin = viewBounds_.min(), vMax = viewBounds_.max();
        const Vector3 cMin = contentBounds_.min(), cMax = contentBounds_.max();
        if (vMax.x > cMax.x) {
            delta.x = std::min(vMin.x - cMin.x, vMax.x - cMax.x);
        } else if (vMin.x < cMin.x) {
            delta.x = std::max(vMin.x - cMin.x, vMax.x - cMax.x);
        }
        if (vMax.y > cMax.y) {
            delta.y = std::min(vMin.y - cMin.y, vMax.y - cMax.y);
        } else if (vMin.y < cMin.y) {
            delta.y = std::max(vMin.y - cMin.y, vMax.y - cMax.y);
        }
        if (delta.sqrMagnitude() > Mathf::Epsilon) {
            const Vector2 ap = c->anchoredPosition();
            contentPos = Vector3(ap.x + delta.x, ap.y + delta.y, 0.0f);
            if (!horizontal_) contentPos.x = ap.x;
            if (!vertical_) contentPos.y = ap.y;
            AdjustBounds(viewBounds_, pivot, contentSize, contentPos);
        }
    }
}

// Returns the correction that closes any gap between content and view edges after the content
// moves by delta. With the view at 0..100 and content at 0..300, a delta of +10 opens a gap on the
// left and gives -10; a delta of -250 puts the right edge at 50 and gives +50. Locked axes and
// Unrestricted movement give zero.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector3 cMin = contentBounds_.min();
    Vector3 cMax = contentBounds_.max();
    const Vector3 vMin = viewBounds_.min();
    const Vector3 vMax = viewBounds_.max();
    if (horizontal_) {
        cMin.x += delta.x;
        cMax.x += delta.x;
        const float maxOffset = vMax.x - cMax.x;
        const float minOffset = vMin.x - cMin.x;
        // Gaps up to 0.001 are ignored so that rounding noise does not start a correction. As the
        // content is never smaller than the view here, only one of the two edges can be inside it.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        cMin.y += delta.y;
        cMax.y += delta.y;
        const float maxOffset = vMax.y - cMax.y;
        const float minOffset = vMin.y - cMin.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Damps a drag beyond the edge: the result keeps the sign of the overshoot and approaches the view
// size as the overshoot grows. For a view of 100, an overshoot of 100 gives 100 * (1 - 1 / 1.55),
// about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // An empty view would otherwise divide by zero.
    if (viewSize == 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (c == nullptr) return;
    const Vector2 ap = c->anchoredPosition();
    // A locked axis keeps its current position, whatever the caller worked out for it.
    if (!horizontal_) position.x = ap.x;
    if (!vertical_) position.y = ap.y;
    if (position.x != ap.x || position.y != ap.y) {
        c->SetAnchoredPosition(position);
        // The bounds must follow the move, since callers go on to compare them.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // Stops gliding content at the press, before the pointer has moved enough to count as a drag.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(), eventData.pressEventCamera(),
                                                             pointerStartLocalCursor_);
    // The cursor and content positions are stored together; OnDrag measures from this pair for the
    // whole drag.
    contentStartPosition_ = content_ ? content_->anchoredPosition() : Vector2::zero();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    // velocity_ is left alone so that LateUpdate can carry the content on at the speed of the
    // drag.
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button() != PointerEventData::InputButton::Left || !IsActive()) return;
    if (!content_) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position(),
                                                                  eventData.pressEventCamera(), localCursor)) {
        return;
    }
    UpdateBounds();
    const Vector2 pointerDelta = localCursor - pointerStartLocalCursor_;
    // Measured from the start of the drag rather than from the last event, so edge corrections do
    // not add up from one event to the next.
    Vector2 position = contentStartPosition_ + pointerDelta;
    // The bounds describe the content where it is now, so the argument is the step from there, not
    // the whole drag.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The offset has already put the position at the edge; this lets part of the overshoot
        // back in. Dragging 100 past the left edge of a 100-wide view gives offset -100 and leaves
        // the content about 35.5 beyond it.
        if (offset.x != 0.0f) position.x = position.x - RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y = position.y - RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta();
    // Wheel down is positive; content up is positive.
    delta.y *= -1.0f;
    if (vertical_ && !horizontal_) {
        // A one-axis scroller also accepts the other wheel axis when that is stronger: in a
        // vertical one, (3, -1) scrolls by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Tells the next LateUpdate to use a softer spring, so that it does not fight the wheel.
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition();
    position += delta * scrollSensitivity_;
    // Only Clamped is held at the edge here; Elastic may overshoot and is pulled back in
    // LateUpdate.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (c == nullptr) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // A zero delta asks how far the content is out of place right now.
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses on its own, so one can spring back while the other still glides.
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smoothTime = elasticity_;
                if (scrolling_) smoothTime *= 3.0f;
                const float current = c->anchoredPosition()[axis];
                // The target is the position with the gap closed. The speed is carried over from
                // velocity_ and stored again, so a glide runs into the spring without a jolt.
                position[axis] = Mathf::SmoothDamp(current, current + offset[axis], speed, smoothTime, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowing independent of frame rate. At 0.135, a
                // velocity of 1000 falls to 135 after one second, in however many frames.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                // Decay by a factor would creep on for a long time, so speeds below 1 are cut to
                // zero.
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Holds a glide at the edge before the position is written.
            const Vector2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // Uses the movement since prevPosition_, so it has to run before UpdatePrevData. The blend
        // evens out jerky pointer input: at 60 frames per second each frame takes a sixth of the
        // new value.
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // Comparing the bounds as well means that a resized view or content is reported even if the
    // content did not move.
    if (!SameBounds(viewBounds_, prevViewBounds_) || !SameBounds(contentBounds_, prevContentBounds_) ||
        c->anchoredPosition().x != prevPosition_.x || c->anchoredPosition().y != prevPosition_.y) {
        onValueChanged_.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2::zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
    // Refreshes the cache even from a const getter, because the transforms may have changed since
    // the last frame.
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float cs = contentBounds_.size().x;
    const float vs = viewBounds_.size().x;
    // With nothing hidden there is no range to divide by, so the result is one of the two ends.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    // With the view at 0..100 and content at -50..250, this is 50 / 200 = 0.25.
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }

float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float cs = contentBounds_.size().y;
    const float vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

// Inverse of the getters. With the view at 0..100, content at 0..300 and value 0.25, hidden is 200
// and the content's minimum should be -50, so the content moves by -50. The value is not limited
// to 0..1, and the axis moves even if dragging along it is turned off.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content_.get();
    if (c == nullptr || !std::isfinite(value)) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    const float contentMin = viewBounds_.min()[axis] - value * hidden;
    const float next = c->anchoredPosition()[axis] + contentMin - contentBounds_.min()[axis];
    Vector2 ap = c->anchoredPosition();
    // Smaller differences are ignored and leave the velocity as it is; a real move stops the
    // glide, which would otherwise carry the content off the requested place.
    if (std::fabs(ap[axis] - next) > 0.01f) {
        ap[axis] = next;
        c->SetAnchoredPosition(ap);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::SetLayoutHorizontal() { UpdateBounds(); }

void ScrollRect::SetLayoutVertical() { UpdateBounds(); }

void ScrollRect::Awake() { RequireRectTransform(); }

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Takes the present state as already reported, so enabling alone does not count as a change.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    // Drag events that arrive after re-enabling are ignored until a new drag begins.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero();
}

// Passes on the settings only; velocity, drag state and cached bounds are left out.
void ScrollRect::VisitOwnFields(FieldVisitor& v) {
    Field(v, "content", content_);
    Field(v, "horizontal", horizontal_);
    Field(v, "vertical", vertical_);
    Field(v, "movementType", movementType_);
    Field(v, "elasticity", elasticity_);
    Field(v, "inertia", inertia_);
    Field(v, "decelerationRate", decelerationRate_);
    Field(v, "scrollSensitivity", scrollSensitivity_);
    Field(v, "viewport", viewport_);
}

}  // namespace engine
