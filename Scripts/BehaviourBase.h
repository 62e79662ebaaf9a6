#pragma once

#include "engine/core/Behaviour.h"

// The game's empty scene-component base.
class BehaviourBase : public engine::Behaviour {
    ENGINE_CLASS(BehaviourBase, engine::Behaviour)
};
