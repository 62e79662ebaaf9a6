/*
 * Gives the math tests tolerance checks that return a gtest AssertionResult, so a failing
 * EXPECT_TRUE prints both values. The tolerance is absolute and applies to each component by
 * itself; 0 asks for equality. A NaN component fails, because no comparison with NaN is true.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace mathtest {

template <typename T>
std::string Str(const T& v) {
    return ::testing::PrintToString(v);
}

// Allows a component check of quaternions, in which q and -q differ, unlike in SameRotation.
inline engine::Vector4 V4(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Component-wise |a - b| <= tol.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " (tol " << tol << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " (tol " << tol << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector4& a, const engine::Vector4& b, float tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " (tol " << tol << ")";
}

inline ::testing::AssertionResult Near(const engine::Color& a, const engine::Color& b, float tol) {
    // The casts select the Vector4 overload; without them this function would call itself.
    return Near(static_cast<engine::Vector4>(a), static_cast<engine::Vector4>(b), tol);
}

// Same rotation (q and -q count as equal), within tolDegrees.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float tolDegrees) {
    // The dot product of unit quaternions is the cosine of half the angle between them, and fabs
    // makes q and -q agree.
    float dot = std::fabs(engine::Quaternion::Dot(a.normalized(), b.normalized()));
    // Rounding can push the dot just past 1, where acos returns NaN, so it is capped first.
    float angle = 2.0f * std::acos(dot > 1.0f ? 1.0f : dot) * 57.2957795f;
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " differ by " << angle << " degrees";
}

// Angular distance in degrees between two angles, ignoring whole turns.
inline float AngleGap(float a, float b) {
    // For 350 and 10 the difference is 340, which the next line turns into 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace mathtest
