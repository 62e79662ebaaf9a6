#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/Nimbrel/UI/CurrencyEffectorFixture.h"

using namespace engine;
using Velmora::UI::CurrencyEffector;
using Velmora::UI::CurrencyParticle;

namespace {

enum class MidFlight { Nothing, HideAll, DestroyOne };

struct EffectorCase {
    const char* name;
    nlohmann::json fields;  // over the defaults
    bool withTemplate;
    int busyBefore;  // particles already flying from an earlier play
    int count;
    MidFlight midFlight;
    // Expected:
    int placed;
    int poolAfter;
    int lastIndexAfter;
    bool absorbCalled;
    std::pair<float, float> absorbTimes;  // checked when the play placed nothing or one
    bool reportedAtOnce;                  // onPlayAbsorb and onFinishAbsorb inside Play
    bool finished;
    int arrivals;
};

void PrintTo(const EffectorCase& c, std::ostream* os) { *os << c.name; }

class CurrencyEffectorPlay : public currency_test::EffectorWorld, public testing::WithParamInterface<EffectorCase> {};

TEST_P(CurrencyEffectorPlay, PlacesFliesAndReports) {
    const EffectorCase& c = GetParam();
    BuildEffector(c.fields, c.withTemplate);
    if (!c.withTemplate) {
        // A pool filled in the editor: three particles of their own.
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 3; ++i) list.push_back(doc.Ref(MakeParticle("P" + std::to_string(i), fx->transform())));
        doc.Apply(fx, {{"_particleList", list}});
    }
    fx->Init();
    if (c.busyBefore > 0) {
        fx->Play(c.busyBefore, nullptr, nullptr);
        ASSERT_EQ(UsedCount(), c.busyBefore);
    }
    const int usedBefore = UsedCount();

    int absorbCalls = 0;
    std::pair<float, float> times{-1.0f, -1.0f};
    bool finished = false;
    const Coroutine play = fx->Play(
        c.count,
        [&](float minTime, float maxTime) {
            ++absorbCalls;
            times = {minTime, maxTime};
        },
        [&] { finished = true; }, nullptr);

    EXPECT_EQ(UsedCount() - usedBefore, c.placed);
    EXPECT_EQ(static_cast<int>(fx->ParticleList().size()), c.poolAfter);
    EXPECT_EQ(fx->LastUsedPartialIndex(), c.lastIndexAfter);
    EXPECT_EQ(absorbCalls > 0 && finished, c.reportedAtOnce);
    EXPECT_EQ(static_cast<bool>(play), c.count > 0);

    const int arrivalsBefore = arrivals;
    for (int frame = 0; frame < 200 && !finished; ++frame) {
        Tick();
        if (absorbCalls == 1 && c.midFlight != MidFlight::Nothing) {
            if (c.midFlight == MidFlight::HideAll) {
                fx->HideAllParticle();
            } else {
                // The first particle still flying of this play.
                for (const auto& p : fx->ParticleList()) {
                    if (p && p->IsUsed()) {
                        Object::Destroy(p->gameObject());
                        break;
                    }
                }
            }
            ++absorbCalls;  // act once
        }
    }
    Tick(100);
    EXPECT_EQ(absorbCalls > 0, c.absorbCalled);
    if (c.placed <= 1 && c.absorbCalled) {
        EXPECT_FLOAT_EQ(times.first, c.absorbTimes.first);
        EXPECT_FLOAT_EQ(times.second, c.absorbTimes.second);
    }
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(arrivals - arrivalsBefore, c.arrivals);
    if (c.midFlight == MidFlight::HideAll) {
        EXPECT_EQ(UsedCount(), 0);
    }
}

const nlohmann::json kDefaults = nlohmann::json::object();

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyEffectorPlay,
    testing::Values(
        // 100 free: 100 placed, the pool grows by ceil(20 / 50) x 50 and 20 of the new ones fly.
        EffectorCase{"GrowsByOneStep", kDefaults, true, 0, 120, MidFlight::Nothing, 120, 150, 119, true, {}, false,
                     true, 120},
        // Grown to its cap of 300 and all flying: nothing placed, (0, 0) and the finish at once.
        // (The 300 arrivals are the earlier play's.)
        EffectorCase{"AllInUse", kDefaults, true, 300, 5, MidFlight::Nothing, 0, 300, 299, true, {0.0f, 0.0f}, true,
                     true, 300},
        EffectorCase{"CountZero", kDefaults, true, 0, 0, MidFlight::Nothing, 0, 100, 0, false, {}, false, false, 0},
        EffectorCase{"NegativeCount", kDefaults, true, 0, -3, MidFlight::Nothing, 0, 100, 0, false, {}, false, false,
                     0},
        // Shortest and longest distance are equal: the flight takes the longest time.
        EffectorCase{"OneParticle", kDefaults, true, 0, 1, MidFlight::Nothing, 1, 100, 1, true, {0.7f, 0.7f}, false,
                     true, 1},
        EffectorCase{"HideAllMidFlight", kDefaults, true, 0, 10, MidFlight::HideAll, 10, 100, 10, true, {}, false,
                     false, 0},
        EffectorCase{"ParticleDestroyedMidFlight", kDefaults, true, 0, 10, MidFlight::DestroyOne, 10, 100, 10, true,
                     {}, false, true, 9},
        // No template: the pool cannot grow, the editor's three particles fly.
        EffectorCase{"NoTemplateNoGrowth", kDefaults, false, 0, 5, MidFlight::Nothing, 3, 3, 0, true, {}, false, true,
                     3},
        // A growth step of 0 grows nothing (and divides by nothing).
        EffectorCase{"ZeroStepNoGrowth", {{"_particleCount", 4}, {"_autoGenerateCount", 0}}, true, 0, 6,
                     MidFlight::Nothing, 4, 4, 0, true, {}, false, true, 4},
        EffectorCase{"GrowthOff", {{"_particleCount", 4}, {"_autoGenerate", false}}, true, 0, 6, MidFlight::Nothing, 4,
                     4, 0, true, {}, false, true, 4},
        // Growth stops at the cap: 10 + 50 would pass 30.
        EffectorCase{"GrowthCapped", {{"_particleCount", 10}, {"_autoGenerateMaxCount", 30}}, true, 0, 40,
                     MidFlight::Nothing, 30, 30, 29, true, {}, false, true, 30}),
    [](const testing::TestParamInfo<EffectorCase>& info) { return std::string(info.param.name); });

