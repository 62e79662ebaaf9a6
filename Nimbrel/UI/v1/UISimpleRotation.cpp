/*
 * Accumulates an angle frame by frame and writes it as the whole local rotation, so x and y
 * rotation become 0.
 */
#include "Nimbrel/UI/v1/UISimpleRotation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"

ENGINE_COMPONENT(Velmora::UI::UISimpleRotation)

namespace Velmora::UI {

void UISimpleRotation::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_rotationSpeed", _rotationSpeed);
}

void UISimpleRotation::Update() {
    float angle = _rot + engine::Time::deltaTime() * _rotationSpeed;
    // From 359 a step of 3 gives 362, stored as 2; exactly 360 stays as it is.
    if (angle < 0.0f) {
        angle += 360.0f;
    } else if (angle > 360.0f) {
        angle -= 360.0f;
    }
    _rot = angle;
    transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

}  // namespace Velmora::UI
