#pragma once

#include <string>
#include <typeindex>

namespace Velmora::Util {

// The name a registered component or settings type goes by in the kit's
// messages and resource paths: its short registered name ("FadeView").
class TypeNameUtil {
public:
    // "(unregistered type)" for a type that never registered.
    static std::string ShortName(std::type_index type);
    template <class T>
    static std::string Of() {
        return ShortName(std::type_index(typeid(T)));
    }
};

}  // namespace Velmora::Util
