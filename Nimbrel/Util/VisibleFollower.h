#pragma once

#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Velmora::Util {

// Shows its followers one frame after its object is enabled and hides them at
// once when it is disabled.
class VisibleFollower : public BehaviourBase {
    ENGINE_CLASS(VisibleFollower, BehaviourBase)

public:
    void OnEnable() override;
    void OnDisable() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Routine Co_Show();
    void SetFollowersActive(bool value);

    std::vector<engine::Ref<engine::GameObject>> _followers;
};

}  // namespace Velmora::Util
