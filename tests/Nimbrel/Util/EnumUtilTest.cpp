/*
 * Checks random draws from enums, with and without a set of ignored values. The ENGINE_ENUM tables
 * supply the values and the type name shown in errors, so an enum here needs both its declaration
 * and its table. Draws come from the engine's shared random generator, which tests seed first when
 * the outcome depends on it. If no value can be drawn, the result is zero cast to the enum,
 * together with one logged error.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Nimbrel/Util/EnumUtil.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

namespace enum_util_test {
// No member is zero.
enum class EThree { A = 1, B = 2, C = 3 };
// Its single value is not zero, so the zero returned on failure cannot be confused with a real
// draw.
enum class EOnly { Only = 5 };
enum class ENone {};
// One value under many names, beside one other value: twenty draws of the
// first are likely.
enum class EMostlyOne { One = 1, Two = 2 };
}  // namespace enum_util_test

ENGINE_ENUM(enum_util_test::EThree, {1, "A"}, {2, "B"}, {3, "C"});
ENGINE_ENUM(enum_util_test::EOnly, {5, "Only"});
ENGINE_ENUM(enum_util_test::ENone);
// The value 1 has 40 names and the value 2 has one. If each name is equally likely, a draw gives 1
// in 40 of 41 cases, and twenty draws in a row do so with a chance of about 0.61.
ENGINE_ENUM(enum_util_test::EMostlyOne, {1, "One"}, {1, "One1"}, {1, "One2"}, {1, "One3"}, {1, "One4"}, {1, "One5"},
            {1, "One6"}, {1, "One7"}, {1, "One8"}, {1, "One9"}, {1, "One10"}, {1, "One11"}, {1, "One12"},
            {1, "One13"}, {1, "One14"}, {1, "One15"}, {1, "One16"}, {1, "One17"}, {1, "One18"}, {1, "One19"},
            {1, "One20"}, {1, "One21"}, {1, "One22"}, {1, "One23"}, {1, "One24"}, {1, "One25"}, {1, "One26"},
            {1, "One27"}, {1, "One28"}, {1, "One29"}, {1, "One30"}, {1, "One31"}, {1, "One32"}, {1, "One33"},
            {1, "One34"}, {1, "One35"}, {1, "One36"}, {1, "One37"}, {1, "One38"}, {1, "One39"}, {2, "Two"});

namespace {

using namespace enum_util_test;
using Velmora::Util::EnumUtil;

// The Korean text says that the enum has no values at all; the registered type name follows it.
// The same message is used when values exist but all are ignored.
constexpr const char* kNoValues = "[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: ";

TEST(EnumUtil, DrawsEveryDeclaredValueAndNothingElse) {
    engine::Random::InitState(3);
    std::map<EThree, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[EnumUtil::GetRandomValue<EThree>()];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [value, count] : seen) {
        EXPECT_NE(static_cast<int>(value), 0);
        // An even spread gives about 100 draws per value, so 60 leaves wide room for chance while
        // still catching a value that is strongly disfavoured.
        EXPECT_GT(count, 60) << static_cast<int>(value);
    }
}

TEST(EnumUtil, NoDeclaredValuesGiveZeroWithTheError) {
    testing_support::LogCapture log;
    EXPECT_EQ(static_cast<int>(EnumUtil::GetRandomValue<ENone>()), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Error);
    EXPECT_EQ(log.lines()[0].text, std::string(kNoValues) + "enum_util_test::ENone");
}

TEST(EnumUtil, IgnoredValuesAreNeverDrawn) {
    engine::Random::InitState(11);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NE(EnumUtil::GetRandomValueWithIgnoreValue(EThree::B), EThree::B);
        // With A and C ignored only B remains, so the result is certain whatever the seed.
        EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValues(std::vector<EThree>{EThree::A, EThree::C}), EThree::B);
    }
    std::map<EThree, int> seen;
    // An empty ignore list must leave all three values reachable, like the plain draw.
    for (int i = 0; i < 100; ++i) ++seen[EnumUtil::GetRandomValueWithIgnoreValues(std::vector<EThree>{})];
    EXPECT_EQ(seen.size(), 3u);
}

TEST(EnumUtil, OnlyIgnoredValuesLeftGiveZeroWithTheError) {
    testing_support::LogCapture log;
    EXPECT_EQ(static_cast<int>(EnumUtil::GetRandomValueWithIgnoreValue(EOnly::Only)), 0);
    EXPECT_EQ(static_cast<int>(EnumUtil::GetRandomValueWithIgnoreValues(std::vector<EThree>{EThree::A, EThree::B,
                                                                                            EThree::C})),
              0);
    // One line per failed call, in call order; a retry inside a call must not log again.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, std::string(kNoValues) + "enum_util_test::EOnly");
    EXPECT_EQ(log.lines()[1].text, std::string(kNoValues) + "enum_util_test::EThree");
}

// Twenty rejected draws still end in an allowed value, never the undeclared zero.
TEST(EnumUtil, ManyRejectedDrawsStillGiveAnAllowedValue) {
    testing_support::LogCapture log;
    // Over sixty seeds, long runs of the ignored value are practically certain to occur, so the
    // case where retries run out is reached.
    for (int seed = 0; seed < 60; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValue(EMostlyOne::One), EMostlyOne::Two) << seed;
    }
    // Many rejected draws are no error as long as an allowed value exists.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
