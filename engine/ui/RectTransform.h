#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A Transform laid out as a rectangle inside its parent's rectangle (a parent
// RectTransform, or a zero-sized rectangle at the origin otherwise).
//
// The anchors (normalised points of the parent rectangle), pivot, anchored
// position and size delta are the truth; the local position follows them at
// once, and descendants follow a change of size. Setting the local or world
// position directly moves the anchored position instead. Rotation and scale
// are the Transform's.
class RectTransform : public Transform {
    ENGINE_CLASS(RectTransform, Transform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    ~RectTransform() override;

    const Vector2& anchorMin() const;
    void SetAnchorMin(const Vector2& value);
    const Vector2& anchorMax() const;
    void SetAnchorMax(const Vector2& value);
    // Normalised point of the rectangle that the anchored position places.
    const Vector2& pivot() const;
    void SetPivot(const Vector2& value);
    // From the anchor reference point to the pivot.
    const Vector2& anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);
    // The size minus the span of the anchors.
    const Vector2& sizeDelta() const;
    void SetSizeDelta(const Vector2& value);
    // Lower-left corner relative to the lower-left anchor, and upper-right to upper-right.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& value);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Counts every time the rectangle's settings were applied or loaded (a
    // set to the value held keeps it); with version() it tells whether
    // anything of the rectangle may have changed.
    std::uint64_t rectVersion() const { return rectVersion_; }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // Sets the size along one axis keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Recomputes the local position from the anchors now.
    void ForceUpdateRectTransforms();

    // The parent as a RectTransform, or nullptr.
    RectTransform* parentRectTransform() const;
    // The size of the parent rectangle (zero without a RectTransform parent).
    Vector2 parentSize() const;

    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;

private:
    // Adopts a local position given before this rectangle took over.
    void Sync() const;
    // Derives the anchored position from the current local position.
    void DeriveAnchoredPosition();
    // Rectangle from the parent, local position from the anchors; tells
    // descendants and components when the rectangle changed.
    void Apply();
    void ParentRectChanged();
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void NotifyDimensionsChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};

    Rect rect_;
    Vector3 appliedLocal_;
    bool synced_ = false;
    std::uint64_t rectVersion_ = 0;
    bool applying_ = false;
    Ref<Transform> lastParent_;
};

}  // namespace engine
