/*
 * Turns a runtime type into its short readable name by demangling it and cutting the outer
 * namespace.
 */
#include "Nimbrel/Util/Repository/ResourceHandle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Velmora::Util {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Only the outer name loses its namespace ("Foo<engine::Bar>" stays as it is).
    const std::size_t open = name.find('<');
    // Searching backwards from the first '<' skips any "::" inside template arguments.
    const std::size_t colons = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace Velmora::Util
