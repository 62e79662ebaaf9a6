#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A graphic that masks and rectangle masks above it clip (unless not maskable).
class MaskableGraphic : public Graphic {
    ENGINE_CLASS(MaskableGraphic, Graphic)
public:
    bool maskable() const { return maskable_; }
    void SetMaskable(bool value) { maskable_ = value; }
    // Whether a Mask on the same object uses this graphic as its shape.
    bool isMaskingGraphic() const;

    void VisitOwnFields(FieldVisitor& v);

protected:
    MaskableGraphic() = default;

private:
    bool maskable_ = true;
};

}  // namespace engine
