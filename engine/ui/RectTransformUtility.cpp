/*
 * Turns screen points into hits on a rectangle by building a ray, meeting it with the rectangle's
 * plane, and converting the hit to local space. The three tests form a chain: containment asks for
 * the local point, which asks for the world point, and a failure at one stage ends the later ones.
 * WorldToScreenPoint goes the other way and stands alone.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (rect == nullptr) return false;
    // Without a camera, (30, 40) gives a ray from (30, 40, -100) along +z. An unrotated rectangle
    // at z = 0 yields t = 100 and the hit (30, 40, 0).
    const Ray ray = cam != nullptr ? cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f))
                                   : Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward());
    const Vector3 normal = rect->rotation() * Vector3::back();
    const float denom = Vector3::Dot(ray.direction(), normal);
    // A ray nearly parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(rect->position() - ray.origin(), normal) / denom;
    // Negative t is refused only with a camera, so overlay rectangles lying before z = -100 are
    // still hit.
    if (!std::isfinite(t) || (cam != nullptr && t < 0.0f)) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* cam, const Vector4& padding) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect->rect();
    // Negative padding enlarges the hit area: -10 in x moves the left edge 10 units outward.
    r.SetXMin(r.xMin() + padding.x);
    r.SetYMin(r.yMin() + padding.y);
    r.SetXMax(r.xMax() - padding.z);
    r.SetYMax(r.yMax() - padding.w);
    return r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (cam == nullptr) return {worldPoint.x, worldPoint.y};
    const Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine
