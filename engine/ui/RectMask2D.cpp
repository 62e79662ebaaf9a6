/*
 * Computes the world-space clip area of a rectangle mask and filters pointer hits by the same
 * padded rectangle. Turning the mask on or off reports a changed drawing order to the UI system.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <array>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

ENGINE_COMPONENT(engine::RectMask2D)

namespace engine {

RectMask2D::~RectMask2D() = default;

Rect RectMask2D::worldClipRect() const {
    const RectTransform* rt = rectTransform();
    // Without a rectangle the result is a default Rect.
    if (rt == nullptr) return Rect();
    Rect r = rt->rect();
    // Padding is applied in local space, before the transform, so it scales and turns with the
    // object. A left padding of 10 moves a left edge at -50 to -40.
    r.SetXMin(r.xMin() + padding_.x);
    r.SetYMin(r.yMin() + padding_.y);
    r.SetXMax(r.xMax() - padding_.z);
    r.SetYMax(r.yMax() - padding_.w);
    const std::array<Vector3, 4> local = {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
                                          Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
    float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = Mathf::NegativeInfinity,
          maxY = Mathf::NegativeInfinity;
    for (const Vector3& c : local) {
        // All four corners are needed because rotation can make any of them the outermost. A 100
        // by 100 square turned by 45 degrees gives a box about 141 wide.
        const Vector3 w = rt->TransformPoint(c);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return Rect::MinMaxRect(minX, minY, std::max(minX, maxX), std::max(minY, maxY));
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    // A disabled mask rejects no point.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera, padding_);
}

void RectMask2D::Awake() { RequireRectTransform(); }

// What it culls changes the drawing order.
void RectMask2D::OnEnable() { UISystem::MarkCurrentDrawOrderChanged(); }
void RectMask2D::OnDisable() { UISystem::MarkCurrentDrawOrderChanged(); }

void RectMask2D::VisitOwnFields(FieldVisitor& v) {
    Field(v, "padding", padding_);
}

}  // namespace engine
