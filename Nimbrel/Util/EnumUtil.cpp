/*
 * Logs the error that the header's templates raise before they return the zero value.
 */
#include "Nimbrel/Util/EnumUtil.h"

#include <string>

#include "engine/core/Debug.h"

namespace Velmora::Util {

void EnumUtil::LogNoValues(std::string_view typeName) {
    engine::Debug::LogError("[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: " + std::string(typeName));
}

}  // namespace Velmora::Util
