/*
 * Exercises the static random generator, whose single shared state feeds all the draws. Each test
 * seeds it first with InitState, so its results repeat from run to run and don't depend on which
 * tests ran before. The tests pin down replay from a seed or a saved state, integer ranges that
 * leave out the maximum, closed float ranges, and the lengths of the geometric draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, SameSeedSameSequenceAndStateRestores) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::value());
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::value(), a[static_cast<std::size_t>(i)]);

    // Saved 20 draws after seeding, so a restore must resume mid-sequence and not at the seed. The
    // two draws are then repeated in the same order, because both depend on the shared state.
    Random::State saved = Random::state();
    int x = Random::Range(0, 1000);
    float y = Random::Range(-5.0f, 5.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), x);
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), y);

    Random::InitState(43);
    bool differs = false;
    // One difference in 20 is enough, so a value that happens to match doesn't fail the test.
    for (int i = 0; i < 20; ++i) differs |= Random::value() != a[static_cast<std::size_t>(i)];
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::InitState(7);
    struct Row {
        int min, max;
    };
    // {5, 6} leaves 5 as the sole result, and {10, 10} is an empty range that must return min.
    for (Row r : {Row{0, 3}, Row{-2, 2}, Row{5, 6}, Row{10, 10}}) {
        // The extra slot keeps the vector non-empty when min equals max. For {-2, 2} it has 5
        // slots, and -2 lands in slot 0.
        std::vector<int> hits(static_cast<std::size_t>(r.max - r.min + 1), 0);
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(r.min, r.max);
            if (r.min == r.max) {
                EXPECT_EQ(v, r.min);
                continue;
            }
            // These are ASSERTs because a value out of range would index outside hits below.
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            ++hits[static_cast<std::size_t>(v - r.min)];
        }
        for (int v = r.min; v < r.max; ++v) EXPECT_GT(hits[static_cast<std::size_t>(v - r.min)], 0) << v;
    }
    // Reversed bounds give (max, min].
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(3, 0);
        EXPECT_GT(v, 0);
        EXPECT_LE(v, 3);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::InitState(1);
    // Each starts at the opposite end, so the first draw replaces both unless it is exactly 0 or
    // 1.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // With 200000 uniform draws, about 20 are expected within 1e-4 of each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(RandomTest, GeometricDraws) {
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        // The small margins absorb float rounding. The onUnitSphere check is two-sided, since its
        // points must lie on the surface and not merely inside it.
        EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    }
}
