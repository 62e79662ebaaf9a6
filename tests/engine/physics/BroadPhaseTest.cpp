// The hash-grid broadphase reports exactly the overlapping marked pairs, once each.

#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Pairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

Pairs BruteForce(const std::vector<BroadPhase::Box>& boxes) {
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    Pairs out;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            if (!a.marked && !b.marked) continue;
            if (!finite(a.min) || !finite(a.max) || !finite(b.min) || !finite(b.max)) continue;
            bool touch = a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
                         a.min.z <= b.max.z && b.min.z <= a.max.z;
            if (touch) out.emplace(i, j);
        }
    }
    return out;
}

void ExpectSameAsBruteForce(const std::vector<BroadPhase::Box>& boxes) {
    BroadPhase broad;
    std::vector<BroadPhase::IndexPair> found;
    broad.FindPairs(boxes, found);
    Pairs unique(found.begin(), found.end());
    EXPECT_EQ(unique.size(), found.size()) << "a pair was reported twice";
    EXPECT_EQ(unique, BruteForce(boxes));
}

TEST(BroadPhaseTest, MixedSizesMatchBruteForce) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.1f, 2.5f);
    std::bernoulli_distribution marked(0.3);
    std::vector<BroadPhase::Box> boxes;
    for (int i = 0; i < 800; ++i) {
        Vector3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        Vector3 h(size(rng), size(rng), size(rng));
        boxes.push_back({c - h, c + h, marked(rng)});
    }
    // Large boxes bypass the grid; one of them is marked, one is not.
    boxes.push_back({{-30, -1, -30}, {30, 1, 30}, false});
    boxes.push_back({{-5, -50, -5}, {5, 50, 5}, true});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    boxes.push_back({{nan, 0, 0}, {nan, 1, 1}, true});
    boxes.push_back({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1}, true});
    ExpectSameAsBruteForce(boxes);
}

TEST(BroadPhaseTest, BoxesTouchingOnCellBordersPairOnce) {
    // Unit boxes in a chain share faces; the cell size is twice their size, so
    // many pairs share faces exactly on cell borders.
    std::vector<BroadPhase::Box> boxes;
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>(i);
        boxes.push_back({{x, 0, 0}, {x + 1, 1, 1}, i % 3 == 0});
        boxes.push_back({{x, 1, 0}, {x + 1, 2, 1}, i % 2 == 0});
    }
    ExpectSameAsBruteForce(boxes);
}

TEST(BroadPhaseTest, FarAwayAndEmptyInputs) {
    ExpectSameAsBruteForce({});
    ExpectSameAsBruteForce({{{1e30f, 0, 0}, {1e30f, 1, 1}, true}, {{-1e30f, 0, 0}, {-1e30f, 1, 1}, true}});
    ExpectSameAsBruteForce({{{1e9f, 0, 0}, {1e9f + 1e3f, 1, 1}, true}, {{1e9f + 5e2f, 0, 0}, {1e9f + 6e2f, 1, 1}, false}});
}

}  // namespace
}  // namespace engine
