// The broadphase reports exactly the overlapping pairs with a moved box that
// its filters let pair, once each, step after step, and answers box queries.

#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Pairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Touch(const Vector3& amin, const Vector3& amax, const Vector3& bmin, const Vector3& bmax) {
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// The broadphase next to a plain list of the same boxes, checked against each other.
class Checked {
public:
    struct Box {
        Vector3 min;
        Vector3 max;
        BroadPhase::Filter filter;
    };

    void Set(std::uint32_t id, const Vector3& min, const Vector3& max, BroadPhase::Filter filter = {}) {
        broad.Set(id, min, max, filter);
        if (Finite(min) && Finite(max)) {
            boxes[id] = {min, max, filter};
            moved.insert(id);
        } else {
            boxes.erase(id);
        }
    }
    void Remove(std::uint32_t id) {
        broad.Remove(id);
        boxes.erase(id);
    }

    Pairs Expected() const {
        Pairs out;
        for (const auto& [i, a] : boxes) {
            for (const auto& [j, b] : boxes) {
                if (j <= i || (!moved.count(i) && !moved.count(j))) continue;
                if (a.filter.solid && b.filter.solid) continue;
                if ((a.filter.ignores & b.filter.layerBit) || (b.filter.ignores & a.filter.layerBit)) continue;
                if (Touch(a.min, a.max, b.min, b.max)) out.emplace(i, j);
            }
        }
        return out;
    }

    // One step: the pairs found are the expected ones, each once.
    void ExpectPairs() {
        std::vector<BroadPhase::IndexPair> found;
        broad.FindPairs(found);
        Pairs unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "a pair was reported twice";
        EXPECT_EQ(unique, Expected());
        moved.clear();
        EXPECT_EQ(broad.size(), boxes.size());
    }

    void ExpectQuery(const Vector3& min, const Vector3& max) const {
        std::vector<std::uint32_t> found;
        broad.Query(min, max, found);
        std::set<std::uint32_t> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "a box was reported twice";
        std::set<std::uint32_t> expected;
        for (const auto& [id, b] : boxes) {
            if (Touch(min, max, b.min, b.max)) expected.insert(id);
        }
        EXPECT_EQ(unique, expected);
    }

    BroadPhase broad;
    std::map<std::uint32_t, Box> boxes;
    std::set<std::uint32_t> moved;
};

TEST(BroadPhaseTest, MovingBoxesOfMixedSizesMatchBruteForceStepAfterStep) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Checked c;
    // Sizes from 0.01 to 25: small bodies and large sensors together, a few solids, three layers.
    auto place = [&](std::uint32_t id) {
        const Vector3 centre(pos(rng), pos(rng) * 0.1f, pos(rng));
        const float size = 0.01f * std::pow(2500.0f, unit(rng) * unit(rng));
        const Vector3 half(size * (0.2f + unit(rng)), size * (0.2f + unit(rng)), size * (0.2f + unit(rng)));
        BroadPhase::Filter f;
        f.layerBit = 1u << (id % 3);
        f.ignores = id % 3 == 2 ? 0b110u : 0u;
        f.solid = id % 4 == 0;
        c.Set(id, centre - half, centre + half, f);
    };
    for (std::uint32_t id = 0; id < 600; ++id) place(id);
    // Boxes larger than any level, and non-finite ones that pair with nothing.
    c.Set(600, {-1e30f, -1, -1e30f}, {1e30f, 1, 1e30f});
    c.Set(601, {-5, -50, -5}, {5, 50, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    c.Set(602, {nan, 0, 0}, {nan, 1, 1});
    c.Set(603, {0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1});
    c.ExpectPairs();
    for (int step = 0; step < 30; ++step) {
        // Some drift a little, some jump, some leave and come back.
        for (std::uint32_t id = 0; id < 600; ++id) {
            const float r = unit(rng);
            if (r < 0.1f) {
                Checked::Box b = c.boxes.count(id) ? c.boxes[id] : Checked::Box{};
                const Vector3 d((unit(rng) - 0.5f) * 0.6f, 0.0f, (unit(rng) - 0.5f) * 0.6f);
                if (c.boxes.count(id)) c.Set(id, b.min + d, b.max + d, b.filter);
            } else if (r < 0.12f) {
                place(id);
            } else if (r < 0.13f) {
                c.Remove(id);
            }
        }
        if (step == 10) c.Set(601, {-5, -50, -5}, {6, 50, 5});
        if (step == 20) c.Set(600, {0, 0, 0}, {nan, 1, 1});  // becomes unusable: removed
        c.ExpectPairs();
        c.ExpectQuery({pos(rng), -1, pos(rng)}, {pos(rng) + 30.0f, 1, pos(rng) + 30.0f});
    }
    c.ExpectQuery({-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f});
}

TEST(BroadPhaseTest, BoxesTouchingOnCellBordersPairOnce) {
    // Unit boxes in a chain share faces, many of them exactly on cell borders.
    Checked c;
    for (std::uint32_t i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i);
        c.Set(2 * i, {x, 0, 0}, {x + 1, 1, 1});
        c.Set(2 * i + 1, {x, 1, 0}, {x + 1, 2, 1});
    }
    c.ExpectPairs();
    // Only some move (onto the same place): pairs among unmoved boxes are not reported again.
    for (std::uint32_t i = 0; i < 40; i += 3) {
        const float x = static_cast<float>(i);
        c.Set(2 * i, {x, 0, 0}, {x + 1, 1, 1});
    }
    c.ExpectPairs();
    c.ExpectQuery({3, 1, 0}, {3, 1, 0});
}

TEST(BroadPhaseTest, LayerFiltersAndSolidsNeverPair) {
    Checked c;
    BroadPhase::Filter sensor{1u << 8, 1u << 10, false};  // ignores residents
    BroadPhase::Filter resident{1u << 10, 0, false};
    BroadPhase::Filter wall{1u << 0, 0, true};
    c.Set(0, {0, 0, 0}, {10, 2, 10}, sensor);
    c.Set(1, {1, 0, 1}, {2, 2, 2}, resident);
    c.Set(2, {3, 0, 3}, {4, 2, 4}, wall);
    c.Set(3, {3, 0, 3}, {4, 2, 4}, wall);
    c.Set(4, {5, 0, 5}, {6, 2, 6}, resident);
    EXPECT_EQ(c.Expected(), (Pairs{{0, 2}, {0, 3}}));
    c.ExpectPairs();
    // The sensor now ignores nothing: the same boxes, set again with the new filter, pair.
    c.Set(0, {0, 0, 0}, {10, 2, 10}, {1u << 8, 0, false});
    c.ExpectPairs();
}

TEST(BroadPhaseTest, FarAwayAndEmptyInputs) {
    Checked c;
    c.ExpectPairs();
    c.Set(0, {1e30f, 0, 0}, {1e30f, 1, 1});
    c.Set(1, {-1e30f, 0, 0}, {-1e30f, 1, 1});
    c.Set(2, {1e9f, 0, 0}, {1e9f + 1e3f, 1, 1});
    c.Set(3, {1e9f + 5e2f, 0, 0}, {1e9f + 6e2f, 1, 1});
    c.Set(4, {1e9f + 5e2f, 0, 0}, {1e9f + 5e2f, 0, 0});  // a point
    c.ExpectPairs();
    c.Remove(2);
    c.Remove(2);
    c.Set(3, {1e9f + 5e2f, 0, 0}, {1e9f + 6e2f, 1, 1});
    c.ExpectPairs();
    c.ExpectQuery({1e9f, 0, 0}, {1e9f + 1e3f, 1, 1});
}

}  // namespace
}  // namespace engine
