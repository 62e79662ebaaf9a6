#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ostrel::Common {

// Copies a target's world rotation onto this object after all per-frame work.
class RotateFixer : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(RotateFixer, Velmora::Util::BehaviourBase)
public:
    void LateUpdate() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Transform> _targetTF;
};

}  // namespace Ostrel::Common
