/*
 * Adds speed times frame time to stored Euler angles and writes them as the local rotation. Start
 * takes the initial angles and decides whether Update works at all.
 */
#include "Nimbrel/Util/SimpleRotation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"

ENGINE_COMPONENT(Velmora::Util::SimpleRotation)

namespace Velmora::Util {

void SimpleRotation::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_x", _x);
    engine::Field(v, "_y", _y);
    engine::Field(v, "_z", _z);
    engine::Field(v, "_speedX", _speedX);
    engine::Field(v, "_speedY", _speedY);
    engine::Field(v, "_speedZ", _speedZ);
}

void SimpleRotation::Start() {
    _rot = transform()->localEulerAngles();
    const bool noAxis = !_x && !_y && !_z;
    const bool noSpeed = _speedX == 0.0f && _speedY == 0.0f && _speedZ == 0.0f;
    _enableRot = !noAxis && !noSpeed;
}

void SimpleRotation::Update() {
    if (!_enableRot) return;
    const float dt = engine::Time::deltaTime();
    // At speed 90, a frame of 0.5 s adds 45 degrees.
    if (_x) _rot.x += _speedX * dt;
    if (_y) _rot.y += _speedY * dt;
    if (_z) _rot.z += _speedZ * dt;
    // Written from the stored angles, so a local rotation set elsewhere after Start is
    // overwritten.
    transform()->SetLocalRotation(engine::Quaternion::Euler(_rot));
}

}  // namespace Velmora::Util
