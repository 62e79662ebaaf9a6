/*
 * Checks keyframe curves by comparing Evaluate with values worked out by hand, with a separate
 * Hermite formula, or with another curve of related shape. Together the tests pin down wrapping
 * outside the key range, how tangents and weights shape a segment, and the steps made by infinite
 * tangents. The editing tests rely on keys staying sorted by time with no two added at the same
 * time, so an index can change after a key is added or moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf;
using engine::WeightedMode;
using engine::WrapMode;

namespace {

// Reference cubic Hermite on one segment.
float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are multiplied by dt.
    // The two keys must have different times, or the division breaks.
    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * k0.outTangent * dt + (-2 * s3 + 3 * s2) * k1.value +
           (s3 - s2) * k1.inTangent * dt;
}

TEST(AnimationCurveTest, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    AnimationCurve single({Keyframe(2.0f, 7.0f)});
    EXPECT_EQ(single.length(), 1);
    for (float t : {-10.0f, 2.0f, 99.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(AnimationCurveTest, LinearCurveAndClampOutside) {
    AnimationCurve c = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    ASSERT_EQ(c.length(), 2);
    struct Case {
        float t;
        float v;
    };
    // The slope is (20 - 10) / (3 - 1) = 5, so t = 2.9 gives 10 + 1.9 * 5 = 19.5; the last four
    // rows lie outside the keys.
    const std::vector<Case> cases = {{1, 10}, {2, 15}, {1.5f, 12.5f}, {2.9f, 19.5f}, {3, 20}, {0, 10}, {-50, 10},
                                     {3.5f, 20}, {1000, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f);
    }
    // Every wrap mode that is not Loop or PingPong clamps.
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::ClampForever}) {
        c.SetPreWrapMode(m);
        c.SetPostWrapMode(m);
        EXPECT_EQ(c.Evaluate(-1.0f), 10.0f);
        EXPECT_EQ(c.Evaluate(5.0f), 20.0f);
    }
    // Equal start and end times would need two keys at one time, so only the first, with value 4,
    // is kept.
    AnimationCurve same = AnimationCurve::Linear(2.0f, 4.0f, 2.0f, 9.0f);
    EXPECT_EQ(same.length(), 1);
    EXPECT_EQ(same.Evaluate(3.0f), 4.0f);
}

TEST(AnimationCurveTest, LoopAndPingPongWrapTime) {
    // The value is 2 * t on this curve, so a result of 3 means the time was mapped to 1.5 and a
    // result of 1 means 0.5.
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    c.SetPreWrapMode(WrapMode::Loop);
    c.SetPostWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(c.Evaluate(-0.5f), 3.0f, 1e-5f);  // loops to t = 1.5
    EXPECT_NEAR(c.Evaluate(-2.5f), 3.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.5f), 3.0f, 1e-5f);   // bounces back to t = 1.5
    EXPECT_NEAR(c.Evaluate(4.5f), 1.0f, 1e-5f);   // second bounce: t = 0.5
    EXPECT_EQ(c.preWrapMode(), WrapMode::Loop);
    EXPECT_EQ(c.postWrapMode(), WrapMode::PingPong);
}

TEST(AnimationCurveTest, EaseInOutIsSymmetricAndFlatAtEnds) {
    AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 2.0f, 4.0f, 10.0f);
    EXPECT_NEAR(c.Evaluate(2.0f), 6.0f, 1e-5f);
    for (float d : {0.1f, 0.5f, 1.0f, 1.7f}) {
        SCOPED_TRACE(d);
        // Points mirrored around the middle add up to 2 + 10 = 12.
        EXPECT_NEAR(c.Evaluate(d) + c.Evaluate(4.0f - d), 12.0f, 1e-5f);
        EXPECT_LT(c.Evaluate(d), 2.0f + 2.0f * d);  // slower than linear at the start
    }
    // Flat ends: tiny change right after the start.
    EXPECT_LT(c.Evaluate(0.01f) - 2.0f, 1e-3f);
    // Monotonic in between.
    float last = c.Evaluate(0.0f);
    for (int i = 1; i <= 40; ++i) {
        float v = c.Evaluate(i * 0.1f);
        EXPECT_GT(v, last);
        last = v;
    }
}

TEST(AnimationCurveTest, ConstantCurve) {
    AnimationCurve c = AnimationCurve::Constant(0.0f, 5.0f, 3.5f);
    for (float t : {-1.0f, 0.0f, 2.3f, 5.0f, 9.0f}) EXPECT_FLOAT_EQ(c.Evaluate(t), 3.5f);
}

TEST(AnimationCurveTest, HermiteUsesTangentsScaledBySegmentDuration) {
    const Keyframe k0(1.0f, 2.0f, 0.0f, 3.0f);
    const Keyframe k1(4.0f, -1.0f, -2.0f, 0.0f);
    AnimationCurve c({k0, k1});
    for (float t : {1.0f, 1.3f, 2.0f, 2.5f, 3.9f, 4.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(c.Evaluate(t), Hermite(k0, k1, t), 1e-5f);
    }
    // Slopes at the ends match the tangents.
    const float h = 1e-3f;
    // Differences over a finite h only approximate the slope, hence the wide tolerance.
    EXPECT_NEAR((c.Evaluate(1.0f + h) - c.Evaluate(1.0f)) / h, 3.0f, 0.02f);
    EXPECT_NEAR((c.Evaluate(4.0f) - c.Evaluate(4.0f - h)) / h, -2.0f, 0.02f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesStep) {
    const float inf = Mathf::Infinity;
    // An infinite out tangent holds the left value 1 until the next key's time is reached, where
    // the value jumps to 5.
    AnimationCurve out({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0), Keyframe(2, 3, 0, 0)});
    EXPECT_EQ(out.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(out.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(out.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
    EXPECT_GT(out.Evaluate(1.5f), 3.0f);  // the next segment is smooth again
    EXPECT_LT(out.Evaluate(1.5f), 5.0f);
    // An infinite in tangent on the right key has the same effect, here with a negative sign.
    AnimationCurve in({Keyframe(0, 1, 0, 0), Keyframe(1, 5, -inf, 0)});
    EXPECT_EQ(in.Evaluate(0.7f), 1.0f);
    EXPECT_EQ(in.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WeightedWithDefaultWeightsMatchesHermite) {
    Keyframe k0(0.0f, 1.0f, 0.0f, 2.5f);
    Keyframe k1(2.0f, 4.0f, -1.0f, 0.0f);
    AnimationCurve plain({k0, k1});
    // Only the modes change; the weights stay at their defaults, which must reproduce the
    // unweighted curve.
    k0.weightedMode = WeightedMode::Out;
    k1.weightedMode = WeightedMode::In;
    AnimationCurve weighted({k0, k1});
    for (int i = 0; i <= 20; ++i) {
        float t = i * 0.1f;
        SCOPED_TRACE(t);
        EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-5f);
    }
    // Only one side weighted: the other side uses the default weight.
    Keyframe a(0.0f, 0.0f, 0.0f, 1.0f);
    Keyframe b(1.0f, 1.0f, 1.0f, 0.0f);
    a.weightedMode = WeightedMode::Both;
    AnimationCurve half({a, b});
    AnimationCurve none({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)});
    EXPECT_NEAR(half.Evaluate(0.37f), none.Evaluate(0.37f), 1e-5f);
}

TEST(AnimationCurveTest, WeightsReshapeTheSegment) {
    // Flat tangents: the weight only moves the easing, the ends and the symmetry point stay.
    Keyframe k0(0.0f, 0.0f, 0.0f, 0.0f);
    Keyframe k1(1.0f, 1.0f, 0.0f, 0.0f);
    AnimationCurve defaultShape({k0, k1});
    k0.weightedMode = WeightedMode::Out;
    k1.weightedMode = WeightedMode::In;
    k0.outWeight = 0.9f;
    k1.inWeight = 0.9f;
    AnimationCurve heavy({k0, k1});
    EXPECT_NEAR(heavy.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(heavy.Evaluate(1.0f), 1.0f, 1e-6f);
    // The segment is its own mirror image around (0.5, 0.5), so equal weights leave that point
    // fixed.
    EXPECT_NEAR(heavy.Evaluate(0.5f), 0.5f, 1e-4f);
    // Longer flat handles hold the value near the ends for longer.
    EXPECT_LT(heavy.Evaluate(0.2f), defaultShape.Evaluate(0.2f));
    EXPECT_GT(heavy.Evaluate(0.8f), defaultShape.Evaluate(0.8f));
    float last = 0.0f;
    for (int i = 1; i <= 50; ++i) {
        float v = heavy.Evaluate(i / 50.0f);
        EXPECT_GE(v, last - 1e-6f);
        EXPECT_LE(v, 1.0f + 1e-6f);
        last = v;
    }
    // Full-length handles make the time polynomial flat in the middle; the solver must still land inside.
    k0.outWeight = 1.0f;
    k1.inWeight = 1.0f;
    // Read as a cubic Bezier with both weights at 1, time is 4u^3 - 6u^2 + 3u, whose derivative
    // 3(2u - 1)^2 is zero at u = 0.5. Dividing by it there would fail, and the curve is vertical
    // at t = 0.5, so the midpoint check below needs a looser tolerance.
    AnimationCurve full({k0, k1});
    last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        float v = full.Evaluate(i / 100.0f);
        EXPECT_GE(v, last - 1e-5f) << i;
        EXPECT_LE(v, 1.0f + 1e-6f) << i;
        last = v;
    }
    EXPECT_NEAR(full.Evaluate(0.5f), 0.5f, 1e-3f);
    // A short handle with a slope follows the slope less far.
    Keyframe s0(0.0f, 0.0f, 0.0f, 4.0f, 1.0f / 3.0f, 0.05f);
    Keyframe s1(1.0f, 0.0f, 0.0f, 0.0f);
    AnimationCurve shortHandle({s0, s1});
    AnimationCurve defaultHandle({Keyframe(0, 0, 0, 4), Keyframe(1, 0, 0, 0)});
    EXPECT_EQ(s0.weightedMode, WeightedMode::Both);
    // Both curves leave 0 with slope 4 and return to 0, so the height of the bump shows how far
    // the handle reaches.
    EXPECT_LT(shortHandle.Evaluate(0.3f), defaultHandle.Evaluate(0.3f));
    EXPECT_GT(shortHandle.Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, KeyEditingKeepsKeysSorted) {
    AnimationCurve c;
    // AddKey returns the index the key got after sorting: adding time 0 second pushes the key at
    // time 2 to index 1.
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 5.0f), 1);
    EXPECT_EQ(c.AddKey(Keyframe(3.0f, 30.0f)), 3);
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);  // time already used
    EXPECT_EQ(c.AddKey(Keyframe(3.0f, 1.0f)), -1);
    ASSERT_EQ(c.length(), 4);
    for (int i = 0; i < c.length(); ++i) EXPECT_EQ(c[i].time, static_cast<float>(i));
    EXPECT_EQ(c[1].value, 5.0f);
    // Interior keys added by time and value get the neighbours' average slope.
    EXPECT_FLOAT_EQ(c[1].inTangent, 10.0f);
    EXPECT_FLOAT_EQ(c[1].outTangent, 10.0f);

    // Moving past the key at 2.0 swaps their order, so the caller must go on with the returned
    // index 2.
    EXPECT_EQ(c.MoveKey(1, Keyframe(2.5f, 7.0f)), 2);
    EXPECT_EQ(c[2].time, 2.5f);
    EXPECT_EQ(c[1].time, 2.0f);
    // Moving onto another key's time keeps the old time.
    EXPECT_EQ(c.MoveKey(2, Keyframe(3.0f, 8.0f)), 2);
    EXPECT_EQ(c[2].time, 2.5f);
    EXPECT_EQ(c[2].value, 8.0f);
    EXPECT_EQ(c.MoveKey(9, Keyframe()), -1);

    c.RemoveKey(0);
    // Removing at an index outside the list is ignored, whereas reading c[3] below throws.
    c.RemoveKey(42);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 2.0f);
    EXPECT_THROW((void)c[3], std::out_of_range);

    // SetKeys sorts too: the input times 5, -1, 3 become -1, 3, 5.
    c.SetKeys({Keyframe(5, 1), Keyframe(-1, 2), Keyframe(3, 3)});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, -1.0f);
    EXPECT_EQ(c.keys()[2].time, 5.0f);
}

TEST(AnimationCurveTest, SmoothTangents) {
    AnimationCurve c({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 2)});
    c.SmoothTangents(1, 0.0f);
    EXPECT_FLOAT_EQ(c[1].inTangent, 1.0f);  // average of slopes 2 and 0
    EXPECT_FLOAT_EQ(c[1].outTangent, 1.0f);
    c.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(c[1].outTangent, 2.0f);  // leans fully on the left slope
    c.SmoothTangents(0, 0.0f);
    // The first key has no left segment, so the slope 2 on its right is used.
    EXPECT_FLOAT_EQ(c[0].outTangent, 2.0f);
    c.SmoothTangents(7, 0.0f);  // ignored
}

}  // namespace
