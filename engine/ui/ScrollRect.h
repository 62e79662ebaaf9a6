/*
 * Keeps the settings, drag state and cached bounds that scrolling works with. The setters only
 * store their value, so a new setting takes effect when a handler or LateUpdate next reads it. The
 * handlers and LateUpdate share velocity_ and the two current bounds, while the prev fields let
 * LateUpdate notice what changed.
 */
#pragma once

#include "engine/core/EnumInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging (left button) or
// the scroll wheel. Elastic content springs back from beyond its edges,
// Clamped content cannot leave them; with inertia the content glides after
// a release, slowing by decelerationRate per second. Runs in LateUpdate on
// unscaled time; onValueChanged reports normalizedPosition after changes.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutGroup {
    ENGINE_CLASS(ScrollRect, UIBehaviour)
public:
    // The numbers must stay in step with the ENGINE_ENUM table at the end of the file.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ~ScrollRect() override;

    RectTransform* content() const { return content_.get(); }
    // Null is allowed: dragging, wheel and LateUpdate then do nothing. The velocity is kept when
    // the content changes.
    void SetContent(RectTransform* rect) { content_ = Ref<RectTransform>(rect); }
    // The visible area; the scroll rect's own rectangle when none.
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* rect) { viewport_ = Ref<RectTransform>(rect); }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType value) { movementType_ = value; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    // Pixels per second.
    const Vector2& velocity() const { return velocity_; }
    // Takes effect in the next LateUpdate. With inertia off, an axis that is not springing back is
    // reset to zero there without moving.
    void SetVelocity(const Vector2& value) { velocity_ = value; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    // 0 at the left / bottom edge, 1 at the right / top edge.
    Vector2 normalizedPosition() const;
    // Sets x first, then y; a value that is not finite leaves its axis untouched.
    void SetNormalizedPosition(const Vector2& value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    Event<Vector2>& onValueChanged() { return onValueChanged_; }

    RectTransform* viewRect() const;
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateBounds();
    // Works on the cached bounds, so call UpdateBounds first if anything has moved.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetNormalizedPositionOnAxis(float value, int axis);

private:
    Bounds GetBounds() const;
    void EnsureLayoutHasRebuilt() const;
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    // Smoothing time of the spring: larger values return more slowly.
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    // Share of the velocity left after one second: 1 glides without slowing, 0 stops at once.
    float decelerationRate_ = 0.135f;
    // Content units moved per unit of wheel delta.
    float scrollSensitivity_ = 1.0f;
    Event<Vector2> onValueChanged_;

    // Cursor in the view's local space when the drag began; paired with contentStartPosition_.
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    // Both current bounds are in the view's local space and are written by UpdateBounds.
    Bounds viewBounds_;
    // Already widened to at least the view's size, so it can be larger than the real content.
    Bounds contentBounds_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    Vector2 velocity_;
    // Content position when changes were last recorded; LateUpdate also derives drag velocity from
    // it.
    Vector2 prevPosition_;
    bool dragging_ = false;
    // Set by the wheel and cleared at the end of LateUpdate, so it softens the spring for one
    // update.
    bool scrolling_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::ScrollRect::MovementType, {0, "Unrestricted"}, {1, "Elastic"}, {2, "Clamped"});
