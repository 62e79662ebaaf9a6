/*
 * Runs tweens on a simulated clock and checks what they write, when they end and what their tokens
 * report. A recording job logs its calls into a Calls object, and the completion callback appends
 * the tween's key to a list, so tests compare whole sequences. The usual order is to start a
 * tween, advance with Tick, then read the records. The first step runs inside the starting call,
 * so a running recorder tween has n + 1 ratios after n ticks. A frame is a quarter second, which
 * binary floating point holds exactly, so most ratios are compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Nimbrel/Util/Animation/TweenUtil.h"
#include "Nimbrel/Util/UpdateService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "support/TestWorld.h"

using engine::Quaternion;
using engine::Vector3;
using Velmora::Util::TweenUtil;
using Params = TweenUtil::Params;
using TimeType = TweenUtil::TimeType;
using Token = TweenUtil::Token;

namespace {

// What a job was asked to write.
struct Calls {
    // Holds ratios passed to Set. SetStart and SetEnd add nothing here, so the size counts the
    // steps before the end.
    std::vector<float> sets;
    std::vector<std::string> order;  // "set", "start", "end"
    // Returned by IsInvalid(), which lets a test make the target "disappear" without an engine
    // object.
    bool invalid = false;
};

// Keeps a reference and not a copy, because the tween takes ownership of the job while the test
// still has to read the records. The Calls object must therefore outlive the job.
class RecorderJob final : public TweenUtil::ITweenJob {
public:
    explicit RecorderJob(Calls& calls) : calls_(calls) {}
    bool IsInvalid() const override { return calls_.invalid; }
    void Set(float ratio) override {
        calls_.sets.push_back(ratio);
        calls_.order.push_back("set");
    }
    void SetStart() override { calls_.order.push_back("start"); }
    void SetEnd() override { calls_.order.push_back("end"); }

private:
    Calls& calls_;
};

// Frame time 0.25 s: one second is four frames.
class TweenUtilTest : public testing_support::TestWorld {
protected:
    TweenUtilTest() : TestWorld(0.25) {}

    // Jobs made here share the fixture's calls. A test that runs several recorders at once gives
    // the others a Calls of their own, or their steps would be mixed.
    std::unique_ptr<TweenUtil::ITweenJob> Recorder() { return std::make_unique<RecorderJob>(calls); }
    // Stores the key handed to the callback. Tests compare it with token.Value() to see that the
    // right tween finished, and use the list's size to see that it finished once.
    TweenUtil::DoneCallback Done() {
        return [this](int key) { done.push_back(key); };
    }
    static Params Args(double secDuration, bool isYoyo = false, TimeType type = TimeType::Scale) {
        Params p(type);
        p.secDuration = secDuration;
        p.isYoyo = isYoyo;
        return p;
    }

    Calls calls;
    std::vector<int> done;
};

TEST_F(TweenUtilTest, OneShotStartsAtRatioZeroAndEndsOnTheExactFrame) {
    Tick(3);  // the clock is not at 0
    const Token token = TweenUtil::TweenManual(Recorder(), false, 1.0f, Done());
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f}));  // first step inside the call
    EXPECT_TRUE(token.IsValid());
    EXPECT_EQ(token.TypeTime(), TimeType::Scale);
    // Three frames of 0.25 s had passed when the tween was started.
    EXPECT_EQ(token.SecBegin(), 0.75);
    Tick(3);
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(done.empty());
    Tick();  // 1 s after the begin
    EXPECT_EQ(calls.order.back(), "end");
    // The final frame calls SetEnd in place of Set(1), so the list of ratios stays at four.
    EXPECT_EQ(calls.sets.size(), 4u);
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
    EXPECT_FALSE(token.IsValid());
    // A tween that ended by itself can't be stopped afterwards, and Stop reports that with false.
    EXPECT_FALSE(token.Stop());
}

TEST_F(TweenUtilTest, FirstStepIsRatioZeroWhateverTheClockSays) {
    Tick(8);
    // The clock stands at 2.0 here and the second argument is the begin time on it. The first
    // ratio would be (2 - 1) / 4 = 0.25 by the clock, yet 0 is written.
    Params late(TimeType::Scale, 1.0);  // begun a second ago
    late.secDuration = 4.0;
    TweenUtil::TweenManual(Recorder(), late);
    Tick();
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f, 0.3125f}));  // (2.25 - 1) / 4
}

TEST_F(TweenUtilTest, YoyoFoldsTheRatioAndEndsOnTheStart) {
    TweenUtil::TweenManual(Recorder(), true, 1.0f, Done());
    Tick(4);
    // The unfolded ratios are 0, 0.25, 0.5 and 0.75. They are doubled up to the middle and run
    // back down after it, so 0.75 becomes 0.5.
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f}));
    // A yoyo comes back to where it began, so its last write is SetStart and not SetEnd.
    EXPECT_EQ(calls.order.back(), "start");
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(TweenUtilTest, LoopWrapsOnTheExactFrameAndNeverEndsByItself) {
    const Token token = TweenUtil::LoopManual(Recorder(), false, 2.0f, Done());
    Tick(8);
    // Index 7 is the seventh tick: 1.75 s / 2 s = 0.875.
    EXPECT_EQ(calls.sets[7], 0.875f);
    EXPECT_EQ(calls.sets[8], 0.0f);  // 2 s: wrapped
    Tick(12);                        // 5 s after the begin
    // Twenty ticks make 5 s, and 5 / 2 = 2.5 loops, of which the fraction 0.5 is left.
    EXPECT_EQ(calls.sets.back(), 0.5f);
    EXPECT_TRUE(token.IsValid());
    EXPECT_TRUE(done.empty());
    calls.invalid = true;  // the target is gone: ends with the callback, without writing
    Tick();
    // One step in the starting call plus twenty ticks. The tick that finds the job invalid adds no
    // ratio.
    EXPECT_EQ(calls.sets.size(), 21u);
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
}

TEST_F(TweenUtilTest, NegativeLoopDurationGivesRatiosUpToZero) {
    TweenUtil::LoopManual(Recorder(), false, -2.0f);
    Tick(5);
    for (float r : calls.sets) {
        EXPECT_GT(r, -1.0f);
        EXPECT_LE(r, 0.0f);
    }
    EXPECT_EQ(calls.sets[1], -0.125f);
}

TEST_F(TweenUtilTest, ZeroDurationOneShotFinishesInsideTheCall) {
    for (bool yoyo : {false, true}) {
        // Both records are reset because the loop runs twice on one fixture. Otherwise the second
        // pass would also see the first one's calls.
        calls = Calls();
        done.clear();
        const Token token = TweenUtil::TweenManual(Recorder(), yoyo, 0.0f, Done());
        // No ratio can be formed with a zero duration, so the job goes straight to its final
        // write: the start for a yoyo, the end otherwise.
        EXPECT_TRUE(calls.sets.empty());
        EXPECT_EQ(calls.order, (std::vector<std::string>{yoyo ? "start" : "end"}));
        EXPECT_EQ(done.size(), 1u);
        EXPECT_FALSE(token.IsValid());
        // The tween has finished but did get a key. That sets it apart from a refused one, whose
        // token has the value 0.
        EXPECT_NE(token.Value(), 0);
    }
}

TEST_F(TweenUtilTest, UndefinedDurationsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        bool loop;
        float secDuration;
    };
    // A one-shot of 0 s is not among these cases, since it has a defined result: it finishes at
    // once. A loop of 0 s has no ratio to wrap, and NaN gives none in either mode.
    for (const Case& c : {Case{"loop 0", true, 0.0f}, Case{"loop NaN", true, nan}, Case{"one-shot NaN", false, nan}}) {
        calls = Calls();
        done.clear();
        log().Clear();
        const Token token = c.loop ? TweenUtil::LoopManual(Recorder(), false, c.secDuration, Done())
                                   : TweenUtil::TweenManual(Recorder(), false, c.secDuration, Done());
        // Gives a tween that was registered by mistake the frames to write, call back or log again
        // before the checks below.
        Tick(3);
        EXPECT_EQ(token.Value(), 0) << c.name;
        EXPECT_FALSE(token.IsValid()) << c.name;
        EXPECT_FALSE(token.Stop()) << c.name;
        EXPECT_TRUE(calls.order.empty()) << c.name;
        EXPECT_TRUE(done.empty()) << c.name;
        // Counted after the ticks, so the error must come from the call itself and not be repeated
        // per frame.
        EXPECT_EQ(log().Count(engine::LogType::Error), 1u) << c.name;
        EXPECT_TRUE(log().Contains("[TweenUtil - TweenJob] secDuration is ")) << c.name;
    }
}

TEST_F(TweenUtilTest, StopEndsWithoutTheCallbackAndLeavesTheLastWrite) {
    const Token token = TweenUtil::TweenManual(Recorder(), false, 2.0f, Done());
    Tick(2);
    // The first Stop finds the tween running and returns true. The second finds nothing left to
    // stop.
    EXPECT_TRUE(token.Stop());
    EXPECT_FALSE(token.Stop());
    EXPECT_FALSE(token.IsValid());
    Tick(10);
    // The steps are 0.25 / 2 = 0.125 and 0.5 / 2 = 0.25. Ten more ticks add nothing, and neither
    // SetStart nor SetEnd moves the target after the stop.
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f, 0.125f, 0.25f}));
    EXPECT_TRUE(done.empty());
}

TEST_F(TweenUtilTest, StaleTokenIsInvalidAndStoppingItTouchesNoNewerTween) {
    const Token stale = TweenUtil::TweenManual(Recorder(), false, 0.5f);
    // Two frames are exactly the 0.5 s duration, so the first tween has ended and its token is
    // stale before the next one starts.
    Tick(2);
    ASSERT_FALSE(stale.IsValid());
    Calls newer;
    const Token fresh = TweenUtil::TweenManual(std::make_unique<RecorderJob>(newer), false, 5.0f);
    EXPECT_FALSE(stale.IsValid());
    EXPECT_FALSE(stale.Stop());
    EXPECT_TRUE(fresh.IsValid());
    Tick();
    // One step in the starting call and one from the tick, so stopping the stale token left this
    // tween running.
    EXPECT_EQ(newer.sets.size(), 2u);
    // A default token belongs to no tween, and asking or stopping it is harmless.
    EXPECT_FALSE(Token().IsValid());
    EXPECT_FALSE(Token().Stop());
}

TEST_F(TweenUtilTest, StopFromInsideTheInterpolateFunctionDropsTheTweenAfterItsStep) {
    float value = 0.0f;
    // Declared ahead of the call so that the lambda can capture it. It is assigned once
    // TweenManual returns, but step 1 runs inside that call, when the token is still the default
    // one. A stop from the function therefore has to wait for a later step.
    Token token;
    int steps = 0;
    token = TweenUtil::TweenManual<float*>(&value, false, 2.0f, [&](float* v, float r) {
        *v = r;
        if (++steps == 3) {
            EXPECT_TRUE(token.Stop());
        }
    }, Done());
    Tick(4);
    EXPECT_EQ(steps, 3);
    // The third step has the ratio 0.5 / 2 = 0.25. Its write stays although the tween was stopped
    // during that step.
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(done.empty());
}

TEST_F(TweenUtilTest, AnInterpolateFunctionThatThrowsIsLoggedAndDropped) {
    int steps = 0;
    const Token token = TweenUtil::TweenManual<int>(0, false, 2.0f, [&](int, float) {
        // Throws on step 2, the first one driven by Tick; step 1 runs within TweenManual itself.
        if (++steps == 2) throw std::runtime_error("interpolate failed");
    }, Done());
    Tick(3);
    // Three ticks passed but no third step ran, so the tween isn't tried again after the
    // exception.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(token.IsValid());
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(log().Contains("interpolate failed"));
}

TEST_F(TweenUtilTest, ParamsFromATokenBeginNowOnItsClockPlusTheOffset) {
    engine::Time::SetTimeScale(0.5f);
    Tick(2);  // unscaled 0.5, scaled 0.25
    const Token token = TweenUtil::TweenManual(Recorder(), Args(10.0, false, TimeType::Unscale));
    // Begins at the unscaled time. The scaled clock stands at 0.25 here, so mixing up the two
    // clocks would show.
    EXPECT_EQ(token.SecBegin(), 0.5);
    Tick(4);  // unscaled 1.5
    // The token supplies its clock, not its settings: the begin is now plus the offset, 1.5 + 0.5
    // = 2.0. The duration goes back to 0, although the token's tween has 10 s, and must be set
    // before use.
    const Params later(token, 0.5f);
    EXPECT_EQ(later.timeType, TimeType::Unscale);
    EXPECT_EQ(later.secBegin, 2.0);
    EXPECT_EQ(later.secDuration, 0.0);
    EXPECT_FALSE(later.isYoyo);
    EXPECT_EQ(Params(token).secBegin, 1.5);

    Params args = later;
    args.secDuration = 1.0;
    Calls delayed;
    TweenUtil::TweenManual(std::make_unique<RecorderJob>(delayed), args);
    // The clock goes through 1.75, 2.0, 2.25 and 2.5 against a begin of 2.0, which gives -0.25, 0,
    // 0.25 and 0.5.
    Tick(4);
    // Ratio 0 on the first step, then negative until the begin is reached.
    EXPECT_EQ(delayed.sets, (std::vector<float>{0.0f, -0.25f, 0.0f, 0.25f, 0.5f}));
}

TEST_F(TweenUtilTest, EachClockDrivesItsTweens) {
    engine::Time::SetTimeScale(0.0f);
    Calls scaled, unscaled, real, fixedScaled;
    TweenUtil::TweenManual(std::make_unique<RecorderJob>(scaled), Args(1.0, false, TimeType::Scale));
    TweenUtil::TweenManual(std::make_unique<RecorderJob>(unscaled), Args(1.0, false, TimeType::Unscale));
    TweenUtil::TweenManual(std::make_unique<RecorderJob>(real), Args(1.0, false, TimeType::Real));
    TweenUtil::TweenManual(std::make_unique<RecorderJob>(fixedScaled), Args(1.0, false, TimeType::FixedScale));
    Tick(2);
    // A stopped clock doesn't stop the steps: the job is called each frame with the same ratio 0.
    EXPECT_EQ(scaled.sets, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(unscaled.sets, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(real.sets, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(fixedScaled.sets, (std::vector<float>{0.0f, 0.0f, 0.0f}));  // fixed time follows scaled time
    // A value that names no clock is refused when the parameters are built, before a tween exists.
    EXPECT_THROW(Params(static_cast<TimeType>(5)), std::out_of_range);
}

TEST_F(TweenUtilTest, SetCurveShapesTheRatioAndKeepsTheDuration) {
    Params args = Args(2.0);
    // Maps 0..1 to 0..10, so the result shows that a shaped ratio is not clamped to 1.
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    const Params shaped = args.SetCurve(curve);
    EXPECT_EQ(shaped.secDuration, 2.0);
    EXPECT_EQ(args.secDuration, 2.0);
    ASSERT_TRUE(shaped.timeModular);
    TweenUtil::TweenManual(Recorder(), shaped);
    Tick(2);
    // The plain ratios over 2 s are 0, 0.125 and 0.25, and the curve multiplies them by ten.
    EXPECT_EQ(calls.sets, (std::vector<float>{0.0f, 1.25f, 2.5f}));
}

TEST_F(TweenUtilTest, EntryPointsRaiseTheirErrorObjectsBeforeRegistering) {
    EXPECT_STREQ(TweenUtil::Except_JobNull.what(), "TweenUtil : job is null");
    EXPECT_STREQ(TweenUtil::Except_ToNull.what(), "TweenUtil : to is null");
    EXPECT_STREQ(TweenUtil::Except_FromNull.what(), "TweenUtil : form is null");
    EXPECT_STREQ(TweenUtil::Except_InterpolateNull.what(), "TweenUtil : interpolate is null");

    // Returns the text of the error raised, or "no error". Other exception types are not caught,
    // so they fail the test instead of passing as a text.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A usable function, so that the null target is the one thing wrong in the calls that get it.
    auto noop = [](engine::Transform*, float) {};
    engine::Transform* none = nullptr;
    EXPECT_EQ(message([&] { TweenUtil::TweenManual(nullptr, false, 1.0f, Done()); }), "TweenUtil : job is null");
    EXPECT_EQ(message([&] { TweenUtil::LoopManual(nullptr, Args(1.0)); }), "TweenUtil : job is null");
    EXPECT_EQ(message([&] { TweenUtil::TweenManual<engine::Transform*>(none, false, 1.0f, noop, Done()); }),
              "TweenUtil : to is null");
    EXPECT_EQ(message([&] { TweenUtil::LoopManual<engine::Transform*>(none, Args(1.0), noop); }),
              "TweenUtil : to is null");
    engine::Transform* t = Make()->transform();
    EXPECT_EQ(message([&] { TweenUtil::TweenManual<engine::Transform*>(t, false, 1.0f, nullptr, Done()); }),
              "TweenUtil : interpolate is null");
    Tick(8);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(Velmora::Util::UpdateService::Instance(), nullptr);  // nothing was ever registered
}

TEST_F(TweenUtilTest, ManualJobOnAnEngineObjectEndsSilentlyWhenItIsDestroyed) {
    engine::GameObject* go = Make();
    int writes = 0;
    const Token token = TweenUtil::LoopManual<engine::Transform*>(go->transform(), false, 1.0f,
                                                                   [&](engine::Transform* t, float r) {
                                                                       ++writes;
                                                                       t->SetLocalPosition({r, 0, 0});
                                                                   },
                                                                   Done());
    // Destroy takes effect at the end of a frame, so the tick right after it may still write. The
    // count is taken after that tick, and the next one must find the target gone.
    Tick(2);
    engine::Object::Destroy(go);
    Tick();  // destroyed at the end of this frame
    const int before = writes;
    // Cleared here so that the last check covers just the frame in which the tween notices the
    // loss.
    log().Clear();
    Tick();
    EXPECT_EQ(writes, before);
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
    EXPECT_FALSE(token.IsValid());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(TweenUtilTest, PositionJobsOfADestroyedTargetEndWithTheCallback) {
    engine::GameObject* go = Make();
    const Token token = TweenUtil::TweenManual(
        std::make_unique<TweenUtil::WorldPositionJob>(go->transform(), Vector3(0, 0, 0), Vector3(4, 0, 0)), false,
        1.0f, Done());
    Tick();
    // A quarter of the way from 0 to 4.
    EXPECT_EQ(go->transform()->position(), Vector3(1, 0, 0));
    // Takes effect at once, unlike Destroy, so the very next tick already meets a dead target.
    engine::Object::DestroyImmediate(go);
    Tick();
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
}

TEST_F(TweenUtilTest, ColourJobHoldsItsMaterialWeakly) {
    auto material = engine::Material::Create(engine::Color::black());
    const Token token = TweenUtil::LoopManual(
        std::make_unique<TweenUtil::MaterialColorJob>(material, engine::Color::black(), engine::Color::white()), false,
        1.0f, Done());
    Tick();
    EXPECT_EQ(material->color(), engine::Color(0.25f, 0.25f, 0.25f, 1.0f));
    // The test's own pointer is the one owner. A job holding a shared pointer would make this 2
    // and keep the material alive for as long as the loop ran.
    EXPECT_EQ(material.use_count(), 1);
    std::weak_ptr<engine::Material> watch = material;
    material.reset();
    EXPECT_TRUE(watch.expired());
    Tick();
    EXPECT_EQ(done, (std::vector<int>{token.Value()}));
}

TEST_F(TweenUtilTest, EulerGapTurnsAFullCircleAndSetEndIsExact) {
    engine::Transform* t = Make()->transform();
    // The angles themselves are interpolated. As rotations 0 and 360 degrees are the same, so
    // blending between two quaternions would not turn the object at all.
    TweenUtil::TweenManual(std::make_unique<TweenUtil::WorldRotationJob>(t, Vector3(0, 0, 0), Vector3(0, 360, 0)),
                           false, 1.0f, Done());
    Tick(2);  // half way: half a turn
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    // Half a turn about y is (0, 1, 0, 0) or its negative. Both are the same rotation, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(t->rotation().y), 1.0f, 1e-5f);
    Tick();
    EXPECT_NEAR(t->eulerAngles().y, 270.0f, 0.05f);
    Tick();
    // Compared component by component because q and -q are the same rotation, and an angle check
    // would accept either. The final write must equal the end rotation including its sign.
    const Quaternion end = Quaternion::Euler(0, 360, 0);
    const Quaternion q = t->rotation();
    EXPECT_FLOAT_EQ(q.x, end.x);
    EXPECT_FLOAT_EQ(q.y, end.y);
    EXPECT_FLOAT_EQ(q.z, end.z);
    EXPECT_FLOAT_EQ(q.w, end.w);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(TweenUtilTest, OfTwoTweensOnOneTargetTheNewerWins) {
    engine::Transform* t = Make()->transform();
    TweenUtil::TweenManual(std::make_unique<TweenUtil::LocalPositionJob>(t, Vector3(0, 0, 0), Vector3(4, 0, 0)),
                           false, 1.0f);
    TweenUtil::TweenManual(std::make_unique<TweenUtil::LocalPositionJob>(t, Vector3(0, 0, 0), Vector3(0, 8, 0)),
                           false, 1.0f);
    Tick();
    // Both tweens write x and y in the same frame and the later one's write remains: 8 * 0.25 = 2
    // on y, and x back at 0.
    EXPECT_EQ(t->localPosition(), Vector3(0, 2, 0));
    Tick(3);
    // Both end in this frame, and the order holds for the final writes too.
    EXPECT_EQ(t->localPosition(), Vector3(0, 8, 0));
}

}  // namespace
