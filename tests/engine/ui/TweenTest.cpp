/*
 * Drives tweens and sequences frame by frame and compares values, callbacks and handle state with
 * numbers worked out by hand. The fixture steps 0.05 s a frame, so a time on a timeline divided by
 * 0.05 gives the Tick count at which it is reached. Tweens read and write through getters and
 * setters or a UI object's properties, and callbacks record into locals captured by reference. The
 * ease table comes first, since later tests use Linear for simple fractions and compare OutBack
 * with the evaluator itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/tween/DOTween.h"
#include "engine/ui/tween/EaseManager.h"
#include "engine/ui/tween/Sequence.h"
#include "engine/ui/tween/ShortcutExtensions.h"
#include "engine/ui/tween/Tween.h"
#include "UiFixture.h"

using namespace engine;
using namespace engine::tween;

namespace {

// ---- eases ----

struct EaseCase {
    // The value at one half tells the curves apart, as they share 0 and 1 at the ends: InQuad
    // gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75.
    Ease ease;
    float at0, atHalf, at1;
};

class EaseTableTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTableTest, ValuesAtStartMiddleAndEnd) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseManager::Evaluate(c.ease, 0.0f), c.at0, 1e-5f);
    EXPECT_NEAR(EaseManager::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(EaseManager::Evaluate(c.ease, 1.0f), c.at1, 1e-5f);
}

// Back and Elastic leave the 0 to 1 range on purpose, as in OutBack's 1.0877 at one half, so
// results must not be clamped. InExpo needs an exact 0 at the start: the plain formula 2^(10(t -
// 1)) gives about 0.001 there, far outside the 1e-5 tolerance. The ease's name becomes the test's
// suffix, which must be unique, so an ease can be listed just once.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseTableTest,
    ::testing::Values(EaseCase{Ease::Linear, 0, 0.5f, 1}, EaseCase{Ease::InSine, 0, 0.29289322f, 1},
                      EaseCase{Ease::OutSine, 0, 0.70710677f, 1}, EaseCase{Ease::InOutSine, 0, 0.5f, 1},
                      EaseCase{Ease::InQuad, 0, 0.25f, 1}, EaseCase{Ease::OutQuad, 0, 0.75f, 1},
                      EaseCase{Ease::InOutQuad, 0, 0.5f, 1}, EaseCase{Ease::InCubic, 0, 0.125f, 1},
                      EaseCase{Ease::OutCubic, 0, 0.875f, 1}, EaseCase{Ease::InOutCubic, 0, 0.5f, 1},
                      EaseCase{Ease::InQuart, 0, 0.0625f, 1}, EaseCase{Ease::OutQuart, 0, 0.9375f, 1},
                      EaseCase{Ease::InOutQuart, 0, 0.5f, 1}, EaseCase{Ease::InQuint, 0, 0.03125f, 1},
                      EaseCase{Ease::OutQuint, 0, 0.96875f, 1}, EaseCase{Ease::InOutQuint, 0, 0.5f, 1},
                      EaseCase{Ease::InExpo, 0, 0.03125f, 1}, EaseCase{Ease::OutExpo, 0, 0.96875f, 1},
                      EaseCase{Ease::InOutExpo, 0, 0.5f, 1}, EaseCase{Ease::InCirc, 0, 0.13397461f, 1},
                      EaseCase{Ease::OutCirc, 0, 0.8660254f, 1}, EaseCase{Ease::InOutCirc, 0, 0.5f, 1},
                      EaseCase{Ease::InElastic, 0, -0.0528837f, 1}, EaseCase{Ease::OutElastic, 0, 0.9783663f, 1},
                      EaseCase{Ease::InOutElastic, 0, 0.5f, 1}, EaseCase{Ease::InBack, 0, -0.0876975f, 1},
                      EaseCase{Ease::OutBack, 0, 1.0876975f, 1}, EaseCase{Ease::InOutBack, 0, 0.5f, 1},
                      EaseCase{Ease::InBounce, 0, 0.234375f, 1}, EaseCase{Ease::OutBounce, 0, 0.765625f, 1},
                      EaseCase{Ease::InOutBounce, 0, 0.5f, 1}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return EnumName(info.param.ease); });

TEST(EaseCurveTest, ACustomCurveIsReadOverItsOwnSpan) {
    // The curve runs from time 0 to 2, so progress 0.5 has to be read at time 1, giving 0.5.
    // Reading it at time 0.5 would give 0.25.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 1);
    EXPECT_NEAR(EaseManager::Evaluate(curve, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(EaseManager::Evaluate(curve, 1.0f), 1.0f, 1e-5f);
}

// ---- tweens ----

class Hook : public Behaviour {
public:
    // Lets a test run code inside a frame's Update, where a tween made behaves differently from
    // one made between frames. Empty means nothing to run.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TweenTest : public ui_test::UiFixture {
protected:
    // The marks and tick counts in these tests depend on this step; changing it means working them
    // out again.
    TweenTest() : UiFixture(0.05) {}
    void SetUp() override { canvas = MakeCanvas(); }
    RectTransform* canvas = nullptr;
};

TEST_F(TweenTest, ATweenAdvancesFromTheFrameAfterItWasMade) {
    float value = 0;
    bool started = false, completed = false;
    int updates = 0;
    Tween t;
    auto* maker = Make("Maker")->AddComponent<Hook>();
    maker->onUpdate = [&] {
        t = DOTween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.2f)
                .SetEase(Ease::Linear)
                .OnStart([&] { started = true; })
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { completed = true; });
        // Cleared after one run, or each later frame would make another tween and overwrite the
        // handle under test.
        maker->onUpdate = nullptr;
    };
    Tick();  // made in this frame's Update: not advanced yet
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(started);
    Tick();
    EXPECT_TRUE(started);
    // One step of 0.05 s out of 0.2 s is a quarter of the way to 10.
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 0.05f, 1e-6f);
    Tick(3);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    // Four steps fill the 0.2 s, and the update callback also runs on the step that completes the
    // tween.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive());  // auto-killed; the handle stays safe to use
    t.Kill();
    t.Complete();
    // A handle whose tween is gone reports a duration of zero instead of the 0.2 s it had.
    EXPECT_EQ(t.Duration(), 0.0f);
}

TEST_F(TweenTest, ResultsTimelineHitsItsMarks) {
    // Fade 0-0.2 s, halo 0.2-0.6 s, title 0.65-0.95 s, confetti at 0.65 s, done at 0.95 s.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    RectTransform* halo = MakeBox("Halo", canvas, {0, 0}, {100, 100});
    RectTransform* title = MakeBox("Title", canvas, {0, 200}, {300, 80});
    halo->SetLocalScale(Vector3::zero());
    title->SetLocalScale(Vector3::zero());
    // Frame numbers are recorded rather than flags, so a callback that comes a frame early or late
    // is caught; -1 means not called yet.
    int confetti = -1, done = -1;
    Sequence seq = DOTween::Sequence();
    seq.Append(DOFade(group, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(DOScale(halo, Vector3::one(), 0.4f).SetEase(Ease::OutBack))
        .AppendInterval(0.05f)
        .Append(DOScale(title, Vector3::one(), 0.3f).SetEase(Ease::OutBack))
        .InsertCallback(0.65f, [&] { confetti = Time::frameCount(); })
        .OnComplete([&] { done = Time::frameCount(); });
    // The parts add up to 0.2 + 0.4 + 0.05 + 0.3. The inserted callback lies inside that span and
    // adds nothing.
    EXPECT_NEAR(seq.Duration(), 0.95f, 1e-6f);
    // Made between frames: the next frame is its first.
    const int made = Time::frameCount();

    struct Mark {
        int frame;  // frames after the one that made it; time = 0.05 * frame
        float alpha, halo, title;
    };
    auto outBack = [](float t) { return EaseManager::Evaluate(Ease::OutBack, t); };
    // Each expected scale is the ease at the item's own progress. Frame 6 is 0.3 s, so the halo is
    // at (0.3 - 0.2) / 0.4 = 0.25; frame 16 is 0.8 s, so the title is at (0.8 - 0.65) / 0.3 = 0.5.
    // Frames must rise from mark to mark, because the loop below can only tick forward.
    const Mark marks[] = {
        {1, 0.25f, 0, 0},  {2, 0.5f, 0, 0},  {4, 1, 0, 0},  {6, 1, outBack(0.25f), 0},
        {8, 1, outBack(0.5f), 0}, {12, 1, 1, 0}, {13, 1, 1, 0}, {16, 1, 1, outBack(0.5f)},
    };
    int frame = 0;
    for (const Mark& m : marks) {
        while (frame < m.frame) {
            Tick();
            ++frame;
        }
        SCOPED_TRACE("t = " + std::to_string(0.05 * m.frame));
        EXPECT_NEAR(group->alpha(), m.alpha, 1e-5f);
        EXPECT_NEAR(halo->localScale().x, m.halo, 1e-5f);
        EXPECT_NEAR(title->localScale().y, m.title, 1e-5f);
    }
    // 0.65 / 0.05 = 13 frames after the sequence was made.
    EXPECT_EQ(confetti, made + 13);
    EXPECT_EQ(done, -1);
    Tick(3);
    // The last mark was frame 16, and three more reach 19 * 0.05 = 0.95 s, the end.
    EXPECT_EQ(done, made + 19);
    EXPECT_FLOAT_EQ(title->localScale().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, PrependJoinAndInsertPlaceItemsOnTheTimeline) {
    std::vector<std::string> order;
    // Builds a callback that logs its label with the current frame, so one comparison checks both
    // order and timing. The label is copied into the callback, while the list is shared by
    // reference.
    auto mark = [&](const char* what) { return [&order, what] { order.push_back(what + std::string("@") + std::to_string(Time::frameCount())); }; };
    float a = 0, b = 0;
    Sequence seq = DOTween::Sequence();
    // Prepending moves what is already placed: the interval pushes a and b from 0 to 0.1 s, and
    // the callback, prepended after it, lands at 0. The join lines b up with a's start, so the
    // longer b sets the end, where the last callback goes.
    seq.Append(DOTween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f).OnStart(mark("a")))
        .Join(DOTween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.2f).OnStart(mark("b")))
        .PrependInterval(0.1f)
        .PrependCallback(mark("first"))
        .AppendCallback(mark("last"));
    // 0.1 of interval, then a (0.1) and b (0.2) side by side.
    EXPECT_NEAR(seq.Duration(), 0.3f, 1e-6f);
    const int made = Time::frameCount();
    Tick(8);
    const auto at = [&](int n) { return std::to_string(made + n); };
    // Frame 1 passes time 0, frame 2 reaches 0.1 s exactly and starts both tweens, and frame 6
    // reaches the end at 0.3 s. The two further ticks show that nothing runs twice.
    EXPECT_EQ(order, (std::vector<std::string>{"first@" + at(1), "a@" + at(2), "b@" + at(2), "last@" + at(6)}));
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheTimelineReachesATween) {
    RectTransform* box = MakeBox("Box", canvas, {0, 0}, {10, 10});
    Sequence seq = DOTween::Sequence();
    seq.Append(DOAnchorPosX(box, 100, 0.1f).SetEase(Ease::Linear)).Append(DOAnchorPosY(box, 50, 0.1f).SetEase(Ease::Linear));
    Tick(1);
    // Moved before the second tween begins: it starts from there.
    box->SetAnchoredPosition(Vector2(box->anchoredPosition().x, 20));
    // The clock is now at 0.15 s, half way through the second tween: 20 + (50 - 20) * 0.5 = 35. A
    // start value taken when the sequence was built would give 25.
    Tick(2);
    EXPECT_NEAR(box->anchoredPosition().y, 35, 1e-4f);
    EXPECT_FLOAT_EQ(box->anchoredPosition().x, 100);
}

TEST_F(TweenTest, KillAndCompleteSemantics) {
    RectTransform* box = MakeBox("Box", canvas, {0, 0}, {10, 10});
    int completes = 0, kills = 0;
    Tween t = DOAnchorPos(box, Vector2(100, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tick(2);
    t.Kill();
    const float where = box->anchoredPosition().x;
    // Two frames are 0.1 s of a 1 s tween, so a tenth of the way to 100.
    EXPECT_NEAR(where, 10, 1e-4f);
    Tick(3);
    EXPECT_EQ(box->anchoredPosition().x, where);  // left as it was
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    Tween u = DOAnchorPos(box, Vector2(0, 0), 1.0f).OnComplete([&] { ++completes; });
    // Passing true jumps to the end value and runs the completion callback before the tween goes.
    u.Kill(true);
    EXPECT_EQ(box->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(u.IsActive());

    // Without auto-kill the tween outlives its completion, which is what lets it be restarted
    // below.
    Tween v = DOAnchorPosY(box, 40, 1.0f).SetAutoKill(false).OnComplete([&] { ++completes; });
    v.Complete();
    EXPECT_FLOAT_EQ(box->anchoredPosition().y, 40);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(v.IsActive());
    EXPECT_TRUE(v.IsComplete());
    EXPECT_FALSE(v.IsPlaying());
    v.Restart();
    // Restart puts the start value back at once, before a frame has passed.
    EXPECT_FLOAT_EQ(box->anchoredPosition().y, 0);
    EXPECT_TRUE(v.IsPlaying());
    // Kills by target and returns how many it hit: the two earlier tweens on this box are already
    // gone, so just one is left.
    EXPECT_EQ(DOTween::Kill(box), 1);
    EXPECT_FALSE(v.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
    auto* img = MakeWith<Image>("Img", canvas, {0, 0}, {10, 10});
    int completes = 0, kills = 0;
    // Both counters must stay at zero: losing the target ends the tween without its completion or
    // kill callback.
    Tween t = DOFade(img, 0.0f, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Sequence seq = DOTween::Sequence();
    float other = 0;
    seq.Append(DOColor(img, Color::red(), 0.2f)).Append(DOTween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.2f));
    Tick(3);
    Object::Destroy(img->gameObject());
    // The sequence lasts 0.4 s, or 8 frames, so 3 + 12 frames leave ample time for the second
    // item.
    Tick(12);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    // The sequence goes on with its other items.
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenTest, DelayLoopsYoyoAndUnscaledTime) {
    float v = 0;
    Tween t = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.1f)
                  .SetLoops(3, LoopType::Yoyo);
    // Three loops of 0.2 s; the delay is not counted in.
    EXPECT_NEAR(t.Duration(), 0.6f, 1e-6f);
    Tick(2);  // the delay
    EXPECT_EQ(v, 0);
    Tick(6);  // 0.3 s into the loops: half way back
    // The first leg, 0 to 1, takes 0.2 s, and 0.1 s of the second leg, 1 to 0, leaves the value at
    // 0.5 with one loop completed.
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Tick(6);
    EXPECT_FLOAT_EQ(v, 1.0f);  // three legs end at the end value
    EXPECT_FALSE(t.IsActive());

    Time::SetTimeScale(0.0f);
    float scaled = 0, unscaled = 0;
    DOTween::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 0.1f);
    // Passing true makes the tween follow unscaled time, so it still finishes while the time scale
    // is zero.
    DOTween::To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.0f, 0.1f).SetUpdate(true);
    Tick(4);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, PauseAndPlayStopTheClock) {
    float v = 0;
    Tween t = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f).SetEase(Ease::Linear);
    Tick(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Tick(5);
    // Still the one step made before the pause, 0.05 / 0.2; the five paused frames add nothing,
    // and three more complete the 0.2 s.
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    t.Play();
    Tick(3);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, FromTweensJumpToTheGivenValue) {
    RectTransform* box = MakeBox("Box", canvas, {40, 0}, {10, 10});
    // From swaps the ends: the box jumps to -200 without waiting for a frame, then travels to 40,
    // where it stood.
    Tween t = DOAnchorPosX(box, -200, 0.1f).From();
    EXPECT_FLOAT_EQ(box->anchoredPosition().x, -200);
    Tick(4);
    EXPECT_FLOAT_EQ(box->anchoredPosition().x, 40);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopingSequencesRewindTheirItemsAndRepeatCallbacks) {
    float v = 0;
    int atStart = 0, steps = 0;
    Sequence seq = DOTween::Sequence();
    seq.AppendCallback([&] { ++atStart; })
        .Append(DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart)
        .OnStepComplete([&] { ++steps; });
    Tick(2);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // Landing exactly on the 0.1 s boundary shows the end of the first cycle; the second cycle,
    // with its start callback, begins on the next frame.
    EXPECT_EQ(atStart, 1);
    Tick(1);  // second cycle: back to the start and half way again
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_EQ(atStart, 2);
    Tick(1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // The step callback counts the last cycle too, so two loops give two.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(seq.IsActive());
    seq.AppendInterval(1.0f);  // a dead handle does nothing
    EXPECT_EQ(log().Count(LogType::Warning), 0u);
}

TEST_F(TweenTest, SequencesRefuseBadItems) {
    Sequence seq = DOTween::Sequence();
    float v = 0;
    Tween t = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
    seq.Append(t);
    Sequence other = DOTween::Sequence();
    // The refusal leaves the tween with its first owner, which still drives it to its end value
    // below.
    other.Append(t);  // already in a sequence
    EXPECT_TRUE(log().Contains("already in a sequence"));
    seq.Append(seq);
    EXPECT_TRUE(log().Contains("cannot hold itself"));
    t.Kill();  // nested tweens are driven by their sequence
    EXPECT_TRUE(t.IsActive());
    Tick(4);
    EXPECT_FLOAT_EQ(v, 1.0f);
    // Nothing can be added once a sequence has started.
    Sequence late = DOTween::Sequence().AppendInterval(1.0f);
    // One frame is enough to start the sequence, and from then on its timeline is closed to new
    // items.
    Tick();
    late.AppendCallback([] {});
    EXPECT_TRUE(log().Contains("already started"));
}

}  // namespace