class CurrencyEffectorTest : public currency_test::EffectorWorld {};

TEST_F(CurrencyEffectorTest, InitFillsThePoolWithParkedCopies) {
    BuildEffector({{"_particleCount", 5}});
    fx->Init();
    ASSERT_EQ(fx->ParticleList().size(), 5u);
    for (const auto& p : fx->ParticleList()) {
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->IsUsed());
        EXPECT_EQ(p->AnchoredPosition(), Vector2(100000.0f, 0.0f));
        EXPECT_EQ(p->Alpha(), 0.0f);
        EXPECT_EQ(p->transform()->parent(), fx->transform());
    }
    // A second Init keeps the pool and drops destroyed entries before topping it up.
    Object::Destroy(fx->ParticleList()[2]->gameObject());
    Tick();
    fx->Init();
    EXPECT_EQ(fx->ParticleList().size(), 5u);
    for (const auto& p : fx->ParticleList()) EXPECT_TRUE(p);
}

TEST_F(CurrencyEffectorTest, ScanRestartsInsideAPoolThatShrank) {
    BuildEffector({{"_particleCount", 6}, {"_autoGenerate", false}});
    fx->Init();
    fx->Play(5, nullptr, nullptr);  // entries 1 to 5
    ASSERT_EQ(fx->LastUsedPartialIndex(), 5);
    fx->HideAllParticle();
    // Two particles destroyed and a smaller pool size: Init leaves 4 entries, and
    // the last index used (5) lies past their end.
    Object::Destroy(fx->ParticleList()[0]->gameObject());
    Object::Destroy(fx->ParticleList()[1]->gameObject());
    Tick();
    doc.Apply(fx, {{"_particleCount", 4}});
    fx->Init();
    ASSERT_EQ(fx->ParticleList().size(), 4u);
    fx->Play(3, nullptr, nullptr);
    EXPECT_EQ(UsedCount(), 3);
    // (5 + 1) mod 4 = 2: entries 2, 3 and 0.
    EXPECT_EQ(fx->LastUsedPartialIndex(), 0);
}

TEST_F(CurrencyEffectorTest, ParticlesScatterRestThenFlyIntoTheAbsorbPoint) {
    BuildEffector({{"_particleCount", 8}, {"_spread_FinishWaitTime", 0.5}});
    fx->Init();
    double absorbAt = -1.0;
    fx->Play(8, [&](float, float) { absorbAt = Time::timeAsDouble(); }, nullptr);
    struct Frame {
        double time;
        std::vector<Vector2> positions;
    };
    std::vector<Frame> frames;
    for (int i = 0; i < 100 && absorbAt < 0.0; ++i) {
        Tick();
        Frame f{Time::timeAsDouble(), {}};
        for (const auto& p : fx->ParticleList()) {
            ASSERT_TRUE(p->IsUsed());
            // Within the ring's radius around the spread point.
            EXPECT_LE(p->AnchoredPosition().magnitude(), 130.0f + 1e-3f);
            f.positions.push_back(p->AnchoredPosition());
        }
        frames.push_back(std::move(f));
    }
    ASSERT_GT(absorbAt, 0.5);
    // Resting at the scatter ends for the half second before the flight.
    const Frame* restStart = nullptr;
    for (const Frame& f : frames) {
        if (f.time < absorbAt - 0.48 || f.time >= absorbAt) continue;
        if (restStart == nullptr) restStart = &f;
        EXPECT_EQ(f.positions, restStart->positions) << f.time;
    }
    ASSERT_NE(restStart, nullptr);
    TickFor(0.75);
    EXPECT_EQ(arrivals, 8);
    EXPECT_EQ(UsedCount(), 0);
}

TEST_F(CurrencyEffectorTest, HideAllWarnsAboutMissingEntries) {
    BuildEffector({{"_particleCount", 3}});
    fx->Init();
    Object::Destroy(fx->ParticleList()[1]->gameObject());
    Tick();
    log().Clear();
    fx->HideAllParticle();
    EXPECT_TRUE(log().Contains("[CurrencyEffector - HideAllParticle] Effector's ParticleList[1] is null !"));
}

TEST_F(CurrencyEffectorTest, MissingCentrePointsWarnAndUseTheOrigin) {
    BuildEffector({{"_particleCount", 1}, {"_spread_CenterPoint", nullptr}, {"_absorb_CenterPoint", nullptr}});
    fx->Init();
    log().Clear();
    fx->Play(1, nullptr, nullptr);
    EXPECT_TRUE(log().Contains("[CurrencyEffector - Calc_WorldToAnchoredPos] target is null!"));
    EXPECT_EQ(fx->ParticleList()[0]->AnchoredPosition(), Vector2::zero());
}

}  // namespace
