#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Velmora::UI {

// Scales its object by a curve's factor for _scalingDuration seconds, then
// holds for a random pause in [_intervalMin, _intervalMax] (no pause unless both
// are above 0), and again. A duration of 0 or less holds the curve at its start.
class UISimpleScalerWithInterval : public engine::Behaviour {
    ENGINE_CLASS(UISimpleScalerWithInterval, engine::Behaviour)
public:
    enum class EState : std::int32_t { Scaling = 0, Interval = 1 };

    EState state() const { return _state; }
    float interval() const { return _interval; }
    void SetScaleCurve(engine::AnimationCurve curve) { _scaleCurve = std::move(curve); }
    void SetScalingDuration(float seconds) { _scalingDuration = seconds; }
    void SetInterval(float min, float max) {
        _intervalMin = min;
        _intervalMax = max;
    }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Start() override;
    void Update() override;

private:
    float DrawInterval() const;

    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    float _scalingDuration = 1.0f;
    float _intervalMin = 0.0f;
    float _intervalMax = 0.0f;
    float _curScale = 1.0f;
    float _scaleTimer = 0.0f;
    float _interval = 0.0f;
    float _intervalTimer = 0.0f;
    engine::Vector3 _orgScale = engine::Vector3::one();
    EState _state = EState::Scaling;
};

}  // namespace Velmora::UI

ENGINE_ENUM(Velmora::UI::UISimpleScalerWithInterval::EState, {0, "Scaling"}, {1, "Interval"});
