#pragma once

// dynamic_cast with the answer remembered per dynamic type. A failed
// dynamic_cast compares type names character by character, which made
// component lookups (GetComponent, FindObjectsOfType, contact delivery) the
// largest cost of a frame. For a given most-derived type the cast either
// fails or moves the pointer by the same offset every time, so one real cast
// per (dynamic type, target type) is enough. Main thread only, like the
// scene graph. A small table of recent types answers most casts before the
// map is consulted.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class T, class From>
T* FastCast(From* object) {
    if (object == nullptr) return nullptr;
    // Offsets of T within each dynamic type seen; NOT_A_T when the cast fails.
    static constexpr std::ptrdiff_t NOT_A_T = static_cast<std::ptrdiff_t>(~(~std::size_t{0} >> 1));
    struct Recent {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static constexpr std::size_t kRecent = 16;  // a power of two
    static Recent recent[kRecent];
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*object);
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (kRecent - 1)];
    if (slot.type != type) {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            T* cast = dynamic_cast<T*>(object);
            const std::ptrdiff_t offset =
                cast == nullptr ? NOT_A_T
                                : reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(
                                                                           dynamic_cast<const void*>(object));
            it = offsets.emplace(type, offset).first;
        }
        slot = {type, it->second};
    }
    if (slot.offset == NOT_A_T) return nullptr;
    // Offsets are kept from the most-derived object, so they hold for every base pointer.
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(dynamic_cast<const void*>(object))) +
                                slot.offset);
}

}  // namespace engine
