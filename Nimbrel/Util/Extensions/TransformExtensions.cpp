/*
 * Turns transforms about the vertical axis towards a target and applies anchor and pivot presets
 * to rectangle transforms. The aiming overloads end in one angle computation on world positions.
 * Presets are tables of small callables, built on first use and indexed by the numeric value of
 * the enum, so table order and enum order must agree.
 */
#include "Nimbrel/Util/Extensions/TransformExtensions.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"

using engine::RectTransform;
using engine::Vector2;

namespace Velmora::Util {

namespace {

// The vectors are captured by value because the returned callable outlives this call inside a
// static table.
auto Anchors(Vector2 min, Vector2 max) {
    return [min, max](RectTransform& rt) {
        rt.SetAnchorMin(min);
        rt.SetAnchorMax(max);
    };
}

auto Pivot(Vector2 p) {
    return [p](RectTransform& rt) { rt.SetPivot(p); };
}

}  // namespace

float TransformExtensions::LookAngle_OnlyYAxis(const engine::Transform& tf, const engine::Vector3& lookTarget) {
    const engine::Vector3 p = tf.position();
    // Passing x before z measures the angle from +z instead of +x, and the height difference plays
    // no part. Offsets x 1, z 1 give 45 and x 0, z -1 gives 180. A target straight above or below
    // gives 0. The factor converts radians to degrees.
    return std::atan2(lookTarget.x - p.x, lookTarget.z - p.z) * 57.29578f;
}

float TransformExtensions::LookAngle_OnlyYAxis(const engine::Transform& tf, const engine::Transform& lookTarget) {
    return LookAngle_OnlyYAxis(tf, lookTarget.position());
}

void TransformExtensions::LookAt_OnlyYAxis(engine::Transform& tf, const engine::Vector3& lookTarget) {
    // The whole rotation is replaced, so any pitch or roll the transform had is lost.
    tf.SetRotation(engine::Quaternion::Euler(0.0f, LookAngle_OnlyYAxis(tf, lookTarget), 0.0f));
}

void TransformExtensions::LookAt_OnlyYAxis(engine::Transform& tf, const engine::Transform& lookTarget) {
    LookAt_OnlyYAxis(tf, lookTarget.position());
}

// Pins the anchors to the parent's corners and clears the size and position offsets, so the
// rectangle fills its parent. SetAnchor with FullStretch sets the anchors alone and leaves those
// offsets to the caller.
void TransformExtensions::SetFullStretch(RectTransform& src) {
    src.SetAnchorMin(Vector2::zero());
    src.SetAnchorMax(Vector2::one());
    src.SetSizeDelta(Vector2::zero());
    src.SetAnchoredPosition(Vector2::zero());
}

void TransformExtensions::SetAnchor(RectTransform& src, AnchorType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative enum value turns into a very large index, so this one comparison rejects values
    // on both sides of the range; they change nothing.
    if (index < AnchorJob().size()) AnchorJob()[index](src);
}

// The rectangle is given in anchor fractions: x 0.25, y 0, width 0.5, height 1 sets the minimum to
// (0.25, 0) and the maximum to (0.75, 1). Nothing is limited to 0..1.
void TransformExtensions::SetAnchor(RectTransform& src, const engine::Rect& rect) {
    src.SetAnchorMin({rect.x, rect.y});
    src.SetAnchorMax({rect.x + rect.width, rect.y + rect.height});
}

void TransformExtensions::SetPivot(RectTransform& src, PivotType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index < PivotJob().size()) PivotJob()[index](src);
}

const std::array<TransformExtensions::Job, 16>& TransformExtensions::AnchorJob() {
    const Vector2 zero = Vector2::zero(), one = Vector2::one(), up = Vector2::up(), right = Vector2::right();
    // Entry n serves AnchorType value n, so a new preset has to be added at the same place in
    // both. The first nine entries use equal minimum and maximum, a single point; the rest span
    // one or both axes.
    static const std::array<Job, 16> jobs = {
        Anchors(up, up),              // LeftTop
        Anchors(ZeroHalf, ZeroHalf),  // LeftMiddle
        Anchors(zero, zero),          // LeftBottom
        Anchors(HalfOne, HalfOne),    // CenterTop
        Anchors(Half, Half),          // CenterMiddle
        Anchors(HalfZero, HalfZero),  // CenterBottom
        Anchors(one, one),            // RightTop
        Anchors(OneHalf, OneHalf),    // RightMiddle
        Anchors(right, right),        // RightBottom
        Anchors(zero, up),            // LeftStretch
        Anchors(HalfZero, HalfOne),   // CenterStretch
        Anchors(right, one),          // RightStretch
        Anchors(up, one),             // TopStretch
        Anchors(ZeroHalf, OneHalf),   // MiddleStretch
        Anchors(zero, right),         // BottomStretch
        Anchors(zero, one),           // FullStretch
    };
    return jobs;
}

const std::array<TransformExtensions::Job, 9>& TransformExtensions::PivotJob() {
    const Vector2 zero = Vector2::zero(), one = Vector2::one(), up = Vector2::up(), right = Vector2::right();
    // Runs through the left, centre and right columns, each from top to bottom, which is the order
    // of PivotType.
    static const std::array<Job, 9> jobs = {
        Pivot(up),   Pivot(ZeroHalf), Pivot(zero),    Pivot(HalfOne), Pivot(Half),
        Pivot(HalfZero), Pivot(one),  Pivot(OneHalf), Pivot(right),
    };
    return jobs;
}

}  // namespace Velmora::Util
