/*
 * Tests that an event calls its handlers in the order they were added, that a token removes its
 * handler once, and that handlers may change the list during a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;

TEST(EventTest, AddRemoveInvokeInOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    auto t1 = e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_TRUE(e.Remove(t1));
    EXPECT_FALSE(e.Remove(t1));
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    e.Clear();
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, HandlersMayChangeTheListWhileItRuns) {
    Event<> e;
    std::vector<std::string> calls;
    // Captured by reference, because both tokens get their values only after the first lambda is
    // made.
    Event<>::Token second = 0, self = 0;
    self = e.Add([&] {
        calls.push_back("self-removing");
        e.Remove(self);
        e.Remove(second);  // skipped at once
        e.Add([&] { calls.push_back("added"); });
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing"}));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "added"}));
    // The first handler removed itself and the second, leaving only the one it added.
    EXPECT_EQ(e.Count(), 1u);

    // Clearing from inside a handler stops the rest.
    Event<> f;
    int after = 0;
    f.Add([&] { f.Clear(); });
    f.Add([&] { ++after; });
    f.Invoke();
    EXPECT_EQ(after, 0);
}
