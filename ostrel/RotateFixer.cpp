/*
 * Keeps an object's world rotation equal to a target's by overwriting it in every LateUpdate;
 * without a target the rotation is left alone.
 */
#include "ostrel/RotateFixer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace Ostrel::Common {

void RotateFixer::LateUpdate() {
    if (engine::Transform* target = _targetTF.get()) transform()->SetRotation(target->rotation());
}

void RotateFixer::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_targetTF", _targetTF);
}

}  // namespace Ostrel::Common

ENGINE_COMPONENT(Ostrel::Common::RotateFixer)
