// The contacts' pair index agrees with a plain map through many additions,
// replacements and removals (removals shift later entries back).

#include "engine/physics/PairIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace engine {
namespace {

TEST(PairIndexTest, AgreesWithAMapThroughGrowthAndRemovals) {
    std::mt19937 rng(5);
    // Few distinct slots, so that keys collide and cluster.
    std::uniform_int_distribution<std::uint32_t> slot(0, 60);
    PairIndex index;
    std::map<std::uint64_t, std::uint32_t> expected;
    for (int round = 0; round < 20000; ++round) {
        std::uint32_t a = slot(rng), b = slot(rng);
        if (a == b) continue;
        if (a > b) std::swap(a, b);
        const std::uint64_t key = (std::uint64_t{a} << 32) | b;
        if (rng() % 3 == 0) {
            index.Erase(key);
            expected.erase(key);
        } else {
            const auto value = static_cast<std::uint32_t>(round);
            index.Set(key, value);
            expected[key] = value;
        }
        if (round % 500 == 0) {
            for (std::uint32_t x = 0; x <= 60; ++x) {
                for (std::uint32_t y = x + 1; y <= 60; ++y) {
                    const std::uint64_t k = (std::uint64_t{x} << 32) | y;
                    auto it = expected.find(k);
                    ASSERT_EQ(index.Find(k), it == expected.end() ? PairIndex::kMissing : it->second) << x << " " << y;
                }
            }
        }
    }
    EXPECT_EQ(index.size(), expected.size());
    index.Erase((std::uint64_t{7} << 32) | 99);  // never added
    EXPECT_EQ(index.size(), expected.size());
}

}  // namespace
}  // namespace engine
