/*
 * Checks that the map is walked in insertion order instead of key order, that a second insert
 * under a key is refused, and that erasing leaves the order of the rest intact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"

TEST(OrderedMapTest, WalksInInsertionOrderAndKeepsTheFirstEntryOfAKey) {
    engine::OrderedMap<long, std::string> m;
    EXPECT_TRUE(m.emplace(30, "c"));
    EXPECT_TRUE(m.emplace(10, "a"));
    EXPECT_FALSE(m.emplace(30, "again")) << "the first entry of a key stays";
    EXPECT_TRUE(m.emplace(20, "b"));
    std::vector<std::string> order;
    for (const auto& [k, v] : m) order.push_back(v);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));

    // Erase returns the number of entries removed, so a repeat gives 0.
    EXPECT_EQ(m.erase(10), 1u);
    EXPECT_EQ(m.erase(10), 0u);
    order.clear();
    for (const auto& [k, v] : m) order.push_back(v);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(m.contains(20));
    EXPECT_EQ(m.find(99), m.end());
}
