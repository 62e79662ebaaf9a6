#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectTransform.h"

namespace Tarvick::Util {

// The black around the fade view's iris: fills its own rectangle (and past
// it) except a circle the size of the hole, a sibling rectangle scaled around
// its centre; a hole scaled to 0 leaves the whole rectangle covered.
class IrisCover : public engine::MaskableGraphic {
    ENGINE_CLASS(IrisCover, engine::MaskableGraphic)

public:
    static constexpr int SEGMENTS = 64;

    void LateUpdate() override;
    void VisitOwnFields(engine::FieldVisitor& v);
    // The hole's radius in this rectangle's space.
    float HoleRadius() const;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    engine::Ref<engine::RectTransform> _hole;
    float _drawnRadius = -1.0f;
};

}  // namespace Tarvick::Util
