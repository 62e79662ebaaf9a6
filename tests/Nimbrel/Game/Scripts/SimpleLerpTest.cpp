/*
 * Checks the coroutine helpers that move, scale, colour, count, bounce and wait over time. Each
 * test starts routines on a shared host object, advances the clock in fixed frames of 0.125 s and
 * reads the targets between frames. The expectations cover three things: values part of the way
 * through, exact values at the end even when the last frame overshoots, and when callbacks run.
 * Touch input is fed in by hand for the routine that waits for a finger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/SimpleLerp.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"

using namespace engine;
using Tarvick::Util::SimpleLerp;

namespace {

// An empty behaviour is enough, since the routines just need a component to run on.
class LerpHost : public Behaviour {};

// Frame time 0.125 s, so durations of whole eighths end exactly.
class SimpleLerpTest : public testing_support::TestWorld {
protected:
    // The member initialisers below run before this body, so the host already exists when the
    // first frame is ticked.
    SimpleLerpTest() : TestWorld(0.125) { Tick(); }

    LerpHost* host = Make("Host")->AddComponent<LerpHost>();
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    // Rises to 1.5 at the middle and comes back to 1 at the end.
    const AnimationCurve overshoot = AnimationCurve({Keyframe(0, 0, 3, 3), Keyframe(0.5f, 1.5f, 0, 0), Keyframe(1, 1, -1, -1)});

    RectTransform* MakeRect(const std::string& name) {
        GameObject* go = Make(name);
        go->AddComponent<RectTransform>();
        // The cast relies on the added RectTransform having become the object's transform;
        // otherwise the result would be null.
        return dynamic_cast<RectTransform*>(go->transform());
    }
};

TEST_F(SimpleLerpTest, StandardLerpsEndExactlyOnTheTargetAndCallBack) {
    Transform* tf = Make("Moving")->transform();
    RectTransform* rt = MakeRect("Panel");
    auto* image = Make("Image")->AddComponent<Image>();
    auto* group = Make("Group")->AddComponent<CanvasGroup>();
    int calls = 0;
    auto count = [&calls] { ++calls; };
    // 0.3 s is not a whole number of frames: the last frame overshoots, the end write is exact.
    host->StartCoroutine(SimpleLerp::Co_LerpWorldPosition(tf, {0, 0, 0}, {3, 6, 9}, linear, 0.3f, count));
    host->StartCoroutine(SimpleLerp::Co_LerpScale(tf, linear, 0.3f, count));
    host->StartCoroutine(SimpleLerp::Co_LerpSize(rt, {0, 0}, {10, 30}, linear, 0.3f, count));
    // A delay and a duration of 0.25 s and 0.3 s make 0.55 s in total, so this routine is still
    // running after three frames (0.375 s) and done after six (0.75 s). That is why the count is
    // first 5, then 6.
    host->StartCoroutine(SimpleLerp::Co_LerpAnchoredPosition(rt, {0, 0}, {7, 1}, linear, 0.25f, 0.3f, count));
    host->StartCoroutine(SimpleLerp::Co_LerpColor(image, Color::black(), Color(0.3f, 0.6f, 0.9f, 0.5f), 0.3f, linear, count));
    host->StartCoroutine(SimpleLerp::Co_LerpAlpha(group, 1.0f, 0.1f, 0.3f, linear, count));
    Tick();
    // One frame covers 0.125 / 0.3 of the way, and that share of 3 is 1.25.
    EXPECT_NEAR(tf->position().x, 1.25f, 1e-5f);  // first write one frame after the start
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));  // still in its delay
    Tick(2);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(tf->position(), Vector3(3, 6, 9));
    EXPECT_EQ(tf->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(rt->sizeDelta(), Vector2(10, 30));
    EXPECT_EQ(image->color(), Color(0.3f, 0.6f, 0.9f, 0.5f));
    EXPECT_EQ(group->alpha(), 0.1f);
    Tick(3);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 1));

    // No duration: the target and the callback come within the first step.
    host->StartCoroutine(SimpleLerp::Co_LerpLocalPosition(tf, {0, 0, 0}, {1, 1, 1}, linear, 0.0f, count));
    // No tick comes between the start and these checks, so StartCoroutine itself must run the
    // routine up to its end.
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(tf->localPosition(), Vector3(1, 1, 1));
}

TEST_F(SimpleLerpTest, CurvesShapeTheMotionLimitedExceptInBezier) {
    Transform* standard = Make("Standard")->transform();
    Transform* bezier = Make("Bezier")->transform();
    host->StartCoroutine(SimpleLerp::Co_LerpWorldPosition(standard, {0, 0, 0}, {10, 0, 0}, overshoot, 1.0f));
    // With control points at 0, 5 and 10, a quadratic Bezier gives x = 10t, so the curve's peak of
    // 1.5 carries it to 15. The plain lerp limits the curve value to 1 and stops at 10.
    host->StartCoroutine(SimpleLerp::Co_LerpPoision_Bezier(bezier, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, 1.0f, overshoot));
    Tick(4);  // the curve's peak: 1.5
    EXPECT_FLOAT_EQ(standard->position().x, 10.0f);
    EXPECT_GT(bezier->position().x, 10.0f);
    Tick(4);
    EXPECT_EQ(standard->position().x, 10.0f);
    EXPECT_EQ(bezier->position().x, 10.0f);

    // The ease-in-out curve is behind the linear one in the first half.
    Transform* eased = Make("Eased")->transform();
    Transform* straight = Make("Straight")->transform();
    host->StartCoroutine(SimpleLerp::Co_LerpWorldPosition(eased, {0, 0, 0}, {8, 0, 0}, AnimationCurve::EaseInOut(0, 0, 1, 1), 1.0f));
    host->StartCoroutine(SimpleLerp::Co_LerpWorldPosition(straight, {0, 0, 0}, {8, 0, 0}, linear, 1.0f));
    // Two frames are a quarter of the second: the linear curve gives 8 * 0.25 = 2, while a
    // smoothstep gives 0.15625 there, or 1.25.
    Tick(2);
    EXPECT_FLOAT_EQ(straight->position().x, 2.0f);
    EXPECT_LT(eased->position().x, 2.0f);
}

TEST_F(SimpleLerpTest, NumberTruncatesAndEndsOnTheTarget) {
    auto* label = Make("Label")->AddComponent<TextLabel>();
    host->StartCoroutine(SimpleLerp::Co_LerpNumber(label, 0, 10, 1.2f, linear));
    Tick(); // 0.125 / 1.2 * 10 = 1.04 -> "1"
    EXPECT_EQ(label->text(), "1");
    // The first routine is still running and would write "2" on the next frame (0.25 / 1.2 * 10 =
    // 2.08). The expected "0" needs the routine started later to write last.
    host->StartCoroutine(SimpleLerp::Co_LerpNumber(label, 0, 10, 10.0f, linear));  // 0.125 -> "0"
    Tick();
    EXPECT_EQ(label->text(), "0");
    // Both earlier routines would go on writing to the label and disturb the check of the falling
    // count.
    host->StopAllCoroutines();
    host->StartCoroutine(SimpleLerp::Co_LerpNumber(label, 3, -7, 0.3f, linear));
    Tick(3);
    EXPECT_EQ(label->text(), "-7");
}

TEST_F(SimpleLerpTest, BouncesReturnToWhereTheyStarted) {
    RectTransform* rt = MakeRect("Bouncer");
    bool half = false;
    host->StartCoroutine(SimpleLerp::Co_Bounce(rt, {0, 0}, {8, 0}, 1.0f, linear, [&half] { half = true; }));
    // The 1 s bounce spends four frames on each leg, so the callback is due on the fourth frame,
    // at the far point, and the start is reached again on the eighth.
    Tick(3);
    EXPECT_FALSE(half);
    Tick();
    EXPECT_TRUE(half);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(8, 0));
    Tick(4);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));

    // The scale bounce ends exactly at the scale it found, whatever the curve does.
    Transform* tf = Make("Pop")->transform();
    tf->SetLocalScale({2, 2, 2});
    // The constant curve holds the scale at 2 + 0.7 * (3 - 2) = 2.7 and never comes back by
    // itself, so the final 2 must come from a separate write at the end.
    host->StartCoroutine(SimpleLerp::Co_BounceScale(tf, Vector3(3, 3, 3), AnimationCurve::Constant(0, 1, 0.7f), 0.5f, false));
    Tick();
    EXPECT_NEAR(tf->localScale().x, 2.7f, 1e-5f);
    Tick(4);
    EXPECT_EQ(tf->localScale(), Vector3(2, 2, 2));

    Transform* looping = Make("Loop")->transform();
    host->StartCoroutine(SimpleLerp::Co_LerpScale_Loop(looping, {1, 1, 1}, {2, 2, 2}, linear, 0.25f));
    // Six frames are 0.75 s, or three passes of 0.25 s, and the third ends on the larger scale.
    Tick(6);
    EXPECT_EQ(looping->localScale(), Vector3(2, 2, 2));
}

TEST_F(SimpleLerpTest, StoppedOrOrphanedRoutinesNeverCallBack) {
    Transform* tf = Make("Target")->transform();
    bool called = false;
    host->StartCoroutine(SimpleLerp::Co_LerpWorldPosition(tf, {0, 0, 0}, {1, 0, 0}, linear, 0.5f, [&called] { called = true; }));
    // The target goes while the host lives on, so the routine keeps running until its next write
    // fails. That failure must end it without the callback.
    Object::Destroy(tf->gameObject());
    Tick(6);
    EXPECT_FALSE(called);
    // Adds up both log types, so the failure may be logged as either one, but just once.
    EXPECT_EQ(log().Count(LogType::Exception) + log().Count(LogType::Error), 1u);  // one write failed, logged once
}

TEST_F(SimpleLerpTest, WaitToTouchWaitsForANewFirstTouch) {
    int touched = 0;
    host->StartCoroutine(SimpleLerp::Co_WaitToTouch([&touched] { ++touched; }));
    Tick(2);
    EXPECT_EQ(touched, 0);
    Input::Feed().BeginTouch(1, {10, 10});
    Tick();
    EXPECT_EQ(touched, 1);  // touch 0 just began

    // A touch already held does not count, nor does a second finger.
    Input::Feed().MoveTouch(1, {20, 20});
    Tick();
    host->StartCoroutine(SimpleLerp::Co_WaitToTouch([&touched] { ++touched; }));
    Tick();
    // Finger 1 is still down and stays the first touch, so finger 2 is a second one and must not
    // end the wait.
    Input::Feed().BeginTouch(2, {40, 40});
    Tick(2);
    EXPECT_EQ(touched, 1);
    Input::Feed().EndTouch(1);
    Input::Feed().EndTouch(2);
    Tick(2);
    EXPECT_EQ(touched, 1);
    // With both fingers lifted, finger 3 is the first touch again and has just begun, which ends
    // the wait started while finger 1 was held.
    Input::Feed().BeginTouch(3, {5, 5});
    Tick();
    EXPECT_EQ(touched, 2);
    Input::Feed().EndTouch(3);
    Tick();

    bool waited = false;
    // 0.25 s is exactly two frames, so the callback is still due after one and has run after two.
    host->StartCoroutine(SimpleLerp::Co_Invoke(0.25f, [&waited] { waited = true; }));
    Tick();
    EXPECT_FALSE(waited);
    Tick();
    EXPECT_TRUE(waited);
}

}  // namespace
