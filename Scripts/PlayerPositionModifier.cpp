/*
 * Registers a component type that adds no behaviour of its own.
 */
#include "Scripts/PlayerPositionModifier.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(PlayerPositionModifier)
