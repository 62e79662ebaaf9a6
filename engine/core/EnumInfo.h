#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumMember {
    std::int64_t value;
    std::string_view name;
};

// The members of an enumeration, in declaration order, with their identifier texts.
struct EnumInfo {
    std::string_view typeName;
    std::vector<EnumMember> members;

    const EnumMember* FindByName(std::string_view name) const {
        for (const auto& m : members) {
            if (m.name == name) return &m;
        }
        return nullptr;
    }
    const EnumMember* FindByValue(std::int64_t value) const {
        for (const auto& m : members) {
            if (m.value == value) return &m;
        }
        return nullptr;
    }
};

// Specialised for every reflected enumeration (see ENGINE_ENUM).
template <class E>
struct EnumReflection;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires { EnumReflection<E>::Info(); };

template <class E>
    requires ReflectedEnum<E>
const EnumInfo& EnumInfoOf() {
    return EnumReflection<E>::Info();
}

// The identifier text of a value, or its number when it has no name.
template <class E>
    requires ReflectedEnum<E>
std::string EnumName(E value) {
    const auto* m = EnumInfoOf<E>().FindByValue(static_cast<std::int64_t>(value));
    return m ? std::string(m->name) : std::to_string(static_cast<std::int64_t>(value));
}

template <class E>
    requires ReflectedEnum<E>
bool TryParseEnum(std::string_view name, E& out) {
    const auto* m = EnumInfoOf<E>().FindByName(name);
    if (!m) return false;
    out = static_cast<E>(m->value);
    return true;
}

}  // namespace engine

// Declares the member table of an enumeration, at global scope:
//   ENGINE_ENUM(EPlaceType, {0, "Unknown"}, {1, "BellBoard"}, {2, "HidingPlace"})
#define ENGINE_ENUM(Type, ...)                                                 \
    template <>                                                                \
    struct engine::EnumReflection<Type> {                                      \
        static const engine::EnumInfo& Info() {                                \
            static const engine::EnumInfo info{#Type, {__VA_ARGS__}};          \
            return info;                                                       \
        }                                                                      \
    }
