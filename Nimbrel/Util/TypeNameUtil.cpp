/*
 * Looks a type up in the engine's type registry and falls back to a fixed text when nothing is
 * found.
 */
#include "Nimbrel/Util/TypeNameUtil.h"

#include "engine/core/TypeRegistry.h"

namespace Velmora::Util {

std::string TypeNameUtil::ShortName(std::type_index type) {
    const engine::TypeRegistry::TypeInfo* info = engine::TypeRegistry::Find(type);
    return info != nullptr ? info->shortName : std::string("(unregistered type)");
}

}  // namespace Velmora::Util
