/*
 * Checks a set of easing curves, the table that finds them by enum value, the joining of two
 * curves into one, and the baking of a curve into animation keys. Single curves are compared with
 * printed sample values first; the later tests then use those same functions to work out what the
 * table, the joins and the baked keys must give. The last test covers enum values outside the
 * table, which must raise an error and leave the target curve untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nimbrel/Util/Animation/EaseUtil.h"
#include "engine/math/AnimationCurve.h"

using Velmora::Util::EaseType;
using Velmora::Util::EaseUtil;

namespace {

// A documented sample: the expected value as printed, so that the tolerance is
// half a unit of its last digit.
struct Sample {
    const char* name;
    float (*ease)(float);
    float t;
    const char* expected;
};

// Derives the tolerance from how the number is written. For "-2.4e-7" there is one decimal, so the
// unit is 0.1 * 1e-7 = 1e-8 and the result 5e-9. Text without a dot, such as "1", has unit 1 and
// gives 0.5, so the exact end values are printed again with more digits further down the sample
// list.
double HalfLastDigit(const char* text) {
    const char* dot = std::strchr(text, '.');
    const char* exp = std::strpbrk(text, "eE");
    int decimals = 0;
    // The decimals end at the exponent if there is one, otherwise at the end of the text.
    if (dot != nullptr) decimals = static_cast<int>((exp ? exp : text + std::strlen(text)) - dot - 1);
    double unit = std::pow(10.0, -decimals);
    if (exp != nullptr) unit *= std::pow(10.0, std::atof(exp + 1));
    return unit / 2.0;
}

TEST(EaseUtilTest, CurvesGiveTheDocumentedSamples) {
    const std::vector<Sample> samples = {
        {"QuadOut", EaseUtil::QuadOut, 0.0f, "0"},
        {"QuadOut", EaseUtil::QuadOut, 0.25f, "0.4375"},
        {"QuadOut", EaseUtil::QuadOut, 0.5f, "0.75"},
        {"QuadOut", EaseUtil::QuadOut, 0.75f, "0.9375"},
        {"QuadOut", EaseUtil::QuadOut, 1.0f, "1"},
        {"BackIn", EaseUtil::BackIn, 0.0f, "0"},
        {"BackIn", EaseUtil::BackIn, 0.25f, "-0.0641366"},
        {"BackIn", EaseUtil::BackIn, 0.5f, "-0.0876975"},
        {"BackIn", EaseUtil::BackIn, 0.75f, "0.1825903"},
        {"BackIn", EaseUtil::BackIn, 1.0f, "1"},
        {"BackOut", EaseUtil::BackOut, 0.0f, "0"},
        {"BackOut", EaseUtil::BackOut, 0.25f, "0.8174097"},
        {"BackOut", EaseUtil::BackOut, 0.5f, "1.087698"},
        {"BackOut", EaseUtil::BackOut, 0.75f, "1.064137"},
        {"BackOut", EaseUtil::BackOut, 1.0f, "1"},
        {"ElasticOut", EaseUtil::ElasticOut, 0.0f, "0"},
        {"ElasticOut", EaseUtil::ElasticOut, 0.25f, "0.9116117"},
        {"ElasticOut", EaseUtil::ElasticOut, 0.5f, "1.015625"},
        {"ElasticOut", EaseUtil::ElasticOut, 0.75f, "1.005524"},
        {"ElasticOut", EaseUtil::ElasticOut, 1.0f, "1.000488"},
        {"BounceOut", EaseUtil::BounceOut, 0.0f, "0"},
        {"BounceOut", EaseUtil::BounceOut, 0.25f, "0.4726562"},
        {"BounceOut", EaseUtil::BounceOut, 0.5f, "0.7656253"},
        {"BounceOut", EaseUtil::BounceOut, 0.75f, "0.9726564"},
        {"BounceOut", EaseUtil::BounceOut, 1.0f, "1.0000002"},
        // Ends that are not snapped to 0 or 1.
        {"ExpoIn", EaseUtil::ExpoIn, 0.0f, "0.0009765625"},
        {"ExpoOut", EaseUtil::ExpoOut, 1.0f, "0.9990234375"},
        {"ElasticIn", EaseUtil::ElasticIn, 0.0f, "-0.00048828"},
        {"ElasticOut", EaseUtil::ElasticOut, 1.0f, "1.00048828"},
        {"BounceIn", EaseUtil::BounceIn, 0.0f, "-2.4e-7"},
    };
    for (const Sample& s : samples) {
        const double expected = std::atof(s.expected);
        EXPECT_NEAR(s.ease(s.t), expected, HalfLastDigit(s.expected)) << s.name << "(" << s.t << ")";
    }
    // Powers of two come out exactly.
    EXPECT_EQ(EaseUtil::ExpoIn(0.0f), 0.0009765625f);
    EXPECT_EQ(EaseUtil::ExpoOut(1.0f), 0.9990234375f);
    // The bounce curve ends a rounding error above 1, so callers can't rely on an exact 1 at the
    // end.
    EXPECT_NE(EaseUtil::BounceOut(1.0f), 1.0f);
}

TEST(EaseUtilTest, TableHoldsEachCurveAtItsTypeValue) {
    const std::vector<std::pair<EaseType, float (*)(float)>> table = {
        {EaseType::Linear, EaseUtil::Linear},         {EaseType::SineIn, EaseUtil::SineIn},
        {EaseType::SineOut, EaseUtil::SineOut},       {EaseType::QuadIn, EaseUtil::QuadIn},
        {EaseType::QuadOut, EaseUtil::QuadOut},       {EaseType::CubicIn, EaseUtil::CubicIn},
        {EaseType::CubicOut, EaseUtil::CubicOut},     {EaseType::QuartIn, EaseUtil::QuartIn},
        {EaseType::QuartOut, EaseUtil::QuartOut},     {EaseType::QuintIn, EaseUtil::QuintIn},
        {EaseType::QuintOut, EaseUtil::QuintOut},     {EaseType::ExpoIn, EaseUtil::ExpoIn},
        {EaseType::ExpoOut, EaseUtil::ExpoOut},       {EaseType::CircIn, EaseUtil::CircIn},
        {EaseType::CircOut, EaseUtil::CircOut},       {EaseType::BackIn, EaseUtil::BackIn},
        {EaseType::BackOut, EaseUtil::BackOut},       {EaseType::ElasticIn, EaseUtil::ElasticIn},
        {EaseType::ElasticOut, EaseUtil::ElasticOut}, {EaseType::BounceIn, EaseUtil::BounceIn},
        {EaseType::BounceOut, EaseUtil::BounceOut},
    };
    // With equal sizes, and each type found at its own index below, no curve in the table goes
    // unchecked. A new curve has to be added to this list too.
    ASSERT_EQ(table.size(), EaseUtil::Functions.size());
    for (const auto& [type, fn] : table) {
        // The index is the enum's numeric value, so reordering the enum without the table would
        // fail here. The order of the pairs above doesn't matter.
        EXPECT_EQ(EaseUtil::Functions[static_cast<std::size_t>(type)], fn) << engine::EnumName(type);
        EXPECT_EQ(EaseUtil::Interpolate(type, 0.3f), fn(0.3f)) << engine::EnumName(type);
    }
    // Each in-curve reaches 1 and each out-curve starts at 0 within the ends' documented offsets.
    for (std::size_t i = 0; i < EaseUtil::Functions.size(); ++i) {
        // 0.001 is just wide enough for the exponential curves, which miss their ends by
        // 0.0009765625.
        EXPECT_NEAR(EaseUtil::Functions[i](0.0f), 0.0f, 0.001f) << i;
        EXPECT_NEAR(EaseUtil::Functions[i](1.0f), 1.0f, 0.001f) << i;
    }
}

TEST(EaseUtilTest, JoinedCurves) {
    // Half join: the second branch from t = 0.5 on.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 0.5f), 0.5f);
    // Below 0.5 the first curve runs at double speed and half height: t = 0.25 becomes 0.5, and
    // QuadIn gives 0.25 * 0.5 = 0.125. From 0.5 on, the second curve gets 2t - 1 and is lifted by
    // 0.5, so t = 0.75 gives 0.25 * 0.5 + 0.5 = 0.625.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 0.25f), EaseUtil::QuadIn(0.5f) * 0.5f);
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::QuadOut, EaseType::QuadIn, 0.75f),
              EaseUtil::QuadIn(0.5f) * 0.5f + 0.5f);
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::BounceIn, EaseType::BounceOut, 0.499f),
              EaseUtil::BounceIn(0.998f) * 0.5f);

    // Split join.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::CubicIn, EaseType::SineOut, 0.1f, 0.4f),
              EaseUtil::CubicIn(0.1f / 0.4f) * 0.4f);
    // The split p is both the time and the height at which the curves meet. Here the second curve
    // is entered at 0.3 / 0.6, about 0.5, then scaled by 0.6 and lifted by 0.4. The comparison is
    // exact, so the expected values are built with float arithmetic of the same form.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::CubicIn, EaseType::SineOut, 0.7f, 0.4f),
              (1.0f - 0.4f) * EaseUtil::SineOut((0.7f - 0.4f) / (1.0f - 0.4f)) + 0.4f);
    // p = 0 is the second curve alone.
    for (EaseType b : {EaseType::Linear, EaseType::BackOut, EaseType::ElasticIn, EaseType::BounceOut}) {
        // With p = 0 even t = 0 belongs to the second branch, so the first curve is not divided by
        // zero.
        for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
            EXPECT_EQ(EaseUtil::Interpolate(EaseType::ExpoIn, b, t, 0.0f), EaseUtil::Interpolate(b, t))
                << engine::EnumName(b) << " at " << t;
        }
    }
    // p = 1: the first curve up to 1, and the second branch's limit (p) at t = 1, not 0 / 0.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 0.5f, 1.0f), 0.25f);
    // Here (t - p) / (1 - p) would be 0 / 0, so this end needs a case of its own.
    EXPECT_EQ(EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 1.0f, 1.0f), 1.0f);
}

struct BakeCase {
    std::uint16_t keyCount;
    std::vector<float> times;
};

// Keys sit at i / N, except the last, which is moved to 1 so the curve reaches its end. For N = 4
// that gives 0, 0.25, 0.5 and then 1 in place of 0.75, which makes the last gap twice as wide.
// Counts below 2 are raised to 2, for a start and an end.
TEST(EaseUtilTest, BakingSamplesTheCurveAtOneOverNSteps) {
    const std::vector<BakeCase> cases = {
        {0, {0.0f, 1.0f}},
        {1, {0.0f, 1.0f}},
        {2, {0.0f, 1.0f}},
        {4, {0.0f, 0.25f, 0.5f, 1.0f}},
        {5, {0.0f, 0.2f, 0.4f, 0.6f, 1.0f}},
    };
    for (const BakeCase& c : cases) {
        // The curve begins with three keys of its own, to show that baking replaces old keys and
        // doesn't add to them.
        engine::AnimationCurve curve{{0.3f, 9.0f}, {0.6f, 9.0f}, {0.9f, 9.0f}};
        EaseUtil::ToAnimationCurve(&curve, EaseType::BounceOut, c.keyCount, engine::WeightedMode::Both);
        ASSERT_EQ(curve.length(), static_cast<int>(c.times.size())) << "keyCount " << c.keyCount;
        for (int i = 0; i < curve.length(); ++i) {
            const engine::Keyframe& k = curve[i];
            EXPECT_EQ(k.time, c.times[static_cast<std::size_t>(i)]) << "keyCount " << c.keyCount << " key " << i;
            EXPECT_EQ(k.value, EaseUtil::BounceOut(k.time));
            EXPECT_EQ(k.inTangent, 0.0f);
            EXPECT_EQ(k.outTangent, 0.0f);
            EXPECT_EQ(k.weightedMode, engine::WeightedMode::Both);
        }
    }
}

// The two joined overloads differ by the extra float before the key count: without it the curves
// meet at 0.5, with it at the given split.
TEST(EaseUtilTest, BakingJoinedCurves) {
    engine::AnimationCurve half;
    EaseUtil::ToAnimationCurve(&half, EaseType::QuadIn, EaseType::QuadOut, 4, engine::WeightedMode::None);
    ASSERT_EQ(half.length(), 4);
    EXPECT_EQ(half[1].value, EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 0.25f));
    EXPECT_EQ(half[2].value, 0.5f);
    EXPECT_EQ(half[3].value, 1.0f);

    engine::AnimationCurve split;
    // With the split at 1 only the last key, at t = 1, reaches the second branch.
    EaseUtil::ToAnimationCurve(&split, EaseType::QuadIn, EaseType::QuadOut, 1.0f, 4, engine::WeightedMode::In);
    ASSERT_EQ(split.length(), 4);
    EXPECT_EQ(split[3].time, 1.0f);
    EXPECT_EQ(split[3].value, 1.0f);  // the limit, not a NaN key
    EXPECT_EQ(split[2].value, EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, 0.5f, 1.0f));

    // No curve: nothing happens.
    EXPECT_NO_THROW(EaseUtil::ToAnimationCurve(nullptr, EaseType::Linear, 4, engine::WeightedMode::None));
    EXPECT_NO_THROW(
        EaseUtil::ToAnimationCurve(nullptr, EaseType::Linear, EaseType::QuadIn, 4, engine::WeightedMode::None));
}

TEST(EaseUtilTest, TypeOutOfRangeIsRefusedWithOutOfRange) {
    for (EaseType bad : {static_cast<EaseType>(21), static_cast<EaseType>(-1), static_cast<EaseType>(1000)}) {
        EXPECT_THROW(EaseUtil::Interpolate(bad, 0.5f), std::out_of_range);
        // At t = 0.7 only the second curve is needed, yet a bad first type is still refused.
        EXPECT_THROW(EaseUtil::Interpolate(bad, EaseType::Linear, 0.7f), std::out_of_range);
        EXPECT_THROW(EaseUtil::Interpolate(EaseType::Linear, bad, 0.7f, 0.5f), std::out_of_range);
        engine::AnimationCurve curve{{0.0f, 5.0f}};
        EXPECT_THROW(EaseUtil::ToAnimationCurve(&curve, bad, 4, engine::WeightedMode::None), std::out_of_range);
        // A bad second type is refused even when only the first branch would be sampled.
        EXPECT_THROW(EaseUtil::ToAnimationCurve(&curve, EaseType::Linear, bad, 0.99f, 2, engine::WeightedMode::None),
                     std::out_of_range);
        // The old key survives, so the types are checked before the curve is cleared.
        ASSERT_EQ(curve.length(), 1);
        EXPECT_EQ(curve[0].value, 5.0f);
    }
    try {
        EaseUtil::Interpolate(static_cast<EaseType>(21), 0.5f);
        FAIL();
    } catch (const std::out_of_range& e) {
        // The message has to carry the refused number, so that a log shows which value came in.
        EXPECT_NE(std::string(e.what()).find("21"), std::string::npos) << e.what();
    }
}

}  // namespace
