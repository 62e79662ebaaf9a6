#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Nimbrel/Util/MathUtil.h"

using Velmora::Util::MathUtil;

namespace {

TEST(MathUtilTest, RepeatAndPingPongWrapIntoTheRange) {
    struct Case {
        double t, length, repeat, pingPong;
    };
    const Case cases[] = {
        {-0.5, 2, 1.5, 0.5}, {3, 2, 1, 1}, {5, 2, 1, 1}, {4, 2, 0, 0}, {0.25, 1, 0.25, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(MathUtil::Repeat(c.t, c.length), c.repeat);
        EXPECT_DOUBLE_EQ(MathUtil::PingPong(c.t, c.length), c.pingPong);
    }
    EXPECT_EQ(MathUtil::Repeat(-1, 4, false), 3);
    EXPECT_EQ(MathUtil::Repeat(5, 4, true), 3);
    EXPECT_EQ(MathUtil::Repeat(std::int64_t{9}, std::int64_t{4}, false), 1);
}

TEST(MathUtilTest, DivRemTruncatesIntegersAndFloorsReals) {
    double r = 0;
    EXPECT_EQ(MathUtil::DivRem(-7.0, 2.0, r), -4.0);
    EXPECT_EQ(r, 1.0);
    float rf = 0;
    EXPECT_EQ(MathUtil::DivRem(7.0f, -2.0f, rf), -4.0f);
    EXPECT_EQ(rf, -1.0f);
    std::int32_t ri = 0;
    EXPECT_EQ(MathUtil::DivRem(-7, 2, ri), -3);
    EXPECT_EQ(ri, -1);
    std::uint64_t ru = 0;
    EXPECT_EQ(MathUtil::DivRem(std::uint64_t{17}, std::uint64_t{5}, ru), 3u);
    EXPECT_EQ(ru, 2u);
}

TEST(MathUtilTest, IntegerLerpTruncatesAndLimitsT) {
    EXPECT_EQ(MathUtil::Lerp(0, 10, 0.99f), 9);
    EXPECT_EQ(MathUtil::Lerp(10, 0, 0.01f), 9);
    EXPECT_EQ(MathUtil::Lerp(0, 10, 2.0f), 10);
    EXPECT_EQ(MathUtil::Lerp(0, 10, -1.0), 0);
    EXPECT_EQ(MathUtil::Lerp(std::int64_t{-10}, std::int64_t{10}, 0.25), -5);
    EXPECT_DOUBLE_EQ(MathUtil::Lerp(1.0, 3.0, 0.5), 2.0);
    EXPECT_EQ(MathUtil::Clamp(5, 7, 3), 7);  // min tested first
    EXPECT_TRUE(MathUtil::IsOdd(-3));
    EXPECT_FALSE(MathUtil::IsOdd(std::uint64_t{4}));
}

TEST(MathUtilTest, PercentBetweenHandlesEqualEnds) {
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(1, 1, 0.5f), 0.0f);
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(1, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(MathUtil::Calc_Percent_Between_A_and_B(2, 4, 3), 0.5f);
    EXPECT_EQ(MathUtil::Calc_Percent_Between_A_and_B(2, 4, 9), 1.0f);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 10, 2.5f, 1, 3), 1.5f);
}

TEST(MathUtilTest, PowIntWrapsLikeThirtyTwoBitArithmetic) {
    EXPECT_EQ(MathUtil::PowInt(2, 31), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(MathUtil::PowInt(5, 0), 1);
    EXPECT_EQ(MathUtil::PowInt(5, -2), 1);
    EXPECT_EQ(MathUtil::PowInt(26, 3), 17576);
    EXPECT_DOUBLE_EQ(MathUtil::PHI, 1.618033988749895);
    EXPECT_DOUBLE_EQ(MathUtil::SQRT2, 1.4142135623730951);
}

}  // namespace
