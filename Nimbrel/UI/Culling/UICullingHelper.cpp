/*
 * Builds an axis-aligned rectangle from each transform's world corners, by way of one static
 * corner array, and compares the two; the callback form passes on the same result, so both entry
 * points follow the same rules.
 */
#include "Nimbrel/UI/Culling/UICullingHelper.h"

#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI::Culling {

void UICullingHelper::CheckVisibility(const engine::RectTransform* rectTransform,
                                      const engine::RectTransform* viewport,
                                      const std::function<void(bool)>& OnChangeVisible) {
    const bool visible = CalculateVisibility(rectTransform, viewport);
    if (OnChangeVisible) OnChangeVisible(visible);
}

bool UICullingHelper::CalculateVisibility(const engine::RectTransform* rectTransform,
                                          const engine::RectTransform* viewport) {
    if (rectTransform == nullptr || viewport == nullptr) return false;
    auto worldRect = [](const engine::RectTransform* rt) {
        // The next call overwrites the shared array, so the rectangle is built by value before
        // then.
        rt->GetWorldCorners(s_CornerCache);
        // Corners 0 and 2 serve as opposite ends: x values 10 and 4 give width -6, which is
        // rejected below.
        const engine::Vector3& first = s_CornerCache[0];
        const engine::Vector3& third = s_CornerCache[2];
        return engine::Rect(first.x, first.y, third.x - first.x, third.y - first.y);
    };
    const engine::Rect e = worldRect(rectTransform);
    const engine::Rect v = worldRect(viewport);
    if (e.width <= 0.0f || e.height <= 0.0f || v.width <= 0.0f || v.height <= 0.0f) return false;
    return e.y < v.y + v.height && v.x < e.x + e.width && e.x < v.x + v.width && v.y < e.y + e.height;
}

}  // namespace Velmora::UI::Culling
