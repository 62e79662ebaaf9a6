/*
 * Maps 64-bit keys to 32-bit values by linear probing: a search starts at the key's hashed slot
 * and walks forward, wrapping, until it meets the key or an empty slot. Growing before the table
 * passes half full guarantees that empty slot.
 */
#include "engine/physics/PairIndex.h"

namespace engine {

std::size_t PairIndex::Home(std::uint64_t key) const {
    // The mask keeps low bits, which in a product depend only on the key's low bits, so the shift
    // folds higher ones in.
    std::uint64_t h = key * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::uint32_t PairIndex::Find(std::uint64_t key) const {
    if (slots_.empty()) return kMissing;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) return slots_[i].value;
        if (slots_[i].key == kEmpty) return kMissing;
    }
}

void PairIndex::Set(std::uint64_t key, std::uint32_t value) {
    // With 64 slots, the 33rd key finds 66 > 64 and doubles the table first.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    while (slots_[i].key != key && slots_[i].key != kEmpty) i = (i + 1) & mask;
    if (slots_[i].key == kEmpty) ++size_;
    slots_[i] = {key, value};
}

void PairIndex::Erase(std::uint64_t key) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
        if (slots_[i].key == kEmpty) return;
        i = (i + 1) & mask;
    }
    // Shift back the entries after it that would not be found past the hole.
    for (std::size_t j = (i + 1) & mask; slots_[j].key != kEmpty; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j].key);
        // True when home lies cyclically in (i, j]: with i = 62 and j = 1, home 63 stays and home
        // 62 moves.
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
    --size_;
}

void PairIndex::Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (const Slot& s : old) {
        if (s.key != kEmpty) Set(s.key, s.value);
    }
}

}  // namespace engine
