/*
 * Checks the scalar math helpers: constants, saturating and wrapping arithmetic, rounding,
 * interpolation, smoothing, powers of two, gamma and noise. Most tests loop over a table of inputs
 * and expected results, many of them at a boundary such as a half, a full turn or the end of the
 * int range. Only SmoothDamp and SmoothDampAngle carry state between calls, in a velocity variable
 * that the caller owns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// Shared row for functions of two floats. For Repeat and PingPong b is the length; for DeltaAngle
// a and b are the start and end angles.
struct Binary {
    float a;
    float b;
    float expected;
};

TEST(MathfTest, Constants) {
    // This is the smallest positive denormal, not the far larger numeric_limits epsilon, which is
    // the gap between 1 and the next float.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0.0f);
}

TEST(MathfTest, SaturatingAddStopsAtTheEndsOfTheIntRange) {
    // Operands of opposite sign cannot overflow, so INT_MAX + INT_MIN must give the true sum, -1.
    const struct {
        int a, b, expected;
    } cases[] = {
        {1, 2, 3},           {-5, 3, -2},        {INT_MAX, 1, INT_MAX},     {INT_MAX - 2, 7, INT_MAX},
        {INT_MAX, 0, INT_MAX}, {INT_MIN, -1, INT_MIN}, {INT_MIN + 1, -5, INT_MIN}, {INT_MAX, INT_MIN, -1},
        {INT_MIN, INT_MAX, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
        EXPECT_EQ(Mathf::SaturatingAdd(c.b, c.a), c.expected) << c.b << " + " << c.a;
    }
    // Evaluated by the compiler, where signed overflow is an error, so the function must detect
    // the limit without ever overflowing.
    static_assert(Mathf::SaturatingAdd(INT_MAX, INT_MAX) == INT_MAX);
}

TEST(MathfTest, Repeat) {
    // Negative input wraps upwards: -7 with length 3 becomes -7 + 9 = 2, where fmod would give -1.
    const std::vector<Binary> cases = {
        {0, 3, 0}, {2.5f, 3, 2.5f}, {3, 3, 0}, {7.5f, 3, 1.5f}, {-0.5f, 3, 2.5f}, {-3, 3, 0}, {-7, 3, 2},
        {370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {100, 90, 10}, {-10, 90, 80}, {90, 90, 0},
        // Rounding would put these just below zero.
        {-409.900024f, 0.1f, 0}, {898.495483f, 6.28318548f, 0},
    };
    for (const Binary& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " % " + std::to_string(c.b));
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f);
        float r = Mathf::Repeat(c.a, c.b);
        // The tolerance above would accept a result slightly below zero, so the sign is checked
        // separately.
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, c.b);
    }
    // Tiny negatives round up to length, never past it.
    EXPECT_LE(Mathf::Repeat(-1e-7f, 360.0f), 360.0f);
}

TEST(MathfTest, PingPong) {
    // The pattern repeats every 2 * length. With length 2, 5.5 wraps to 1.5, and 3 is on the way
    // back down, giving 4 - 3 = 1. -1 wraps to 3 and also gives 1.
    const std::vector<Binary> cases = {
        {0, 2, 0}, {0.5f, 2, 0.5f}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}, {-3, 2, 1},
    };
    for (const Binary& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(MathfTest, DeltaAngleIsInMinus180To180) {
    // Whole turns are removed and the shorter way is taken: 10 to 350 is 340, hence -20. An exact
    // half turn is reported as +180 in either direction, so -180 never appears.
    const std::vector<Binary> cases = {
        {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {1080, 90, 90}, {-720, -45, -45}, {0, 181, -179}, {45, 45, 0},
    };
    for (const Binary& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-4f);
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathfTest, Approximately) {
    struct Case {
        float a;
        float b;
        bool equal;
    };
    // The allowed gap grows with the inputs: 0.5 apart is equal near a million, while 0.000002
    // apart is not near 1. Close to zero a small fixed gap applies; 1e-44 is about 7 denormal
    // steps and 1e-43 about 71.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000005f, true},
        {1.0f, 1.000002f, false},
        {1000000.0f, 1000000.5f, true},
        {1000000.0f, 1000002.0f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},   // within 8 denormal steps
        {0.0f, 1e-43f, false},
        {-1.0f, 1.0f, false},
        {1e-30f, 1.0000001e-30f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal);
    }
}

TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float in;
        float round;
        int floor;
        int ceil;
    };
    // 0.49999997 is the largest float below 0.5; adding 0.5 and taking the floor would wrongly
    // give 1, since the sum rounds to 1. 8388609 is 2^23 + 1, where floats have no fraction left
    // and adding 0.5 would round up to 8388610.
    const std::vector<Case> cases = {
        {0.5f, 0, 0, 1},  {1.5f, 2, 1, 2},   {2.5f, 2, 2, 3},    {3.5f, 4, 3, 4},   {-0.5f, -0.0f, -1, 0},
        {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3}, {2.6f, 3, 2, 3},   {-2.6f, -3, -3, -2},
        {7.0f, 7, 7, 7},  {0.49999997f, 0, 0, 1}, {8388609.0f, 8388609.0f, 8388609, 8388609},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // -0.0 and 0.0 compare equal here, so the sign of a zero result is not tested.
        EXPECT_EQ(Mathf::Round(c.in), c.round);
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.round));
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
    // Conversions saturate instead of overflowing.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    // Casting NaN to int is undefined in C++, so the function needs its own answer for it, which
    // is 0.
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Round returns a float and so can pass infinity through; only the int versions saturate.
    EXPECT_TRUE(std::isinf(Mathf::Round(Mathf::Infinity)));
}

TEST(MathfTest, SignAbsClampMinMax) {
    // Zero counts as positive, so Sign never returns 0 in these cases, not even for -0.0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2, 3, 9), 3);
    EXPECT_EQ(Mathf::Clamp(10, 3, 9), 9);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({4, 2, 9}), 2);
    EXPECT_EQ(Mathf::Max({4, 2, 9}), 9);
    // The type is spelled out because empty braces alone would not choose between the float and
    // int overloads. An empty list yields 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Min(2, -2), -2);
}

TEST(MathfTest, Interpolation) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30.0f), 1.0f);
    // Reversed ends work too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    // Equal ends would mean 0 / 0, so the result is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
    // The short way across 0/360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The short way from 10 to 350 is -20 degrees, and a quarter of that gives 10 - 5 = 5. The
    // result is not wrapped, which is why the case above expects 360 and not 0.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3.0f), 10.0f);
}

TEST(MathfTest, MoveTowards) {
    struct Case {
        float current;
        float target;
        float maxDelta;
        float expected;
    };
    // A step longer than the distance stops on the target, and a negative step moves away from it,
    // so 0 towards 10 by -3 gives -3.
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 10, 10, 10}, {0, 10, 12, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -3, -3}, {0, 0.1f, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
    // 350 to 10 is a gap of 20, so a step of 30 returns the target as given, 10 and not 370. For 0
    // to 270 the short way is -90, and a step of 45 gives -45, not 315.
    const std::vector<Case> angles = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 90, 90, 90}, {0, 270, 45, -45},
    };
    for (const Case& c : angles) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    // 240 frames of 1/60 second are 4 seconds, eight times the smoothing time of 0.5, which is
    // long enough to settle within 0.01.
    for (int i = 0; i < 240; ++i) {
        // velocity is both read and updated by the call, so the same variable must be passed on
        // each frame.
        float next = Mathf::SmoothDamp(current, 10.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(next, current) << "frame " << i;
        ASSERT_LE(next, 10.0f) << "frame " << i;
        current = next;
    }
    EXPECT_NEAR(current, 10.0f, 0.01f);
    // A step that would pass the target stops on it, with the velocity cleared.
    float fast = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, fast, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(fast, 0.0f);
    float fastDown = -100.0f;
    // The same stop when moving down, since the overshoot test has to work for both directions.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 0.0f, fastDown, 0.3f, Mathf::Infinity, 0.1f), 0.0f);
    // maxSpeed caps the step.
    float v = 0.0f;
    // 5 units per second for 0.1 seconds allows a step of 0.5; the extra 1e-5 covers rounding.
    EXPECT_LE(Mathf::SmoothDamp(0.0f, 100.0f, v, 1.0f, 5.0f, 0.1f), 0.5f + 1e-5f);
    // A zero frame time leaves everything as it is.
    float still = 2.0f;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3.0f, 8.0f, still, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(still, 2.0f);
    // Angles take the short way round.
    float av = 0.0f;
    float a = Mathf::SmoothDampAngle(350.0f, 10.0f, av, 0.1f, Mathf::Infinity, 0.05f);
    // The angle climbs past 350 towards 370 instead of falling back to 10.
    EXPECT_GT(a, 350.0f);
    EXPECT_GT(av, 0.0f);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // A value halfway between two powers goes up: 6 is 2 away from both 4 and 8 and gives 8. Zero
    // and negative values are not powers and return 0 from both functions. 1 << 30 is the largest
    // power of two that a 32-bit int can hold.
    const std::vector<Case> cases = {
        {1, true, 1, 1},    {2, true, 2, 2},   {3, false, 4, 4},    {5, false, 8, 4},  {6, false, 8, 8},
        {64, true, 64, 64}, {65, false, 128, 64}, {100, false, 128, 128}, {0, false, 0, 0}, {-4, false, 0, 0},
        {1 << 30, true, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
}

TEST(MathfTest, GammaAndColorSpace) {
    EXPECT_FLOAT_EQ(Mathf::Gamma(0.5f, 1.0f, 2.0f), 0.25f);
    // The power is applied to the magnitude and the sign put back, otherwise squaring would give
    // +0.25.
    EXPECT_FLOAT_EQ(Mathf::Gamma(-0.5f, 1.0f, 2.0f), -0.25f);
    EXPECT_FLOAT_EQ(Mathf::Gamma(3.0f, 2.0f, 2.0f), 3.0f);  // beyond absmax: unchanged
    // The sRGB curve is a straight line near zero and a power above it; 0.02 tests the line and
    // the larger values the power part.
    for (float v : {0.0f, 0.02f, 0.2f, 0.5f, 1.0f}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f);
    }
    // A plain power of 2.2 would give about 0.2176 and fail this tolerance.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
}

TEST(MathfTest, PerlinNoiseIsSmoothDeterministicAndInRange) {
    // Each starts at the opposite end of the range, so the samples can only pull them apart.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The odd step sizes land on many different positions within the unit cells, and the
            // range covers negative coordinates as well.
            float x = -50.0f + i * 0.537f;
            float y = -30.0f + j * 0.411f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
            // A move of 0.001 may change the noise by at most 0.01, which rules out jumps.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
        }
    }
    // Without these two limits a constant 0.5 would pass the checks in the loop.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // The slope has no kink across cell borders.
    const float h = 1e-3f;
    for (float y : {0.3f, 2.7f, -4.1f}) {
        for (float x : {1.0f, 5.0f, -3.0f}) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            // Slopes are measured just before and just after a whole x, where two cells meet, and
            // must agree.
            float left = (Mathf::PerlinNoise(x, y) - Mathf::PerlinNoise(x - h, y)) / h;
            float right = (Mathf::PerlinNoise(x + h, y) - Mathf::PerlinNoise(x, y)) / h;
            EXPECT_NEAR(left, right, 0.05f);
        }
    }
    // Integer lattice points sit at the midpoint.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(1.25f, 2.75f), Mathf::PerlinNoise(1.25f, 2.75f));
    // Guards against noise that is mirrored along the diagonal, where swapping x and y would give
    // the same value.
    EXPECT_NE(Mathf::PerlinNoise(1.25f, 2.75f), Mathf::PerlinNoise(2.75f, 1.25f));
}

}  // namespace
