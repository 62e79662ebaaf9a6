/*
 * Alternates between two states in Update: Scaling writes the curve's factor onto the scale
 * recorded by Start, while Interval only counts time and leaves the last scale standing. The pause
 * length is drawn ahead, in Start and again as each pause ends, so the scaling phase already knows
 * whether a pause follows.
 */
#include "Nimbrel/UI/v1/UISimpleScalerWithInterval.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UI::UISimpleScalerWithInterval)

namespace Velmora::UI {

void UISimpleScalerWithInterval::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_scaleCurve", _scaleCurve);
    engine::Field(v, "_scalingDuration", _scalingDuration);
    engine::Field(v, "_intervalMin", _intervalMin);
    engine::Field(v, "_intervalMax", _intervalMax);
}

float UISimpleScalerWithInterval::DrawInterval() const {
    return _intervalMin > 0.0f && _intervalMax > 0.0f ? engine::Random::Range(_intervalMin, _intervalMax) : 0.0f;
}

void UISimpleScalerWithInterval::Start() {
    _scaleTimer = 0.0f;
    _interval = DrawInterval();
    _intervalTimer = 0.0f;
    _orgScale = transform()->localScale();
}

void UISimpleScalerWithInterval::Update() {
    if (_state == EState::Interval) {
        _intervalTimer += engine::Time::deltaTime();
        if (_intervalTimer >= _interval) {
            _interval = DrawInterval();
            _state = EState::Scaling;
        }
        return;
    }
    const bool running = _scalingDuration > 0.0f;
    _curScale = _scaleCurve.Evaluate(running ? _scaleTimer / _scalingDuration : 0.0f);
    transform()->SetLocalScale(_orgScale * _curScale);
    if (!running) return;
    _scaleTimer += engine::Time::deltaTime();
    if (_scaleTimer >= _scalingDuration) {
        // The overshoot goes into the next cycle: with a duration of 1, 1.03 restarts at 0.03.
        _scaleTimer -= _scalingDuration;
        // An interval of 0 runs straight into the next cycle.
        if (_interval > 0.0f) {
            _state = EState::Interval;
            _intervalTimer = 0.0f;
        }
    }
}

}  // namespace Velmora::UI
