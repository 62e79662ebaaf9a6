/*
 * Stores layout values for one object and asks for a rebuild when they change. Each setter goes
 * through Assign, and a real change leads to SetDirty, which hands the rectangle to
 * LayoutRebuilder. Enabling, disabling, reparenting and validation mark it too, as they can alter
 * the layout without a setter call.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

ENGINE_COMPONENT(engine::LayoutElement)

namespace engine {

namespace {

template <class T>
bool Assign(T& field, T value) {
    // Reports whether the field changed, so setting the same value again costs no rebuild.
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

LayoutElement::~LayoutElement() = default;

void LayoutElement::SetDirty() {
    // An inactive element needs no mark: OnEnable makes one when it comes back.
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (Assign(ignoreLayout_, value)) SetDirty();
}
void LayoutElement::SetMinWidth(float value) {
    if (Assign(minWidth_, value)) SetDirty();
}
void LayoutElement::SetMinHeight(float value) {
    if (Assign(minHeight_, value)) SetDirty();
}
void LayoutElement::SetPreferredWidth(float value) {
    if (Assign(preferredWidth_, value)) SetDirty();
}
void LayoutElement::SetPreferredHeight(float value) {
    if (Assign(preferredHeight_, value)) SetDirty();
}
void LayoutElement::SetFlexibleWidth(float value) {
    if (Assign(flexibleWidth_, value)) SetDirty();
}
void LayoutElement::SetFlexibleHeight(float value) {
    if (Assign(flexibleHeight_, value)) SetDirty();
}
void LayoutElement::SetLayoutPriority(int value) {
    if (Assign(layoutPriority_, value)) SetDirty();
}

void LayoutElement::Awake() { RequireRectTransform(); }
void LayoutElement::OnEnable() { SetDirty(); }
// Calls the rebuilder directly because the active check in SetDirty could drop the mark while the
// element is being disabled.
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }
void LayoutElement::OnTransformParentChanged() { SetDirty(); }

void LayoutElement::VisitOwnFields(FieldVisitor& v) {
    Field(v, "ignoreLayout", ignoreLayout_);
    Field(v, "minWidth", minWidth_);
    Field(v, "minHeight", minHeight_);
    Field(v, "preferredWidth", preferredWidth_);
    Field(v, "preferredHeight", preferredHeight_);
    Field(v, "flexibleWidth", flexibleWidth_);
    Field(v, "flexibleHeight", flexibleHeight_);
    Field(v, "layoutPriority", layoutPriority_);
}

// Validation does not say which field changed, so it marks in every case.
void LayoutElement::OnValidate() { SetDirty(); }

}  // namespace engine
