/*
 * Runs tweens, Bezier moves and shakes on a simulated world and reads the target transform back,
 * both part-way and after the end. The fixture assigns named preset poses and curves to one
 * transformer; the tests start coroutines on it by key and advance them with Tick, at 0.02 s a
 * frame. Completion callbacks add to the shared counter done, which grows through a test unless
 * the test resets it. Final poses are compared component by component without tolerance, so a
 * routine has to finish by writing the end pose itself, not by coming close to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleTF/SimpleTransformer2.h"
#include "engine/core/Random.h"
#include "tests/Nimbrel/Util/SimpleTF/TransformerFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using simple_tf_test::Exact;
using Velmora::Util::SimpleTF::SimpleTransformer2;
using Velmora::Util::SimpleTF::SimpleTransformInfo;
using EOption = SimpleTransformer2::EOption;
using EUpdateOption = SimpleTransformer2::EUpdateOption;

// GoogleTest builds a new fixture for each test, so a test may move or destroy presets without
// affecting the next one.
class SimpleTransformer2Test : public simple_tf_test::TransformerWorld {
protected:
    SimpleTransformer2Test() {
        target = Make("Target")->transform();
        start = Preset("Start", Vector3(-2, 0, 0), Vector3(0, -45, 0), Vector3(1, 1, 1));
        end = Preset("End", Vector3(4, 2, 0), Vector3(0, 90, 0), Vector3(3, 3, 3));
        middle = Preset("Middle", Vector3(1, 6, 0));
        // Two presets share one key and differ in x, so a lookup reveals which of them it picked.
        twin1 = Preset("Twin", Vector3(1, 0, 0));
        twin2 = Preset("Twin", Vector3(2, 0, 0));
        transformer = Make("Transformer")->AddComponent<SimpleTransformer2>();
        // Refs(1, 5) names the five objects at the end of the call by one-based position, so the
        // count and the order must follow that list. twin2 comes after twin1, and the second "dup"
        // curve ends at 0.5 instead of 1; the duplicate-key test depends on both orders.
        Assign(transformer,
               {{"_infos", Refs(1, 5)},
                {"_curves", {Linear("linear"), Overshoot("over"), Linear("dup"),
                             Curve("dup", engine::AnimationCurve::Linear(0, 0, 1, 0.5f))}}},
               {start, end, middle, twin1, twin2});
        // A fixed seed makes the random parts repeat from run to run. The spread Bezier end below
        // is expected to miss its preset on x, which a different draw could in principle break.
        engine::Random::InitState(7);
    }

    // The callback captures the fixture and adds to done, so two routines started with it are told
    // apart by count, not by identity.
    std::function<void()> Count() {
        return [this] { ++done; };
    }

    engine::Transform* target = nullptr;
    SimpleTransformInfo *start = nullptr, *end = nullptr, *middle = nullptr, *twin1 = nullptr, *twin2 = nullptr;
    SimpleTransformer2* transformer = nullptr;
    int done = 0;
};

TEST_F(SimpleTransformer2Test, EachOptionChangesItsPropertiesAndReachesTheEndExactly) {
    struct Case {
        EOption option;
        bool position, rotation, scale;
    };
    // These are the seven non-empty combinations of the three flags, each with the properties it
    // should change.
    const Case cases[] = {
        {EOption::Position | EOption::Rotation | EOption::Scale, true, true, true},
        {EOption::Position | EOption::Rotation, true, true, false},
        {EOption::Position | EOption::Scale, true, false, true},
        {EOption::Position, true, false, false},
        {EOption::Rotation | EOption::Scale, false, true, true},
        {EOption::Rotation, false, true, false},
        {EOption::Scale, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        // Each case starts from a pose that differs from "End" in position, rotation and scale. A
        // property that was wrongly written or wrongly skipped therefore shows up in the checks
        // below.
        target->SetPosition(Vector3::zero());
        target->SetRotation(Quaternion::identity());
        target->SetLocalScale(Vector3::one());
        done = 0;
        engine::Coroutine handle = transformer->Change(target, c.option, 0.3f, "End", "linear", Count());
        ASSERT_TRUE(handle.IsRunning());
        // 8 frames are 0.16 s of 0.3 s, so x should be a little past half of 4. The bounds are
        // strict to catch both a routine that has not moved and one that jumped to the end.
        Tick(8);
        if (c.position) {
            EXPECT_GT(target->position().x, 0.0f);
            EXPECT_LT(target->position().x, 4.0f);
        }
        // 18 frames in all make 0.36 s, past the 0.3 s duration, and the callback must have run
        // once, not once per property.
        Tick(10);
        EXPECT_EQ(done, 1);
        // Comparing the result with the flag checks both directions: a selected property equals
        // the end pose, and an unselected one must not.
        EXPECT_EQ(Exact(target->position(), end->transform()->position()), c.position);
        EXPECT_EQ(Exact(target->rotation(), end->transform()->rotation()), c.rotation);
        EXPECT_EQ(Exact(target->localScale(), end->transform()->localScale()), c.scale);
        // What the option leaves out is left alone.
        EXPECT_TRUE(c.position || Exact(target->position(), Vector3::zero()));
        EXPECT_TRUE(c.rotation || Exact(target->rotation(), Quaternion::identity()));
        EXPECT_TRUE(c.scale || Exact(target->localScale(), Vector3::one()));
    }
}

TEST_F(SimpleTransformer2Test, TheBeginPoseCanBeAPresetAndDurationZeroEndsAtOnce) {
    // With two pose keys the first is the begin pose and the second the end pose. The begin pose
    // is written during the call, so the target stands on "Start" before the first Tick.
    transformer->Change(target, EOption::Position | EOption::Rotation, 0.4f, "Start", "End", "linear", Count());
    EXPECT_TRUE(Exact(target->position(), start->transform()->position())) << "curve(0) = 0: the begin preset";
    Tick(30);
    EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
    EXPECT_EQ(done, 1);

    // With a single pose key that key is the end pose, so "Start" is the destination here.
    // Duration 0 finishes inside the call: done goes from 1 to 2 with no Tick between.
    transformer->Change(target, EOption::Scale, 0.0f, "Start", "linear", Count());
    EXPECT_EQ(done, 2) << "completed at once";
    EXPECT_TRUE(Exact(target->localScale(), start->transform()->localScale()));

    // The immediate form takes no curve, duration or callback, and its result is visible as soon
    // as it returns.
    transformer->ChangeImmediate(target, EOption::Position | EOption::Scale, "End");
    EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
    EXPECT_TRUE(Exact(target->localScale(), end->transform()->localScale()));
}

TEST_F(SimpleTransformer2Test, UnclampedBlendsOvershootAndTheLastFrameSnapsToTheEnd) {
    for (bool clamped : {false, true}) {
        SCOPED_TRACE(clamped);
        target->SetPosition(Vector3::zero());
        // "over" rises from 0 to 2 over the duration, so the blend factor passes 1 after 0.5 s.
        // The last argument decides whether that excess is used or cut off at 1.
        transformer->Change(target, EOption::Position, 1.0f, "End", "over", Count(), clamped);
        Tick(38);  // 0.76 s: the curve reads about 1.5
        if (clamped) {
            // The factor is held at 1 from 0.5 s on, so the target already rests exactly on the
            // end preset.
            EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
        } else {
            // Unclamped, the factor is about 1.52 and x is about 4 * 1.52 = 6.08, well beyond the
            // preset's 4.
            EXPECT_GT(target->position().x, 5.5f) << "past the end preset";
        }
        Tick(20);
        // The curve ends at 2, which unclamped would leave x at 8. The exact match shows that the
        // last write is the end pose and not the curve's final value.
        EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
    }
}

TEST_F(SimpleTransformer2Test, AMovingEndIsFollowed) {
    transformer->Change(target, EOption::Position, 0.5f, "End", "linear", Count());
    for (int i = 0; i < 20; ++i) {
        // The end moves one unit in z before each of 20 frames. At 0.4 s of 0.5 s the factor is
        // 0.8 and the end is at z = 20, so the target should be near z = 16; an end pose captured
        // at the start would keep z at 0.
        end->transform()->SetPosition(end->transform()->position() + Vector3(0, 0, 1));
        Tick();
    }
    EXPECT_GT(target->position().z, 10.0f) << "on its way to where the end is now";
    // 30 frames pass the 0.5 s duration. The end has stopped moving, so the final pose can be
    // compared exactly.
    Tick(10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
}

TEST_F(SimpleTransformer2Test, EqualKeysTheLastWinsAndQueriesFallBackToZero) {
    // For equal keys the later entry replaces the earlier one. SimpleTransformer resolves the same
    // situation the other way, with the first entry winning.
    EXPECT_EQ(transformer->GetTransform("Twin"), twin2->transform());
    EXPECT_EQ(transformer->GetCurve("dup")->Evaluate(1.0f), 0.5f) << "the last curve of that key";
    EXPECT_TRUE(Exact(transformer->GetPosition("End"), Vector3(4, 2, 0)));
    // The rotation is returned as Euler angles in degrees, although the preset's transform holds a
    // quaternion.
    EXPECT_EQ(transformer->GetRotation("End"), Vector3(0, 90, 0));
    EXPECT_TRUE(Exact(transformer->GetScale("End"), Vector3(3, 3, 3)));
    // An unknown or empty key yields the zero vector, so a caller cannot tell it from a preset at
    // the origin. Curve and transform lookups return null instead.
    EXPECT_TRUE(Exact(transformer->GetRotation("Nope"), Vector3::zero()));
    EXPECT_TRUE(Exact(transformer->GetPosition(""), Vector3::zero()));
    EXPECT_EQ(transformer->GetCurve("Nope"), nullptr);
    EXPECT_EQ(transformer->GetTransform(""), nullptr);

    // A preset destroyed after the maps were built counts as not found.
    engine::Object::Destroy(twin2->gameObject());
    Tick();
    // twin1 is still alive under the same key but is not offered in its place, because the lookup
    // kept one entry for that key.
    EXPECT_EQ(transformer->GetTransform("Twin"), nullptr);
}

TEST_F(SimpleTransformer2Test, ChecksReportInOrderAndStillCallBack) {
    using Call = std::function<engine::Coroutine(SimpleTransformer2&, std::function<void()>)>;
    // Pairs one refused call with the exact log line it must produce. The call takes the callback
    // as a parameter so that the loop can pass in a fresh one.
    struct Case {
        Call call;
        std::string message;
    };
    // A lambda cannot capture a data member by name, so the rows copy this local pointer instead.
    engine::Transform* tf = target;
    // Each row breaks a single precondition and keeps the other arguments valid, so the expected
    // message can come from just that check. Options 0 and 8 are refused even though the target,
    // keys and curve are fine.
    const Case cases[] = {
        {[](auto& t, auto cb) { return t.Change(nullptr, EOption::Position, 1, "End", "linear", cb); },
         "[SimpleTransformer2.Change] 타겟을 찾을 수 없습니다."},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "", "End", "linear", cb); },
         "[SimpleTransformer2.Change] 시작 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "", "linear", cb); },
         "[SimpleTransformer2.Change] 끝 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "End", "", cb); },
         "[SimpleTransformer2.Change] 커브 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "Nope", "End", "linear", cb); },
         "[SimpleTransformer2.Change] 시작 정보를 찾을 수 없습니다. key: Nope"},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "Nope", "linear", cb); },
         "[SimpleTransformer2.Change] 끝 정보를 찾을 수 없습니다. key: Nope"},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption::Position, 1, "End", "nope", cb); },
         "[SimpleTransformer2.Change] 커브 정보를 찾을 수 없습니다. key: nope"},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption{0}, 1, "End", "linear", cb); },
         "[SimpleTransformer2.Change] 해당 옵션을 실행할 수 없습니다. option: 0"},
        {[tf](auto& t, auto cb) { return t.Change(tf, EOption{8}, 1, "Start", "End", "linear", cb); },
         "[SimpleTransformer2.Change] 해당 옵션을 실행할 수 없습니다. option: 8"},
        {[](auto& t, auto cb) { return t.ChangePositionBezier(nullptr, EUpdateOption::Update, 1, "Middle", "End", "linear", cb); },
         "[SimpleTransformer2.ChangeBezier] 타겟을 찾을 수 없습니다."},
        {[tf](auto& t, auto cb) { return t.ChangePositionBezier(tf, EUpdateOption::Update, 1, "", "End", "linear", cb); },
         "[SimpleTransformer2.ChangeBezier] 중간 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.ChangePositionBezier(tf, EUpdateOption::Update, 1, "Middle", "", "linear", cb); },
         "[SimpleTransformer2.ChangeBezier] 끝 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.ChangePositionBezier(tf, EUpdateOption::Update, 1, "Middle", "End", "", cb); },
         "[SimpleTransformer2.ChangeBezier] 커브 정보의 키가 없습니다."},
        {[tf](auto& t, auto cb) { return t.ChangeRangePositionBezier(tf, EUpdateOption::Update, 1, "M", Vector3::one(), "End", Vector3::one(), "linear", cb); },
         "[SimpleTransformer2.ChangeBezier] 중간 정보를 찾을 수 없습니다. key: M"},
        {[tf](auto& t, auto cb) { return t.ChangePositionBezier(tf, EUpdateOption::Update, 1, "Middle", "E", "linear", cb); },
         "[SimpleTransformer2.ChangeBezier] 끝 정보를 찾을 수 없습니다. key: E"},
        {[tf](auto& t, auto cb) { return t.ChangePositionBezier(tf, EUpdateOption::Update, 1, "Middle", "End", "c", cb); },
         "[SimpleTransformer2.ChangeBezier] 커브 정보를 찾을 수 없습니다. key: c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log().Clear();
        done = 0;
        // A refused call returns an empty handle and runs the callback before it returns, as no
        // Tick separates the call from the check on done.
        EXPECT_FALSE(c.call(*transformer, Count()));
        EXPECT_EQ(done, 1) << "the caller is never left waiting";
        // One line means the checks stop at the first failure. The assertion also protects the
        // index below from an empty log.
        ASSERT_EQ(log().lines().size(), 1u);
        EXPECT_EQ(log().lines()[0].text, c.message);
    }
    EXPECT_TRUE(Exact(target->position(), Vector3::zero()));

    // The immediate form has no callback or handle, so the log is the one sign of a refusal.
    const std::pair<std::function<void()>, std::string> immediate[] = {
        {[this] { transformer->ChangeImmediate(nullptr, EOption::Position, "End"); },
         "[SimpleTransformer2.ChangeImmediate] 타겟을 찾을 수 없습니다."},
        {[this] { transformer->ChangeImmediate(target, EOption::Position, ""); },
         "[SimpleTransformer2.ChangeImmediate] 변경할 정보의 키가 없습니다."},
        {[this] { transformer->ChangeImmediate(target, EOption::Position, "X"); },
         "[SimpleTransformer2.ChangeImmediate] 해당 키의 정보를 찾을 수 없습니다. key: X"},
    };
    for (const auto& [call, message] : immediate) {
        log().Clear();
        call();
        ASSERT_EQ(log().lines().size(), 1u);
        EXPECT_EQ(log().lines()[0].text, message);
    }
}

TEST_F(SimpleTransformer2Test, BezierPathsRunThroughTheirEnds) {
    target->SetPosition(Vector3(-2, 0, 0));
    // No begin key is passed: the path starts where the target stands at the time of the call,
    // which is why the position is set first.
    transformer->ChangePositionBezier(target, EUpdateOption::Update, 0.5f, "Middle", "End", "linear", Count());
    EXPECT_TRUE(Exact(target->position(), Vector3(-2, 0, 0))) << "starts on the target";
    Tick(12);  // 0.24 s
    // 0.24 s of 0.5 s gives t = 0.48, and with the linear curve that is also the path parameter.
    const float t = 12 * 0.02f / 0.5f;
    const Vector3 expected = SimpleTransformer2::LerpBezier(Vector3(-2, 0, 0), Vector3(1, 6, 0), Vector3(4, 2, 0), t);
    // A small tolerance is needed because elapsed time may be summed frame by frame, which can
    // round differently from the single product used for t.
    EXPECT_NEAR(target->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(target->position().y, expected.y, 1e-4f);
    // The ends lie at y = 0 and y = 2, so a straight path could not rise above 2; only the middle
    // point at y = 6 explains it.
    EXPECT_GT(target->position().y, 2.0f) << "pulled toward the middle point";
    Tick(20);
    EXPECT_TRUE(Exact(target->position(), end->transform()->position()));
    EXPECT_EQ(done, 1);

    // The curve's value is the path parameter: the formula's ends are the points themselves.
    EXPECT_TRUE(Exact(SimpleTransformer2::LerpBezier(Vector3(1, 2, 3), Vector3(9, 9, 9), Vector3(4, 5, 6), 0), Vector3(1, 2, 3)));
    EXPECT_TRUE(Exact(SimpleTransformer2::LerpBezier(Vector3(1, 2, 3), Vector3(9, 9, 9), Vector3(4, 5, 6), 1), Vector3(4, 5, 6)));

    // A spread end stays within half its range of the preset on each axis; fixed steps drive the FixedUpdate form.
    target->SetPosition(Vector3::zero());
    transformer->ChangeRangePositionBezier(target, EUpdateOption::FixedUpdate, 0.2f, "Middle", Vector3(2, 2, 2),
                                           "End", Vector3(1, 0, 4), "linear", Count());
    Tick(15);
    EXPECT_EQ(done, 2);
    // The end's range is (1, 0, 4), so the offsets are limited to 0.5, 0 and 2. A zero range
    // leaves y exact, and the non-zero x shows that the spread was applied at all.
    const Vector3 off = target->position() - end->transform()->position();
    EXPECT_LE(std::fabs(off.x), 0.5f);
    EXPECT_EQ(off.y, 0.0f);
    EXPECT_LE(std::fabs(off.z), 2.0f);
    EXPECT_NE(off.x, 0.0f);
}

TEST_F(SimpleTransformer2Test, DestroyedTargetsAndEndsStopTheWritingAndStillComplete) {
    engine::Transform* other = Make("Other")->transform();
    transformer->Change(other, EOption::Position, 1.0f, "End", "linear", Count());
    transformer->ChangePositionBezier(target, EUpdateOption::Update, 1.0f, "Middle", "End", "linear", Count());
    Tick(5);
    engine::Object::Destroy(other->gameObject());
    engine::Object::Destroy(target->gameObject());
    // Just 7 frames, or 0.14 s of 1 s, have passed, so both callbacks come from noticing the
    // destroyed targets and not from the duration running out.
    Tick(2);
    EXPECT_EQ(done, 2);

    engine::Transform* mover = Make("Mover")->transform();
    transformer->Change(mover, EOption::Position | EOption::Scale, 1.0f, "End", "linear", Count());
    Tick(10);
    end->transform()->SetPosition(Vector3(8, 8, 8));
    // The routine needs this frame to read the moved end before the preset is destroyed.
    Tick();
    // The position is copied now because the preset's transform must not be read after its object
    // is destroyed.
    const Vector3 lastEnd = end->transform()->position();
    engine::Object::Destroy(end->gameObject());
    Tick(2);
    // At 0.26 s of 1 s the change ends early: it jumps to the last pose it read and then calls
    // back.
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(Exact(mover->position(), lastEnd)) << "finished on the last end pose read";
    EXPECT_TRUE(Exact(mover->localScale(), Vector3(3, 3, 3)));
    // Losing a target or an end half-way counts as a normal finish and logs nothing.
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(SimpleTransformer2Test, ShakesEndOnTheirOriginAndDoNotDrift) {
    // A non-zero origin makes a shake that returns to the world origin fail instead of passing by
    // chance.
    const Vector3 origin(5, 1, -3);
    target->SetPosition(origin);
    for (bool toSmall : {true, false}) {
        for (int shake = 0; shake < 3; ++shake) {
            // The position is not reset between the six shakes, so an error left by one would
            // carry over into the next.
            transformer->Shake(target, 0.33f, 4, 1.0f, 0.5f, toSmall);
            Tick(3);
            EXPECT_GT((target->position() - origin).magnitude(), 0.0f) << "moving";
            EXPECT_EQ(target->position().y, origin.y) << "horizontal only";
            Tick(30);
            EXPECT_TRUE(Exact(target->position(), origin)) << "ends on the origin";
        }
    }
    // The range falls by the factor once per step: 2 * 0.5 * 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(SimpleTransformer2::CalcShakeToLargeRange(2.0f, 0.5f, 3), 0.25f);

    transformer->Shake(target, 1.0f, 0, 1.0f, 0.5f, true);
    Tick();
    EXPECT_TRUE(Exact(target->position(), origin)) << "no legs, no shake";

    log().Clear();
    // A factor of 0 is refused for a growing shake, while the shrinking one below accepts it.
    transformer->Shake(target, 1.0f, 3, 1.0f, 0.0f, false);
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].type, engine::LogType::Error);
    // Just the prefix is checked, which leaves the rest of the message free to change.
    EXPECT_NE(log().lines()[0].text.find("[SimpleTransformer2.Shake]"), std::string::npos);
    Tick(5);
    EXPECT_TRUE(Exact(target->position(), origin)) << "refused";
    transformer->Shake(target, 0.2f, 3, 1.0f, 0.0f, true);  // shrinking to nothing is fine
    Tick(20);
    EXPECT_TRUE(Exact(target->position(), origin));
}

TEST_F(SimpleTransformer2Test, DeactivatingTheTransformerStopsItsRoutines) {
    transformer->Change(target, EOption::Position, 1.0f, "End", "linear", Count());
    Tick(5);
    const Vector3 at = target->position();
    // Deactivation stops the routine where it stands. Unlike a destroyed target or a refused call
    // it brings no callback, so code waiting for one is not told.
    transformer->gameObject()->SetActive(false);
    // 60 frames are 1.2 s, longer than the whole change, so a routine that was still running would
    // have finished by now.
    Tick(60);
    EXPECT_TRUE(Exact(target->position(), at));
    EXPECT_EQ(done, 0);
}

}  // namespace
