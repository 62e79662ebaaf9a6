#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/RawImage.h"

namespace Velmora::UI::Util {

// Scrolls a raw image's texture rectangle at a constant speed (texture units per
// second); the texture's wrap mode repeats it.
class FlowingRawImage : public engine::Behaviour {
    ENGINE_CLASS(FlowingRawImage, engine::Behaviour)
public:
    void SetRawImage(engine::RawImage* image) { _rawImage = engine::Ref<engine::RawImage>(image); }
    void SetSpeed(float x, float y) {
        _flowingSpeed_X = x;
        _flowingSpeed_Y = y;
    }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RawImage> _rawImage;
    float _flowingSpeed_X = -0.1f;
    float _flowingSpeed_Y = 0.1f;
    engine::Rect _uvRect;
};

}  // namespace Velmora::UI::Util
