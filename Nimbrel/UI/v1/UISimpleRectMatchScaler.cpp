/*
 * Derives one uniform scale from the sizes of the element and its parent and applies it in Start.
 * When there is no parent, or either of the two has no rectangle, Start logs an error and leaves
 * the scale as it was.
 */
#include "Nimbrel/UI/v1/UISimpleRectMatchScaler.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(Velmora::UI::UISimpleRectMatchScaler)

namespace Velmora::UI {

void UISimpleRectMatchScaler::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "_matchMode", _matchMode); }

float UISimpleRectMatchScaler::ScaleFor(EMatchMode mode, float w, float h, float pw, float ph) {
    auto ratio = [](float parent, float own) { return own == 0.0f ? 1.0f : parent / own; };
    switch (mode) {
        case EMatchMode::Width: return ratio(pw, w);
        case EMatchMode::Height: return ratio(ph, h);
        // Compares differences, not ratios: 100 x 100 in 300 x 200 gives -200 < -100, so the
        // height decides and the factor is 200 / 100 = 2. Equal differences take the width.
        case EMatchMode::Expand: return (w - pw) < (h - ph) ? ratio(ph, h) : ratio(pw, w);
    }
    return 1.0f;
}

void UISimpleRectMatchScaler::Start() {
    engine::Transform* parent = transform()->parent();
    if (parent == nullptr) {
        engine::Debug::LogError("[UISimpleRectMatchScaler.Start] 부모를 찾을 수 없습니다. name: " + name());
        return;
    }
    auto* parentRect = dynamic_cast<engine::RectTransform*>(parent);
    if (parentRect == nullptr) {
        engine::Debug::LogError("[UISimpleRectMatchScaler.Start] 부모가 RectTransform 을 가지고 있지 않습니다. name: " +
                                name());
        return;
    }
    auto* own = dynamic_cast<engine::RectTransform*>(transform());
    if (own == nullptr) {
        engine::Debug::LogError(
            "[UISimpleRectMatchScaler.Start] 이 오브젝트가 RectTransform 을 가지고 있지 않습니다. name: " + name());
        return;
    }
    const engine::Rect p = parentRect->rect();
    const engine::Rect r = own->rect();
    float s = ScaleFor(_matchMode, r.width, r.height, p.width, p.height);
    // A NaN size or an overflowing division must not reach the transform.
    if (!std::isfinite(s)) s = 1.0f;
    // Replaces the local scale the element had instead of multiplying it.
    transform()->SetLocalScale({s, s, s});
}

}  // namespace Velmora::UI
