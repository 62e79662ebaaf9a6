#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Velmora::UI {

// Pulses its object's scale between a minimum and a maximum factor along a
// curve, repeating every _scalingDuration seconds. A duration of 0 or less holds
// the curve at its start.
class UISimpleScaler : public engine::Behaviour {
    ENGINE_CLASS(UISimpleScaler, engine::Behaviour)
public:
    float MinScale() const { return _minScale; }
    void SetMinScale(float value) { _minScale = value; }
    // Read once, on the first frame: later changes do not widen the range.
    float MaxScale() const { return _maxScale; }
    void SetMaxScale(float value) { _maxScale = value; }
    void SetScalingDuration(float seconds) { _scalingDuration = seconds; }
    void SetScaleCurve(engine::AnimationCurve curve) { _scaleCurve = std::move(curve); }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;
    void Update() override;

private:
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    float _scalingDuration = 1.0f;
    float _curScale = 1.0f;
    float _scaleDist = 0.0f;
    float _timer = 0.0f;
    engine::Vector3 _orgScale = engine::Vector3::one();
};

}  // namespace Velmora::UI
