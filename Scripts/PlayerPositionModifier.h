#pragma once

#include "Scripts/BehaviourBase.h"

// Scene marker without behaviour.
class PlayerPositionModifier : public BehaviourBase {
    ENGINE_CLASS(PlayerPositionModifier, BehaviourBase)
};
