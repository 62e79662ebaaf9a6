/*
 * Ties a mask to the graphic on its own object and to pointer hits. Enabling, disabling or
 * changing the visibility of the graphic marks that graphic's material dirty, while hit tests
 * compare the point with the rectangle and not with the graphic's shape.
 */
#include "engine/ui/Mask.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

ENGINE_COMPONENT(engine::Mask)

namespace engine {

Mask::~Mask() = default;

void Mask::SetShowMaskGraphic(bool value) {
    if (showMaskGraphic_ == value) return;
    showMaskGraphic_ = value;
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const { return IsActive() && graphic() != nullptr; }

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    // A disabled mask must let every point through, or it would still block hits.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Mask::Awake() { RequireRectTransform(); }

void Mask::OnEnable() {
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnDisable() {
    if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::VisitOwnFields(FieldVisitor& v) {
    Field(v, "showMaskGraphic", showMaskGraphic_);
}

}  // namespace engine
