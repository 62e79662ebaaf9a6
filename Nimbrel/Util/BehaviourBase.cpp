/*
 * Passes the empty component base to the engine's component registration macro.
 */
#include "Nimbrel/Util/BehaviourBase.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::BehaviourBase)
