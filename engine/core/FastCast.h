#pragma once

// dynamic_cast with the answer remembered per dynamic type. A failed
// dynamic_cast compares type names character by character, which made
// component lookups (GetComponent, FindObjectsOfType, contact delivery) the
// largest cost of a frame. For a given most-derived type the cast either
// fails or moves the pointer by the same offset every time, so one real cast
// per (dynamic type, target type) is enough. Main thread only, like the
// scene graph. A small table of recent types answers most casts inline; the
// map behind it is consulted out of line.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace detail {

// The offset of a failed cast.
inline constexpr std::ptrdiff_t kNotCastable = static_cast<std::ptrdiff_t>(~(~std::size_t{0} >> 1));

struct CastSlot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
};

inline constexpr std::size_t kCastSlots = 64;  // a power of two

// The slot of a dynamic type: type_info objects sit a few words apart, so the
// address is mixed before it picks one of the slots.
inline std::size_t CastSlotIndex(const std::type_info* type) {
    const auto bits = reinterpret_cast<std::uintptr_t>(type) >> 3;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 58) & (kCastSlots - 1);
}

// The real cast, once per dynamic type; its offset from the most-derived object.
template <class T, class From>
[[gnu::noinline]] std::ptrdiff_t CastOffset(From* object, const std::type_info* type) {
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        T* cast = dynamic_cast<T*>(object);
        const std::ptrdiff_t offset =
            cast == nullptr ? kNotCastable
                            : reinterpret_cast<const char*>(cast) -
                                  reinterpret_cast<const char*>(dynamic_cast<const void*>(object));
        it = offsets.emplace(type, offset).first;
    }
    return it->second;
}

}  // namespace detail

template <class T, class From>
inline T* FastCast(From* object) {
    if (object == nullptr) return nullptr;
    static detail::CastSlot recent[detail::kCastSlots];
    const std::type_info* type = &typeid(*object);
    detail::CastSlot& slot = recent[detail::CastSlotIndex(type)];
    if (slot.type != type) slot = {type, detail::CastOffset<T>(object, type)};
    if (slot.offset == detail::kNotCastable) return nullptr;
    // Offsets are kept from the most-derived object, so they hold for every base pointer.
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(dynamic_cast<const void*>(object))) +
                                slot.offset);
}

}  // namespace engine
