/*
 * Registers the empty component type that ResolutionChecker attaches to its host object.
 */
#include "ostrel/RcMono.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Ostrel::Common::RcMono)
