#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"

namespace Velmora::Util {

// Random values of an enumeration declared with ENGINE_ENUM, drawn with the
// engine's generator.
class EnumUtil {
public:
    static constexpr int MAX_DRAW_COUNT = 20;

    // One of the declared values, each with equal chance; the zero value (and
    // a logged error) when the enumeration declares none.
    template <class T>
        requires engine::ReflectedEnum<T>
    static T GetRandomValue() {
        const auto& members = engine::EnumInfoOf<T>().members;
        if (members.empty()) {
            LogNoValues(engine::EnumInfoOf<T>().typeName);
            return T{};
        }
        const int index = engine::Random::Range(0, static_cast<int>(members.size()));
        return static_cast<T>(members[static_cast<std::size_t>(index)].value);
    }

    template <class T>
        requires engine::ReflectedEnum<T>
    static T GetRandomValueWithIgnoreValue(T ignoreValue) {
        return GetRandomValueWithIgnoreValues<T>(std::vector<T>{ignoreValue});
    }

    // Up to MAX_DRAW_COUNT draws for a value not in `ignoreValues`; after that
    // one of the remaining declared values, and the zero value (with the
    // logged error) only when every declared value is ignored.
    template <class T>
        requires engine::ReflectedEnum<T>
    static T GetRandomValueWithIgnoreValues(const std::vector<T>& ignoreValues) {
        const auto ignored = [&](T v) { return std::find(ignoreValues.begin(), ignoreValues.end(), v) != ignoreValues.end(); };
        const auto& info = engine::EnumInfoOf<T>();
        if (info.members.empty()) {
            LogNoValues(info.typeName);
            return T{};
        }
        for (int draw = 0; draw < MAX_DRAW_COUNT; ++draw) {
            const T value = GetRandomValue<T>();
            if (ignoreValues.empty() || !ignored(value)) return value;
        }
        std::vector<T> allowed;
        for (const auto& m : info.members) {
            if (!ignored(static_cast<T>(m.value))) allowed.push_back(static_cast<T>(m.value));
        }
        if (allowed.empty()) {
            LogNoValues(info.typeName);
            return T{};
        }
        return allowed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allowed.size())))];
    }

private:
    static void LogNoValues(std::string_view typeName);
};

}  // namespace Velmora::Util
