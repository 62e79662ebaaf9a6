#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips everything below to its rectangle (less the padding), without a
// stencil: graphics wholly outside are culled (not drawn, not hit), the rest
// get a clip rectangle. Nested rectangle masks intersect.
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
    ENGINE_CLASS(RectMask2D, UIBehaviour)
public:
    ~RectMask2D() override;

    // Left, bottom, right, top; positive values shrink the clip area.
    const Vector4& padding() const { return padding_; }
    void SetPadding(const Vector4& value) { padding_ = value; }

    // The clip area in world space (axis-aligned around the rectangle's corners).
    Rect worldClipRect() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    Vector4 padding_;
};

}  // namespace engine
