#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (rect == nullptr) return false;
    const Vector3 origin(screenPoint.x, screenPoint.y, -100.0f);
    const Vector3 direction = Vector3::forward();
    const Vector3 normal = rect->rotation() * Vector3::back();
    const float denom = Vector3::Dot(direction, normal);
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(rect->position() - origin, normal) / denom;
    if (!std::isfinite(t)) return false;
    worldPoint = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Vector4& padding) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect->rect();
    r.SetXMin(r.xMin() + padding.x);
    r.SetYMin(r.yMin() + padding.y);
    r.SetXMax(r.xMax() - padding.z);
    r.SetYMax(r.yMax() - padding.w);
    return r.Contains(local);
}

}  // namespace engine
