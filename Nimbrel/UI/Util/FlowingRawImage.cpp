/*
 * Start takes the image's current rectangle as the starting point, and Update shifts its corner by
 * speed times frame time, leaving width and height alone. The offset builds up in _uvRect, which
 * overwrites changes made to the image's rectangle elsewhere.
 */
#include "Nimbrel/UI/Util/FlowingRawImage.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UI::Util::FlowingRawImage)

namespace Velmora::UI::Util {

void FlowingRawImage::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_rawImage", _rawImage);
    engine::Field(v, "_flowingSpeed_X", _flowingSpeed_X);
    engine::Field(v, "_flowingSpeed_Y", _flowingSpeed_Y);
}

void FlowingRawImage::Start() {
    if (_rawImage) _uvRect = _rawImage->uvRect();
}

void FlowingRawImage::Update() {
    if (!_rawImage) return;
    const float dt = engine::Time::deltaTime();
    _uvRect.x += _flowingSpeed_X * dt;
    _uvRect.y += _flowingSpeed_Y * dt;
    _rawImage->SetUvRect(_uvRect);
}

}  // namespace Velmora::UI::Util
