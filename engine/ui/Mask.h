#pragma once

#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

// Clips everything below to the shape of the graphic on its object (a
// stencil the renderer draws); the pointer cannot hit masked children
// outside the mask's rectangle. Needs a graphic on the same object.
class Mask : public UIBehaviour, public ICanvasRaycastFilter {
    ENGINE_CLASS(Mask, UIBehaviour)
public:
    ~Mask() override;

    // Whether the mask's own graphic is drawn.
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value);
    Graphic* graphic() const;
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
