/*
 * Sets a rectangle's size from its own layout sizes, one axis at a time. Changes to the fit modes
 * or the rectangle only mark the layout for rebuild; the size itself is set in SetLayoutHorizontal
 * and SetLayoutVertical, through one shared helper.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(engine::ContentSizeFitter)

namespace engine {

ContentSizeFitter::~ContentSizeFitter() = default;

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    // An unchanged mode returns early, so it asks for no rebuild.
    if (mode == horizontalFit_) return;
    horizontalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == verticalFit_) return;
    verticalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    // Axis 0 is horizontal and anything else vertical. With a minimum of 40 and a preferred size
    // of 120, MinSize sets 40, PreferredSize 120, and Unconstrained leaves the size alone.
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    if (fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::Awake() { RequireRectTransform(); }
void ContentSizeFitter::OnEnable() { SetDirty(); }
// Marks directly, since the IsActive test in SetDirty could drop the request while the component
// is being disabled.
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

void ContentSizeFitter::VisitOwnFields(FieldVisitor& v) {
    Field(v, "horizontalFit", horizontalFit_);
    Field(v, "verticalFit", verticalFit_);
}

void ContentSizeFitter::OnValidate() { SetDirty(); }

}  // namespace engine
