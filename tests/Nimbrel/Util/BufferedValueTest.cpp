/*
 * Checks that a value counts as changed from construction until Confirm, which returns it and
 * clears the flag, and again after a different value is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "Nimbrel/Util/BufferedValue.h"

using Velmora::Util::BufferedValue;

namespace {

TEST(BufferedValueTest, FlagFollowsRealChangesUntilConfirmed) {
    BufferedValue<int> v(5);
    EXPECT_TRUE(v.IsChanged());
    v.SetValue(5);
    EXPECT_TRUE(v.IsChanged());
    EXPECT_EQ(v.Confirm(), 5);
    EXPECT_FALSE(v.IsChanged());
    v.SetValue(5);  // equal: the flag stays clear
    EXPECT_FALSE(v.IsChanged());
    v.SetValue(7);
    EXPECT_TRUE(v.IsChanged());
    EXPECT_EQ(v.Value(), 7);
    // Setting an equal value doesn't clear a pending change either.
    v.SetValue(7);
    EXPECT_TRUE(v.IsChanged());
}

TEST(BufferedValueTest, TextIsValueAndFlag) {
    BufferedValue<std::string> v("gold");
    EXPECT_EQ(v.ToString(), "gold, true");
    v.Confirm();
    EXPECT_EQ(v.ToString(), "gold, false");
}

}  // namespace
