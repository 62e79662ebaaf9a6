#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ostrel::Common {

// Copies a target's world rotation onto this object after all per-frame work.
class RotateFixer : public Velmora::Util::BehaviourBase {
public:
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> _targetTF;
};

}  // namespace Ostrel::Common
