#pragma once

#include <string>

#include "Nimbrel/Util/TypeNameUtil.h"

namespace Velmora::Util {

// Where the kit looks for the settings asset of a type.
class SettingAssetHelper {
public:
    static constexpr const char* ROOT = "Velmora/";

    // "Velmora/" + the type's short registered name.
    template <class T>
    static std::string GetDefaultResourcePath() {
        return ROOT + TypeNameUtil::Of<T>();
    }
};

}  // namespace Velmora::Util
