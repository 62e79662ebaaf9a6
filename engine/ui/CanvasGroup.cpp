/*
 * Folds the enabled canvas groups from an object up to its root into one alpha and two input
 * flags.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

ENGINE_COMPONENT(engine::CanvasGroup)

namespace engine {

CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::SetAlpha(float value) { alpha_ = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f; }

CanvasGroup::State CanvasGroup::Combined(const Transform* transform) {
    State s;
    for (const Transform* t = transform; t != nullptr; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha_;
            s.interactable = s.interactable && g->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
            if (g->ignoreParentGroups_) stop = true;
        }
        // Tested after the inner loop, so other groups on the same object still count. Alphas of
        // 0.5 here and 0.4 above give 0.2, or 0.5 if this group ignores its parents.
        if (stop) break;
    }
    return s;
}

bool CanvasGroup::IsRaycastLocationValid(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) const {
    return blocksRaycasts_;
}

void CanvasGroup::VisitOwnFields(FieldVisitor& v) {
    Field(v, "alpha", alpha_);
    Field(v, "interactable", interactable_);
    Field(v, "blocksRaycasts", blocksRaycasts_);
    Field(v, "ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
