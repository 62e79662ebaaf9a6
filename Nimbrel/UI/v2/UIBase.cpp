/*
 * Registers the view base class as an engine component type.
 */
#include "Nimbrel/UI/v2/UIBase.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UIv2::UIBase)
