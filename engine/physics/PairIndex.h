#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where each contact of the physics system sits in its list, by pair key: an
// open-addressing table that allocates only when it grows.
class PairIndex {
public:
    static constexpr std::uint32_t kMissing = ~std::uint32_t{0};

    // The value of key, or kMissing.
    std::uint32_t Find(std::uint64_t key) const;
    // Adds key or replaces its value.
    void Set(std::uint64_t key, std::uint32_t value);
    void Erase(std::uint64_t key);
    std::size_t size() const { return size_; }

private:
    // No pair key has two equal halves, so this one is never used.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    struct Slot {
        std::uint64_t key = kEmpty;
        std::uint32_t value = 0;
    };

    std::size_t Home(std::uint64_t key) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t size_ = 0;
};

}  // namespace engine
