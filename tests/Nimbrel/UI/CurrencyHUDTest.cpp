/*
 * Checks how a currency HUD turns changes of a stored amount into a counted-up display. The typed
 * tests run once for each of the int, long and big-integer bases; the others pin down particle
 * counts and precision for single bases. A test changes the wallet, whose event reaches the HUD. A
 * gain becomes a pending entry that counts up after particles land or after a fallback, while a
 * loss shows at once. The wallet is shared by the HUDs of a test, and an effector has to be built
 * before the HUD that is linked to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/Nimbrel/UI/CurrencyHUDFixture.h"

using namespace engine;
using currency_test::HUDWorld;
using currency_test::OtherHUD;
using currency_test::TestHUD;
using Velmora::UI::CurrencyHUDBase;
using Velmora::UI::CurrencyHUDBase_BigInt;
using Velmora::UI::CurrencyHUDBase_Long;

namespace {

// Fixture for the typed tests. Because its base class depends on B, the tests reach inherited
// members through `this->`.
template <class B>
class CurrencyHUDTypes : public HUDWorld<B> {
protected:
    using typename HUDWorld<B>::Amount;
    using typename HUDWorld<B>::HUD;

    // Lets one literal serve all three amount types, each of which can be built from a long.
    static Amount A(long v) { return Amount(v); }

    // Ticks until nothing is pending (at most `seconds`); returns the seconds it took.
    double SettleTime(HUD* hud, double seconds = 3.0) {
        const double start = Time::timeAsDouble();
        // The time limit is turned into a number of frames, so a HUD that never settles ends the
        // loop and fails a later check instead of hanging.
        for (int i = 0; i < static_cast<int>(seconds / this->frameTime()) && hud->PendingCount() > 0; ++i) this->Tick();
        return Time::timeAsDouble() - start;
    }

    // The values shown since `from` never fall and never pass `target`.
    static void ExpectCountsUpTo(const HUD* hud, std::size_t from, const Amount& target) {
        for (std::size_t i = from; i < hud->shown.size(); ++i) {
            EXPECT_LE(hud->shown[i], target) << i;
            if (i > from) {
                EXPECT_GE(hud->shown[i], hud->shown[i - 1]) << i;
            }
        }
        // Stops here when nothing was shown, because back() on an empty vector is undefined.
        ASSERT_FALSE(hud->shown.empty());
        EXPECT_EQ(hud->shown.back(), target);
    }
};

using Bases = testing::Types<CurrencyHUDBase, CurrencyHUDBase_Long, CurrencyHUDBase_BigInt>;
TYPED_TEST_SUITE(CurrencyHUDTypes, Bases);

// The amount is stored before the HUD is made, since the HUD reads it on becoming enabled. Showing
// it creates no pending entry and needs no tick.
TYPED_TEST(CurrencyHUDTypes, EnablingShowsTheStoredAmountAtOnce) {
    this->wallet.stored = this->A(1234);
    auto* hud = this->MakeHUD({}, false);
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(1234));
    EXPECT_EQ(this->Text(hud), "1234");
    EXPECT_EQ(hud->PendingCount(), 0u);
    EXPECT_EQ(this->wallet.changed.Count(), 1u);
}

TYPED_TEST(CurrencyHUDTypes, GainsQueueWhileParticlesFlyAndCountUpAsTheyLand) {
    // Has to come before MakeHUD(), which links the effector only if one exists by then.
    this->BuildEffector();
    auto* hud = this->MakeHUD();
    float firstLanding = -1.0f;
    this->fx->OnAbsorbParticle().Add([&] {
        if (firstLanding < 0.0f) firstLanding = Time::time();
    });
    this->wallet.Set(this->A(10));
    this->Tick(3);
    this->wallet.Set(this->A(15));
    // The second gain gets its own entry instead of being merged into the first. The target
    // already includes both, 10 + 5, while the shown value still waits at 0.
    EXPECT_EQ(hud->PendingCount(), 2u);
    EXPECT_EQ(hud->Calc_TargetValue(), this->A(15));
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(0));
    const std::size_t from = hud->shown.size();
    // Nothing counts before the first particle lands.
    while (firstLanding < 0.0f && Time::time() < 2.0f) {
        // The check after the tick also covers the frame of the first landing, so counting starts
        // from that frame's value of 0.
        this->Tick();
        EXPECT_EQ(hud->Calc_CurrentValue(), this->A(0));
    }
    this->SettleTime(hud);
    EXPECT_EQ(hud->PendingCount(), 0u);
    this->ExpectCountsUpTo(hud, from, this->A(15));
    EXPECT_EQ(this->Text(hud), "15");
    EXPECT_GT(hud->absorbs, 0);
}

TYPED_TEST(CurrencyHUDTypes, OneRefreshPerFrameUnlessForced) {
    auto* hud = this->MakeHUD({{"_useAbsorbFx", false}}, false);
    // Leaves the frame in which the HUD was enabled, so the two changes below share a frame with
    // each other and not with the first display.
    this->Tick();
    this->wallet.Set(this->A(10));
    this->wallet.Set(this->A(20));  // same frame: not shown
    EXPECT_EQ(hud->Calc_TargetValue(), this->A(10));
    // Refreshes the whole group of this concrete type; the last argument forces it past the limit
    // of one refresh per frame.
    HUDWorld<TypeParam>::HUD::RefreshAll(std::type_index(typeid(*hud)), this->A(20), true);
    EXPECT_EQ(hud->Calc_TargetValue(), this->A(20));
    this->Tick();
    this->wallet.Set(this->A(25));  // a later frame refreshes again
    EXPECT_EQ(hud->Calc_TargetValue(), this->A(25));
    this->SettleTime(hud);
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(25));
}

TYPED_TEST(CurrencyHUDTypes, LossDuringACountUpShowsAtOnce) {
    this->wallet.stored = this->A(50);
    auto* hud = this->MakeHUD({{"_useAbsorbFx", false}}, false);
    this->Tick();
    this->wallet.Set(this->A(150));
    // Five frames of 0.02 s are 0.1 s of the 0.25 s count, so the value lies strictly between 50
    // and 150.
    this->Tick(5);
    const auto before = hud->Calc_CurrentValue();
    ASSERT_GT(before, this->A(50));
    ASSERT_LT(before, this->A(150));
    this->wallet.Set(this->A(120));  // 30 spent while 100 are counting up
    // The loss comes off the shown value while the gain stays pending. If 90 were showing, it
    // would drop to 60 and then climb to 120, because the settled part fell from 50 to 20 and the
    // gain of 100 is unchanged.
    EXPECT_EQ(hud->Calc_CurrentValue(), before - this->A(30));
    EXPECT_EQ(hud->shown.back(), before - this->A(30));
    EXPECT_EQ(hud->PendingCount(), 1u);
    this->SettleTime(hud);
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(120));
}

TYPED_TEST(CurrencyHUDTypes, NegativeAmountsShowAsZero) {
    auto* hud = this->MakeHUD({}, false);
    this->Tick();
    this->wallet.Set(this->A(-40));
    // The HUD keeps the real amount, -40; just the value handed to the display is raised to 0.
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(-40));
    EXPECT_EQ(hud->shown.back(), this->A(0));
    EXPECT_EQ(this->Text(hud), "0");
}

// Gains that never see a particle land count up over 0.25 s instead of waiting for ever.
enum class NoArrival { NoEffector, AbsorbFxOff, ZeroCount, EffectorInactive, HiddenMidWait, DestroyedMidWait,
                       NoParticleFree };

class NoArrivalName {
public:
    static std::string Of(NoArrival c) {
        // Indexed by the enumerator's number, so the names must stay in the order of the enum.
        const char* names[] = {"NoEffector",   "AbsorbFxOff",      "ZeroCount",     "EffectorInactive",
                               "HiddenMidWait", "DestroyedMidWait", "NoParticleFree"};
        return names[static_cast<int>(c)];
    }
};

TYPED_TEST(CurrencyHUDTypes, GainsThatNeverSeeAnArrivalCountUpAtOnce) {
    for (NoArrival c : {NoArrival::NoEffector, NoArrival::AbsorbFxOff, NoArrival::ZeroCount,
                        NoArrival::EffectorInactive, NoArrival::HiddenMidWait, NoArrival::DestroyedMidWait,
                        NoArrival::NoParticleFree}) {
        SCOPED_TRACE(NoArrivalName::Of(c));
        nlohmann::json effectorFields = nlohmann::json::object();
        // An empty pool that may not grow: the play finds no particle to place.
        if (c == NoArrival::NoParticleFree) effectorFields = {{"_particleCount", 0}, {"_autoGenerate", false}};
        this->BuildEffector(effectorFields);
        nlohmann::json fields = nlohmann::json::object();
        if (c == NoArrival::AbsorbFxOff) fields["_useAbsorbFx"] = false;
        // Both fields are needed. A rate of 0 gives 100 x 0 = 0 particles, but a minimum above 0
        // would raise that again.
        if (c == NoArrival::ZeroCount) fields["_minFxMaxCountPerObtain"] = 0, fields["_fxCountPerValue"] = 0.0f;
        // The effector is built in each case; for NoEffector it exists in the scene but is not
        // linked to the HUD.
        auto* hud = this->MakeHUD(fields, c != NoArrival::NoEffector);
        if (c == NoArrival::EffectorInactive) this->fx->gameObject()->SetActive(false);
        this->Tick();
        this->wallet.Set(this->A(100));
        ASSERT_EQ(hud->PendingCount(), 1u);
        // Hiding or destroying comes after the gain has launched its particles and before any of
        // them lands, so the HUD is already waiting for an arrival.
        if (c == NoArrival::HiddenMidWait) this->fx->HideAllParticle();
        if (c == NoArrival::DestroyedMidWait) Object::Destroy(this->fx->gameObject());
        this->Tick();
        const double took = this->SettleTime(hud, 2.0);
        EXPECT_EQ(hud->PendingCount(), 0u);
        // The fallback count lasts 0.25 s; three frames are allowed for noticing that no arrival
        // will come and for rounding to whole frames.
        EXPECT_LE(took, 0.25 + 3 * this->frameTime());
        EXPECT_EQ(hud->Calc_CurrentValue(), this->A(100));
        // Without an effector (none set, or destroyed) the count-up itself gives the feedback.
        const bool feedback = c == NoArrival::NoEffector || c == NoArrival::DestroyedMidWait;
        EXPECT_EQ(hud->absorbs > 0, feedback);
        Object::Destroy(hud->gameObject());
        // In the destroyed case the effector is already gone and must not be destroyed again.
        if (this->fx != nullptr && c != NoArrival::DestroyedMidWait) Object::Destroy(this->fx->gameObject());
        Object::Destroy(this->root);
        this->Tick();
        // The next case needs to start from 0: with 100 still stored, its HUD would open at 100
        // and setting 100 would be no gain.
        this->wallet.stored = this->A(0);
        this->fx = nullptr;
    }
}

TYPED_TEST(CurrencyHUDTypes, GainOnAnInactiveHUDIsAppliedAtOnce) {
    // Its own flag set but a parent inactive: no routine can run there.
    GameObject* parent = this->Make("Parent");
    auto* hud = this->MakeHUD({{"_useAbsorbFx", false}}, false);
    hud->transform()->SetParent(parent->transform());
    this->Tick();
    parent->SetActive(false);
    ASSERT_TRUE(hud->gameObject()->activeSelf());
    // Refresh() is called directly, so the result does not depend on whether an inactive HUD still
    // listens to the wallet.
    hud->Refresh(this->A(9), false);
    EXPECT_EQ(hud->PendingCount(), 0u);
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(9));
    EXPECT_EQ(hud->shown.back(), this->A(9));
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(this->log().lines().empty()) << this->log().lines().front().text;
}

TYPED_TEST(CurrencyHUDTypes, DisablingMidCountCommitsTheGain) {
    auto* hud = this->MakeHUD({{"_useAbsorbFx", false}}, false);
    this->Tick();
    this->wallet.Set(this->A(40));
    this->Tick(3);
    ASSERT_EQ(hud->PendingCount(), 1u);
    hud->SetEnabled(false);
    EXPECT_EQ(hud->PendingCount(), 0u);
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(40));
    // 20 frames are 0.4 s, longer than the 0.25 s count, so a routine that survived would have
    // shown itself.
    this->Tick(20);  // nothing left running on a stale entry
    hud->SetEnabled(true);
    // Still 40 and not 80: enabling reads the stored amount and does not add the committed gain
    // again.
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(40));
}

TYPED_TEST(CurrencyHUDTypes, AnEffectorReportingAfterTheCountUpEndedIsHarmless) {
    this->BuildEffector();
    auto* hud = this->MakeHUD();
    this->Tick();
    this->wallet.Set(this->A(12));
    this->Tick();
    // The HUD's routine ends while the particles still scatter; their report comes later.
    hud->SetEnabled(false);
    int reports = 0;
    // Added after the HUD was disabled, so it counts just the late landings. Were there none, the
    // checks on the HUD would prove nothing.
    this->fx->OnAbsorbParticle().Add([&] { ++reports; });
    this->TickFor(2.0);
    EXPECT_GT(reports, 0);
    EXPECT_EQ(hud->PendingCount(), 0u);
    // The gain was committed once on disabling; the late landings must not add it a second time.
    EXPECT_EQ(hud->Calc_CurrentValue(), this->A(12));
}

TYPED_TEST(CurrencyHUDTypes, TheLastEnabledHUDAnimatesTheOthersJump) {
    this->wallet.stored = this->A(5);
    auto* first = this->MakeHUD({{"_useAbsorbFx", false}}, false, "Main");
    auto* second = this->MakeHUD({{"_useAbsorbFx", false}}, false, "Shop");
    using Core = typename HUDWorld<TypeParam>::HUD::Base::Base;
    EXPECT_EQ(Core::GetFocusedHUD(std::type_index(typeid(*first))), second);
    this->Tick();
    // One change reaches both HUDs. The unfocused one jumps to 25 in the same call, while the
    // focused one keeps showing 5 with the gain pending.
    this->wallet.Set(this->A(25));
    EXPECT_EQ(first->Calc_CurrentValue(), this->A(25));
    EXPECT_EQ(first->PendingCount(), 0u);
    EXPECT_EQ(second->Calc_CurrentValue(), this->A(5));
    EXPECT_EQ(second->PendingCount(), 1u);
    // Disabling the focused one hands the focus back; its event handler goes with it.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Core::GetFocusedHUD(std::type_index(typeid(*first))), first);
    EXPECT_EQ(this->wallet.changed.Count(), 1u);
}

TYPED_TEST(CurrencyHUDTypes, DestroyedHUDsAreNeverCalled) {
    auto* kept = this->MakeHUD({{"_useAbsorbFx", false}}, false, "Kept");
    auto* gone = this->MakeHUD({{"_useAbsorbFx", false}}, false, "Gone");
    // Makes UnregistEvent() skip the removal, so a handler bound to a destroyed HUD stays in the
    // event.
    gone->keepSubscription = true;
    Object::Destroy(gone->gameObject());
    this->Tick();
    ASSERT_EQ(this->wallet.changed.Count(), 2u);  // the destroyed HUD's handler is still there
    // Invokes the stale handler as well as the live one; the change has to get past it and still
    // reach the HUD that was kept.
    this->wallet.Set(this->A(3));
    EXPECT_EQ(kept->Calc_TargetValue(), this->A(3));
}

TYPED_TEST(CurrencyHUDTypes, EachConcreteTypeIsItsOwnGroup) {
    auto* hud = this->MakeHUD({{"_useAbsorbFx", false}}, false, "Coins");
    // OtherHUD inherits the static wallet pointer of TestHUD, so both HUDs listen to the same
    // amount and differ just in their concrete type. The `template` keyword is needed because
    // MakeHUD belongs to a dependent base.
    auto* other = this->template MakeHUD<OtherHUD<TypeParam>>({{"_useAbsorbFx", false}}, false, "Gems");
    this->Tick();
    // Both are focused in their own groups: both animate.
    this->wallet.Set(this->A(8));
    EXPECT_EQ(hud->PendingCount(), 1u);
    EXPECT_EQ(other->PendingCount(), 1u);
}

// ---- particle counts of one gain ----

TEST(CurrencyHUDCount, IntegerBasesRoundHalfToEvenThenClamp) {
    // One row serves both integer bases: perValue x target is rounded half to even and then
    // clamped to [min, max]. A NaN product gives the minimum.
    struct Case {
        float perValue;
        int min, max;
        std::int64_t target;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.8f, 1, 30, 1, 1},     // 0.8 rounds to 1
        {0.8f, 1, 30, 2, 2},     // 1.6 rounds to 2
        {0.8f, 1, 30, 100, 30},  // 80 clamped
        {0.5f, 1, 30, 5, 2},     // 2.5 to even
        {0.5f, 1, 30, 7, 4},     // 3.5 to even
        {0.1f, 1, 30, 1, 1},     // 0 raised to the minimum
        {0.1f, 0, 30, 1, 0},     // a minimum of 0 allows none
        {0.8f, 1, 30, 9000000000000000000, 30},  // a huge long: no overflow
        {-1.0f, 1, 30, 100, 1},
        {nan, 3, 30, 100, 3},
        {inf, 1, 30, 100, 30},
        {inf, 2, 30, 0, 2},  // inf x 0 is NaN
    };
    // These plain tests have no world fixture, so log capture and engine are set up by hand. The
    // capture is declared first and so outlives the engine, including what is logged during its
    // shutdown.
    testing_support::LogCapture quiet;
    Engine engine;
    GameObject* go = GameObject::Create("HUD");
    // Kept inactive so that the HUDs do not wake: their event and value calls go through the
    // static wallet pointer, which is set by HUDWorld's SetUp() and not here.
    go->SetActive(false);
    auto* longHud = go->AddComponent<TestHUD<CurrencyHUDBase_Long>>();
    auto* intHud = go->AddComponent<TestHUD<CurrencyHUDBase>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perValue) + " x " + std::to_string(c.target));
        longHud->SetCounts(c.min, c.max, c.perValue);
        EXPECT_EQ(longHud->Calc_FxCount(c.target), c.expected);
        intHud->SetFxCountInfo(c.min, c.max, c.perValue);
        EXPECT_EQ(intHud->MinFxMaxCountPerObtain(), c.min);
        // The 9 x 10^18 row does not fit an int32, and casting it would test some other number, so
        // the int base skips it.
        if (c.target <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(intHud->Calc_FxCount(static_cast<std::int32_t>(c.target)), c.expected);
        }
    }
}

TEST(CurrencyHUDCount, BigIntegerTruncatesInFourDecimalPlaces) {
    // The rate is first cut to whole 10000ths, then multiplied and divided in integers: 0.8 x 37
    // becomes 8000 x 37 / 10000 = 29. Here 1.6 gives 1, where the integer bases round it to 2.
    struct Case {
        float perValue;
        // Text, because the row with 10^30 is beyond any built-in integer.
        const char* target;
        int expected;
    };
    const Case cases[] = {
        {0.7f, "10", 7},   // truncate(0.7f x 10000) is 7000
        {0.8f, "1", 1},    // 0 raised to the minimum
        {0.8f, "2", 1},    // 1.6 truncates
        {0.8f, "37", 29},  // 29.6 truncates
        {0.8f, "100", 30},
        {0.8f, "1000000000000000000000000000000", 30},
        {0.00005f, "100000", 1},  // 0.5 in 10000ths truncates to 0
        {std::numeric_limits<float>::quiet_NaN(), "100", 1},
    };
    testing_support::LogCapture quiet;
    Engine engine;
    GameObject* go = GameObject::Create("HUD");
    go->SetActive(false);
    auto* hud = go->AddComponent<TestHUD<CurrencyHUDBase_BigInt>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        hud->SetCounts(1, 30, c.perValue);
        EXPECT_EQ(hud->Calc_FxCount(mpz_class(c.target)), c.expected);
    }
}

// ---- the integer bases keep full precision ----

class CurrencyHUDPrecision : public HUDWorld<CurrencyHUDBase_Long> {};

// 2^53 + 1 is the first whole number a double cannot hold, so a count that passed through double
// would show a neighbouring value.
TEST_F(CurrencyHUDPrecision, LongAmountsAbove2To53StayExact) {
    const std::int64_t big = (std::int64_t{1} << 53) + 1;
    wallet.stored = big;
    auto* hud = MakeHUD({{"_useAbsorbFx", false}}, false);
    EXPECT_EQ(Text(hud), "9007199254740993");
    Tick();
    wallet.Set(big + 3);
    Tick(4);
    // The bounds are inclusive because a gain of 3 moves in whole steps and may sit on either end
    // at this moment.
    EXPECT_GE(hud->Calc_CurrentValue(), big);
    EXPECT_LE(hud->Calc_CurrentValue(), big + 3);
    while (hud->PendingCount() > 0) Tick();
    EXPECT_EQ(hud->Calc_CurrentValue(), big + 3);
    EXPECT_EQ(Text(hud), "9007199254740996");
}

// From -max to max the gain is 2^64 - 2, more than an int64 can hold. The count must still end
// exactly on max instead of wrapping round.
TEST_F(CurrencyHUDPrecision, LongGainsNearTheLimitSaturate) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    wallet.stored = -max;
    auto* hud = MakeHUD({{"_useAbsorbFx", false}}, false);
    Tick();
    wallet.Set(max);  // a difference of almost 2^64
    while (hud->PendingCount() > 0) Tick();
    EXPECT_EQ(hud->Calc_CurrentValue(), max);
}

class CurrencyHUDIntPrecision : public HUDWorld<CurrencyHUDBase> {};

// 16777217 is 2^24 + 1, the first whole number a float cannot hold.
TEST_F(CurrencyHUDIntPrecision, IntAmountsAbove2To24StayExact) {
    wallet.stored = 16777217;
    auto* hud = MakeHUD({{"_useAbsorbFx", false}}, false);
    EXPECT_EQ(Text(hud), "16777217");
    Tick();
    wallet.Set(16777217 + 5);
    while (hud->PendingCount() > 0) Tick();
    EXPECT_EQ(hud->Calc_CurrentValue(), 16777222);
    EXPECT_EQ(Text(hud), "16777222");
}

TEST_F(CurrencyHUDIntPrecision, FeedbackWithoutAnEffectorIsThrottled) {
    auto* hud = MakeHUD({}, false);
    Tick(10);  // game time 0.2: the first feedback is due at once
    wallet.Set(100);
    while (hud->PendingCount() > 0) Tick();
    // One absorb per frame of the 0.25 s count, a haptic at most every 0.1 s.
    EXPECT_EQ(hud->absorbs, 13);
    // At 0.1 s spacing, haptics fall at about 0, 0.1 and 0.2 s of the count. Rounding to frames
    // may push the last one out, hence two or three.
    EXPECT_GE(hud->haptics, 2);
    EXPECT_LE(hud->haptics, 3);
}

TEST_F(CurrencyHUDIntPrecision, AGainOfOneHundredLaunchesThirtyParticles) {
    BuildEffector();
    auto* hud = MakeHUD();
    Tick();
    wallet.Set(100);
    // Checked without a tick: the particles are placed inside the wallet's notification, and the
    // count is clamped at 30.
    EXPECT_EQ(UsedCount(), 30);
    while (hud->PendingCount() > 0) Tick();
    // The loop ended when the gain was no longer pending, so the HUD must have waited for all 30
    // landings by then.
    EXPECT_EQ(arrivals, 30);
    EXPECT_EQ(hud->Calc_CurrentValue(), 100);
}

TEST_F(CurrencyHUDIntPrecision, FocusAndListLookUpsByType) {
    // A type without any HUD gives null and an empty list, not an error.
    EXPECT_EQ(CurrencyHUDBase::GetFocusedHUD<OtherHUD<CurrencyHUDBase>>(), nullptr);
    EXPECT_TRUE(CurrencyHUDBase::GetHUDList<OtherHUD<CurrencyHUDBase>>().empty());
    auto* a = MakeHUD({}, false, "A");
    auto* b = MakeHUD({}, false, "B");
    EXPECT_EQ(CurrencyHUDBase::GetFocusedHUD<TestHUD<CurrencyHUDBase>>(), b);
    // The list follows the order of enabling, while the focus goes to the HUD enabled last.
    const auto list = CurrencyHUDBase::GetHUDList<TestHUD<CurrencyHUDBase>>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
}

class CurrencyHUDBigPrecision : public HUDWorld<CurrencyHUDBase_BigInt> {};

TEST_F(CurrencyHUDBigPrecision, BigGainOfTenAtPointSevenLaunchesSeven) {
    BuildEffector();
    // 0.7 is cut to 7000 ten-thousandths, and 7000 x 10 / 10000 is exactly 7, with no particle
    // lost to truncation.
    auto* hud = MakeHUD({{"_fxCountPerValue", 0.7f}});
    Tick();
    wallet.Set(10);
    EXPECT_EQ(UsedCount(), 7);
    while (hud->PendingCount() > 0) Tick();
    EXPECT_EQ(arrivals, 7);
    EXPECT_EQ(hud->Calc_CurrentValue(), 10);
}

TEST_F(CurrencyHUDBigPrecision, HugeAmountsCountUpExactly) {
    const mpz_class start("123456789012345678901234567890");
    wallet.stored = start;
    auto* hud = MakeHUD({{"_useAbsorbFx", false}}, false);
    Tick();
    // The final 7 is far below the precision of a double at this size, so it survives only if the
    // count is done in big integers.
    const mpz_class target = start * 1000 + 7;
    wallet.Set(target);
    Tick(5);
    // After 0.1 s of the 0.25 s count the value must have left the start without reaching the
    // target, which proves it counts instead of jumping.
    EXPECT_GT(hud->Calc_CurrentValue(), start);
    EXPECT_LT(hud->Calc_CurrentValue(), target);
    while (hud->PendingCount() > 0) Tick();
    EXPECT_EQ(hud->Calc_CurrentValue(), target);
    EXPECT_EQ(Text(hud), target.get_str());
}

}  // namespace
