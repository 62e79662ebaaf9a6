#pragma once

#include "engine/core/Behaviour.h"

namespace Velmora::UI {

// Spins a UI element about its screen-facing axis at a constant speed,
// starting from angle 0 (whatever z rotation the element had).
class UISimpleRotation : public engine::Behaviour {
    ENGINE_CLASS(UISimpleRotation, engine::Behaviour)
public:
    // Degrees per second of scaled time; positive turns the engine's positive z way.
    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float value) { _rotationSpeed = value; }

    void Update() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    float _rotationSpeed = 0.0f;
    // Kept in 0..360 (one correction per frame).
    float _rot = 0.0f;
};

}  // namespace Velmora::UI
