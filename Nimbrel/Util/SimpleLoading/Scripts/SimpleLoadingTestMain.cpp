/*
 * Registers the test scene's component with the engine's type registry.
 */
#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingTestMain.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::SimpleLoadingTestMain)
