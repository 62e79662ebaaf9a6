#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Velmora::Util {

// Spins its object at constant speeds about its local axes, frame by frame.
// Whether it turns at all is decided on its first frame: with no axis
// enabled or every speed 0 it never turns, whatever is set later.
class SimpleRotation : public engine::Behaviour {
    ENGINE_CLASS(SimpleRotation, engine::Behaviour)
public:
    bool EnableX() const { return _x; }
    void SetEnableX(bool value) { _x = value; }
    bool EnableY() const { return _y; }
    void SetEnableY(bool value) { _y = value; }
    bool EnableZ() const { return _z; }
    void SetEnableZ(bool value) { _z = value; }
    // Degrees per second of scaled time.
    float SpeedX() const { return _speedX; }
    void SetSpeedX(float value) { _speedX = value; }
    float SpeedY() const { return _speedY; }
    void SetSpeedY(float value) { _speedY = value; }
    float SpeedZ() const { return _speedZ; }
    void SetSpeedZ(float value) { _speedZ = value; }

    void Start() override;
    void Update() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    bool _x = false;
    bool _y = false;
    bool _z = false;
    float _speedX = 0.0f;
    float _speedY = 0.0f;
    float _speedZ = 0.0f;
    bool _enableRot = false;
    // Local Euler angles in degrees, never wrapped.
    engine::Vector3 _rot = engine::Vector3::zero();
};

}  // namespace Velmora::Util
