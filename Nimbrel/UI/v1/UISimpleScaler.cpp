/*
 * Start records the object's own scale and the range of factors; Update multiplies that recorded
 * scale by the curve's factor, so frames do not compound.
 */
#include "Nimbrel/UI/v1/UISimpleScaler.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UI::UISimpleScaler)

namespace Velmora::UI {

void UISimpleScaler::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_scaleCurve", _scaleCurve);
    engine::Field(v, "_minScale", _minScale);
    engine::Field(v, "_maxScale", _maxScale);
    engine::Field(v, "_scalingDuration", _scalingDuration);
}

void UISimpleScaler::Start() {
    _timer = 0.0f;
    _curScale = _minScale;
    _scaleDist = _maxScale - _minScale;
    _orgScale = transform()->localScale();
}

void UISimpleScaler::Update() {
    const float t = _scalingDuration > 0.0f ? _timer / _scalingDuration : 0.0f;
    // From 1 to 1.5 with a linear curve, halfway gives 1 + 0.5 * 0.5 = 1.25.
    _curScale = _minScale + _scaleDist * _scaleCurve.Evaluate(t);
    transform()->SetLocalScale(_orgScale * _curScale);
    if (!(_scalingDuration > 0.0f)) return;
    _timer += engine::Time::deltaTime();
    // Subtracting keeps the overshoot: with a duration of 1, 1.02 continues at 0.02.
    if (_timer > _scalingDuration) _timer -= _scalingDuration;
}

}  // namespace Velmora::UI
