/*
 * Pins down the rules of the generic pool with plain objects, so no scene is needed: capacity,
 * reuse order, hook order, growth, shrinking and failures. The pooled objects and the derived pool
 * write to one shared event list, and the tests compare it with the exact sequence expected, the
 * pool's hook coming before the object's own. Ids are given out from 1 in order of creation, so
 * the numbers in an expected list tell which object was touched. The inactive objects behave like
 * a stack: Get takes from the end, and Return adds there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "Nimbrel/Util/Repository/PoolBase.h"
#include "support/TestWorld.h"

using Velmora::Util::IPoolBase;
using Velmora::Util::IPoolObject;
using Velmora::Util::PoolBase;

namespace {

using Events = std::vector<std::string>;

// A plain pooled object that writes its life events to a shared list.
class Thing : public IPoolObject {
public:
    // The event list is borrowed and must outlive the object, since every hook writes to it.
    Thing(int id, Events* events) : id(id), events_(events) {}

    IPoolBase* OwnPool() const override { return pool_; }
    void SetOwnPool(IPoolBase* pool) override { pool_ = pool; }
    void OnGenerate() override { Note("thing.generate"); }
    void OnGet() override { Note("thing.get"); }
    void OnReturn() override { Note("thing.return"); }
    void OnTerminate() override { Note("thing.terminate"); }

    const int id;

private:
    void Note(const std::string& what) { events_->push_back(what + " " + std::to_string(id)); }
    Events* events_;
    IPoolBase* pool_ = nullptr;
};

// Not a Thing: for the untyped conversion.
class Stranger : public IPoolObject {
public:
    IPoolBase* OwnPool() const override { return nullptr; }
    void SetOwnPool(IPoolBase*) override {}
    void OnGenerate() override {}
    void OnGet() override {}
    void OnReturn() override {}
    void OnTerminate() override {}
};

using ThingPtr = std::shared_ptr<Thing>;

// A derived pool whose own hooks write to the same list; a hook may be
// replaced to use the pool from inside.
class ThingPool : public PoolBase<Thing> {
public:
    // The generator captures this and reads members that are initialised after the base
    // constructor has run, and virtual calls made during that constructor would not reach the
    // overrides here. The first objects must therefore be made after construction, not inside it.
    // The terminator captures just the event list, so it does not depend on members of this class.
    ThingPool(Events* events, int capacity)
        : PoolBase<Thing>(
              std::make_shared<Thing>(0, events),
              [this](const ThingPtr&) { return MakeThing(); },
              [events](const ThingPtr& t) { events->push_back("destroy " + std::to_string(t->id)); }, capacity),
          events_(events) {}

    // Optional extra work for the hooks below, run after the event is noted, so the list shows the
    // hook even if the extra work throws or calls back into the pool.
    std::function<void(const ThingPtr&)> onReturn;
    std::function<void(const ThingPtr&)> onTerminate;
    // When set, it replaces the default creation entirely, and made_ does not advance.
    std::function<ThingPtr()> generate;

    using PoolBase<Thing>::GetOptimalCapacity;
    using PoolBase<Thing>::IsTrueNull;

protected:
    void OnGenerate(const ThingPtr& t) override { Note("pool.generate", t); }
    void OnGet(const ThingPtr& t) override { Note("pool.get", t); }
    void OnReturn(const ThingPtr& t) override {
        Note("pool.return", t);
        if (onReturn) onReturn(t);
    }
    void OnTerminate(const ThingPtr& t) override {
        Note("pool.terminate", t);
        if (onTerminate) onTerminate(t);
    }

private:
    // The counter is raised before use, so the first object gets id 1 and 0 stays with the origin.
    ThingPtr MakeThing() { return generate ? generate() : std::make_shared<Thing>(++made_, events_); }
    void Note(const std::string& what, const ThingPtr& t) { events_->push_back(what + " " + std::to_string(t->id)); }

    Events* events_;
    int made_ = 0;
};

// The event list and the log belong to the fixture, so they outlive the pools and objects that the
// tests keep as locals.
class PoolBaseTest : public ::testing::Test {
protected:
    Events events;
    testing_support::LogCapture log;
};

TEST_F(PoolBaseTest, ConstructionNeedsAGeneratorATerminatorAndACapacityNotBelowZero) {
    auto origin = std::make_shared<Thing>(0, &events);
    auto gen = [](const ThingPtr& o) { return o; };
    auto term = [](const ThingPtr&) {};
    try {
        // Each attempt spoils a single argument and leaves the others valid, so the exception
        // caught points to one check. The message text is compared as well.
        PoolBase<Thing> pool(origin, nullptr, term, 1);
        FAIL() << "no generator";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "PoolBase : generator is null");
    }
    try {
        PoolBase<Thing> pool(origin, gen, nullptr, 1);
        FAIL() << "no terminator";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "PoolBase : terminator is null");
    }
    try {
        PoolBase<Thing> pool(origin, gen, term, -1);
        FAIL() << "negative capacity";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("capacity"), std::string::npos);
    }
}

TEST_F(PoolBaseTest, TheFirstObjectsRunTheDerivedHooksInOrder) {
    ThingPool pool(&events, 2);
    EXPECT_EQ(pool.InactiveCount(), 2);
    // An object passes through generate and return completely before the next one is made.
    EXPECT_EQ(events, (Events{"pool.generate 1", "thing.generate 1", "pool.return 1", "thing.return 1",
                              "pool.generate 2", "thing.generate 2", "pool.return 2", "thing.return 2"}));
    for (const ThingPtr& t : pool.GetInactives()) EXPECT_EQ(t->OwnPool(), &pool);

    events.clear();
    ThingPtr got = pool.Get(false);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id, 2) << "the last inactive one goes out first";
    EXPECT_EQ(events, (Events{"pool.get 2", "thing.get 2"}));

    events.clear();
    pool.Terminate(got);
    EXPECT_EQ(events, (Events{"pool.return 2", "thing.return 2", "pool.terminate 2", "thing.terminate 2",
                              "destroy 2"}))
        << "an active object is returned before it is terminated";
    // The test's own pointer keeps the object alive after termination; the terminator here just
    // writes an event. That is why its cleared pool pointer can still be read.
    EXPECT_EQ(got->OwnPool(), nullptr);
    EXPECT_FALSE(pool.Contains(got));
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolBaseTest, CapacityBoundsWhatGetAndPrepareMake) {
    // The grow flag goes to each Get, and handedOut counts the calls that gave an object. With
    // capacity 2 and three gets, the third finds nothing and gives null without growth, or raises
    // the capacity to 3 and makes an object with it.
    struct Case {
        int capacity;
        int gets;
        bool grow;
        int handedOut, capacityAfter;
    };
    const Case cases[] = {
        {0, 1, false, 0, 0},  // nothing to hand out
        {0, 1, true, 1, 1},   // grows by one and makes one
        {2, 3, false, 2, 2},  // exhausted after two
        {2, 3, true, 3, 3},
        {3, 2, false, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "capacity " << c.capacity << " gets " << c.gets << " grow " << c.grow);
        ThingPool pool(&events, c.capacity);
        int handedOut = 0;
        for (int i = 0; i < c.gets; ++i) handedOut += pool.Get(c.grow) != nullptr ? 1 : 0;
        EXPECT_EQ(handedOut, c.handedOut);
        EXPECT_EQ(pool.Capacity(), c.capacityAfter);
        // These relations hold after any mix of gets. For capacity 3 with two out, all 3 objects
        // exist, so 3 - 2 = 1 is available and 3 - 3 = 0 places are empty. Available also counts
        // places whose object has yet to be made.
        EXPECT_LE(pool.Count(), pool.Capacity());
        EXPECT_EQ(pool.AvailableCount(), pool.Capacity() - pool.ActiveCount());
        EXPECT_EQ(pool.EmptyCount(), pool.Capacity() - pool.Count());
    }
    EXPECT_EQ(log.lines().size(), 0u) << "exhaustion is silent";

    ThingPool pool(&events, 2);
    pool.Prepare(1, false);
    EXPECT_EQ(pool.Count(), 2) << "no room, no growth";
    // The count is a number of additional objects, not a total: 2 + 3 gives capacity 5, and all
    // five wait as inactives.
    pool.Prepare(3, true);
    EXPECT_EQ(pool.Capacity(), 5);
    EXPECT_EQ(pool.InactiveCount(), 5);
}

TEST_F(PoolBaseTest, CapacitiesAreComputedIn64Bits) {
    ThingPool pool(&events, 1);
    // Raising the capacity makes no objects, so this is cheap even at the limit, and Count is
    // still 1 below.
    pool.Resize(PoolBase<Thing>::Limit, false);
    EXPECT_EQ(pool.Capacity(), PoolBase<Thing>::Limit);
    log.Clear();
    // Prepare asks for the present capacity plus the count: 2147483591 + 2147483647 = 4294967238,
    // the number in the message. The request is refused as a whole, so neither capacity nor Count
    // changes.
    pool.Prepare(INT_MAX, true);  // Limit + INT_MAX does not fit an int
    EXPECT_EQ(pool.Capacity(), PoolBase<Thing>::Limit);
    EXPECT_EQ(pool.Count(), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, engine::LogType::Log);
    EXPECT_EQ(log.lines()[0].text, "Resize : capacity greater than Limit(4294967238/2147483591)");
}

TEST_F(PoolBaseTest, ReuseOrderFollowsReturnsAndReturnAllKeepsTheOrderOfGets) {
    ThingPool pool(&events, 3);
    // The pool made 1, 2 and 3 and hands out from the end, so a is 3, b is 2 and c is 1.
    ThingPtr a = pool.Get(false), b = pool.Get(false), c = pool.Get(false);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->id, 3);
    EXPECT_EQ(c->id, 1);

    // The inactives become a, c. Get takes c and then a from the end, and each goes to the end of
    // the actives behind b.
    pool.Return(a);
    pool.Return(c);
    EXPECT_EQ(pool.Get(false), c) << "the latest returned";
    EXPECT_EQ(pool.Get(false), a);

    // Actives now in the order handed out: b, c, a.
    std::vector<int> order;
    for (const ThingPtr& t : pool.GetActives()) order.push_back(t->id);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    pool.ReturnAll();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.CloneInactives(), (std::vector<ThingPtr>{b, c, a}));
    EXPECT_EQ(pool.Get(false), a) << "the one handed out last comes back first";

    // With a out again, b (2) and c (1) are waiting. Descending ids put c at the end, which is
    // where Get takes from.
    pool.SortInactives([](const ThingPtr& x, const ThingPtr& y) { return x->id > y->id; });
    EXPECT_EQ(pool.Get(false), c) << "sorting decides what comes next";
}

TEST_F(PoolBaseTest, ReturningAForeignOrReturnedObjectDoesNothing) {
    ThingPool pool(&events, 2);
    ThingPool other(&events, 1);
    ThingPtr mine = pool.Get(false);
    ThingPtr theirs = other.Get(false);
    pool.Return(mine);
    // Cleared after the one valid return, so an event from any of the calls below would show up.
    events.clear();
    pool.Return(mine);
    pool.Return(theirs);
    pool.Return(ThingPtr{});
    // The cast selects the overload for plain pointers; the call before it covers the shared
    // pointer form.
    pool.Return(static_cast<Thing*>(nullptr));
    pool.Terminate(theirs);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pool.InactiveCount(), 2);
    EXPECT_EQ(other.ActiveCount(), 1);
    EXPECT_TRUE(ThingPool::IsTrueNull(ThingPtr{}));
    EXPECT_FALSE(ThingPool::IsTrueNull(mine));
}

TEST_F(PoolBaseTest, ResizeKeepsActivesAndShrinksFromTheEndOfTheInactives) {
    ThingPool pool(&events, 4);
    ThingPtr out1 = pool.Get(false);  // 4
    ThingPtr out2 = pool.Get(false);  // 3
    log.Clear();
    events.clear();
    // Two objects are out, so 1 cannot be met. Active objects are never taken from their users to
    // make room.
    pool.Resize(1, false);
    EXPECT_EQ(pool.Capacity(), 4) << "below the active count: unchanged";
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.lines().empty()) << "and silent";

    pool.Resize(6, false);
    EXPECT_EQ(pool.Capacity(), 6);
    pool.Prepare(2, false);  // inactives 1, 2, 5, 6
    events.clear();
    // Six objects must fit into 3, so three go, from the end of 1, 2, 5, 6. They get no return
    // events because they were already waiting.
    pool.Resize(3, true);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(pool.Count(), 3) << "Count fits the new capacity";
    EXPECT_EQ(events, (Events{"pool.terminate 6", "thing.terminate 6", "destroy 6", "pool.terminate 5",
                              "thing.terminate 5", "destroy 5", "pool.terminate 2", "thing.terminate 2",
                              "destroy 2"}));
    ASSERT_EQ(pool.InactiveCount(), 1);
    EXPECT_EQ(pool.GetInactives()[0]->id, 1);
    EXPECT_TRUE(pool.Contains(out1));

    pool.Resize(2, false);
    EXPECT_EQ(pool.InactiveCount(), 0) << "all inactives go when the surplus reaches their number";
    EXPECT_EQ(pool.ActiveCount(), 2);

    log.Clear();
    // Requests are refused in three ways: below the active count silently, above Limit with a log
    // line, and below zero with an exception. The capacity stays 2 here.
    pool.Resize(std::int64_t{PoolBase<Thing>::Limit} + 1, false);
    EXPECT_EQ(pool.Capacity(), 2);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Resize : capacity greater than Limit(2147483592/2147483591)");
    EXPECT_THROW(pool.Resize(-1, false), std::out_of_range);
}

TEST_F(PoolBaseTest, OptimalCapacityIsAPowerOfTwoUpToTheLimit) {
    // The result is the smallest power of two that holds the count, and at least 4: 5 gives 8 and
    // 100 gives 128. Past 2^30 the next power, 2^31, does not fit an int, so Limit is used
    // instead.
    const std::pair<std::int64_t, int> cases[] = {
        {-5, 4}, {0, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {100, 128}, {1 << 30, 1 << 30},
        {(1 << 30) + 1, PoolBase<Thing>::Limit}, {PoolBase<Thing>::Limit, PoolBase<Thing>::Limit},
        {std::int64_t{INT_MAX} * 4, PoolBase<Thing>::Limit},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(ThingPool::GetOptimalCapacity(count), expected) << count;
}

TEST_F(PoolBaseTest, ClearReturnsAndTerminatesEverythingButKeepsTheCapacity) {
    ThingPool pool(&events, 3);
    ThingPtr out = pool.Get(false);  // 3
    events.clear();
    pool.Clear(true);
    // Object 3 was out, so it is returned first and then terminated. Objects 1 and 2 were already
    // waiting and are just terminated, from the front, unlike in Resize, which starts at the end.
    EXPECT_EQ(events, (Events{"pool.return 3", "thing.return 3", "pool.terminate 3", "thing.terminate 3",
                              "destroy 3", "pool.terminate 1", "thing.terminate 1", "destroy 1",
                              "pool.terminate 2", "thing.terminate 2", "destroy 2"}));
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_EQ(out->OwnPool(), nullptr);
}

TEST_F(PoolBaseTest, HooksMayUseThePoolWhileItIsWalked) {
    // A return hook that terminates the next active object and takes a new one.
    ThingPool pool(&events, 6);
    ThingPtr a = pool.Get(false), b = pool.Get(false), c = pool.Get(false);
    bool busy = false;
    // While a is being returned, b leaves the actives and another object joins them. ReturnAll
    // must cope with the missing b and must not return the newcomer. The busy flag keeps the hook
    // from reacting to calls it makes itself.
    pool.onReturn = [&](const ThingPtr& t) {
        if (busy || t != a) return;
        busy = true;
        pool.Terminate(b);
        pool.Get(false);
        busy = false;
    };
    pool.ReturnAll();
    EXPECT_FALSE(pool.Contains(b));
    EXPECT_EQ(pool.ActiveCount(), 1) << "the object the hook took stays out";
    EXPECT_TRUE(pool.Contains(a));
    EXPECT_TRUE(pool.Contains(c));
    EXPECT_LE(pool.Count(), pool.Capacity());

    // A terminate hook that takes objects out while Clear destroys them.
    pool.onReturn = nullptr;
    // The flag is dropped again at the end, so later terminations made by Clear run the hook too:
    // whatever is out goes back, and one object is asked for. Clear has to finish although both
    // lists change under it.
    pool.onTerminate = [&](const ThingPtr&) {
        if (!busy) {
            busy = true;
            pool.ReturnAll();
            pool.Get(true);
            busy = false;
        }
    };
    pool.Clear(false);
    EXPECT_EQ(pool.ActiveCount(), 1) << "what the hook took out during Clear";
    EXPECT_EQ(pool.InactiveCount(), 0);

    // A terminate hook that returns the object Resize is destroying.
    pool.onTerminate = [&](const ThingPtr& t) { pool.Return(t); };
    pool.ReturnAll();
    pool.Prepare(3, false);
    pool.Resize(1, false);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolBaseTest, UntypedFormsConvertCheckedAndIgnoreNone) {
    ThingPool pool(&events, 2);
    ThingPtr t = pool.Get(false);
    IPoolBase* untyped = t->OwnPool();
    ASSERT_EQ(untyped, &pool);
    EXPECT_TRUE(untyped->Contains(t.get()));
    untyped->Return(t.get());
    EXPECT_EQ(pool.InactiveCount(), 2);

    Stranger stranger;
    // An item of the wrong type is an error, even for a mere Contains. No item at all is accepted:
    // Return ignores it and Contains answers false.
    EXPECT_THROW(untyped->Return(&stranger), std::bad_cast);
    EXPECT_THROW(untyped->Contains(&stranger), std::bad_cast);
    EXPECT_NO_THROW(untyped->Return(nullptr));
    EXPECT_FALSE(untyped->Contains(IPoolBase::AnyItem{}));

    // The object was returned above, so this terminates a waiting object through the untyped form;
    // it need not be out.
    untyped->Terminate(t.get());
    EXPECT_FALSE(pool.Contains(t));
}

TEST_F(PoolBaseTest, FailedCreationsAreLoggedAndDropped) {
    // With capacity 0 nothing is made in advance, so the first Get that may grow has to call the
    // generator set below.
    ThingPool pool(&events, 0);
    pool.generate = []() -> ThingPtr { throw std::runtime_error("no material"); };
    EXPECT_EQ(pool.Get(true), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("no material"));

    pool.generate = []() -> ThingPtr { return nullptr; };
    log.Clear();
    EXPECT_EQ(pool.Get(true), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "no object is not an error";

    // A generate hook that fails: the object is terminated (and its terminate hook failing is only logged).
    pool.generate = nullptr;
    int generated = 0;
    pool.onTerminate = [&](const ThingPtr&) { throw std::runtime_error("terminate hook"); };
    struct FailingThing : Thing {
        using Thing::Thing;
        void OnGenerate() override { throw std::runtime_error("generate hook"); }
    };
    pool.generate = [&]() -> ThingPtr { return std::make_shared<FailingThing>(100 + ++generated, &events); };
    events.clear();
    log.Clear();
    EXPECT_EQ(pool.Get(true), nullptr);
    // One exception comes from the generate hook and one from the terminate hook that follows it.
    // Neither reaches the caller of Get, and neither keeps the terminator from running last.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 2u);
    EXPECT_EQ(events.back(), "destroy 101") << "the terminator still runs";
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolBaseTest, APoolThatGoesAwayClearsTheOwnPoolOfItsObjects) {
    // Declared outside the block so that both outlive the pool. One is out and one is waiting,
    // because both kinds must lose their pointer to a pool that no longer exists.
    ThingPtr out, waiting;
    {
        ThingPool pool(&events, 2);
        out = pool.Get(false);
        waiting = pool.GetInactives()[0];
        ASSERT_EQ(out->OwnPool(), &pool);
    }
    EXPECT_EQ(out->OwnPool(), nullptr);
    EXPECT_EQ(waiting->OwnPool(), nullptr);
}

}  // namespace
