/*
 * Declares stateless vector helpers in matching overloads for the vector sizes. Most return a new
 * value and leave their inputs alone; the exceptions are the non-const reference parameters of
 * DivRem, Clamp and Clamp01. Integer and float overloads share names but treat a zero divisor
 * differently, so the argument type matters.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace Velmora::Util {

// Component-wise vector arithmetic and Bézier points.
class VectorExtensions {
public:
    static engine::Vector3 Multiply(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector4 Multiply(const engine::Vector4& a, const engine::Vector4& b);

    // A zero component in b is allowed here and gives an infinity or NaN by the usual float rules.
    static engine::Vector3 Divide(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector4 Divide(const engine::Vector4& a, const engine::Vector4& b);
    // Quotients are cut toward zero, so -7 / 2 is -3. Each component of b must be nonzero, since
    // integer division by zero is undefined.
    static engine::Vector2Int Divide(const engine::Vector2Int& a, const engine::Vector2Int& b);
    static engine::Vector3Int Divide(const engine::Vector3Int& a, const engine::Vector3Int& b);

    // The remainder takes the sign of a, so it can be negative and is not a wrapped index. A zero
    // component in b gives NaN.
    static engine::Vector2 Remainder(const engine::Vector2& a, const engine::Vector2& b);
    static engine::Vector3 Remainder(const engine::Vector3& a, const engine::Vector3& b);
    static engine::Vector4 Remainder(const engine::Vector4& a, const engine::Vector4& b);
    // Each component of b must be nonzero, as for the integer Divide.
    static engine::Vector2Int Remainder(const engine::Vector2Int& a, const engine::Vector2Int& b);
    static engine::Vector3Int Remainder(const engine::Vector3Int& a, const engine::Vector3Int& b);

    // Returns the quotient and puts the remainder in result, with a = quotient * b + remainder in
    // each component. Pass a result that is neither a nor b, because it is written before they are
    // last read.
    static engine::Vector2Int DivRem(const engine::Vector2Int& a, const engine::Vector2Int& b,
                                     engine::Vector2Int& result);
    static engine::Vector3Int DivRem(const engine::Vector3Int& a, const engine::Vector3Int& b,
                                     engine::Vector3Int& result);

    // The squared distance orders pairs just as the true distance does, without the cost of a
    // root.
    static float SqrDistance(const engine::Vector2& a, const engine::Vector2& b);
    static float SqrDistance(const engine::Vector3& a, const engine::Vector3& b);
    static float SqrDistance(const engine::Vector4& a, const engine::Vector4& b);

    // t is not limited: values outside 0..1 extrapolate.
    static engine::Vector2 CalcBezier(const engine::Vector2& p0, const engine::Vector2& p1, const engine::Vector2& p2,
                                      float t);
    static engine::Vector3 CalcBezier(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                      float t);
    static engine::Vector2 CalcBezier(const engine::Vector2& p0, const engine::Vector2& p1, const engine::Vector2& p2,
                                      const engine::Vector2& p3, float t);
    static engine::Vector3 CalcBezier(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                      const engine::Vector3& p3, float t);

    // Clamp and Clamp01 limit `value` in place and return it.
    static engine::Vector2 Clamp(engine::Vector2& value, const engine::Vector2& min, const engine::Vector2& max);
    static engine::Vector3 Clamp(engine::Vector3& value, const engine::Vector3& min, const engine::Vector3& max);
    static engine::Vector4 Clamp(engine::Vector4& value, const engine::Vector4& min, const engine::Vector4& max);
    // Needs a variable to write to: a temporary does not bind to the non-const reference.
    static engine::Vector2 Clamp01(engine::Vector2& value);
    static engine::Vector3 Clamp01(engine::Vector3& value);
    static engine::Vector4 Clamp01(engine::Vector4& value);

    // t is limited to 0..1, unlike in CalcBezier, so the result does not extrapolate.
    static engine::Vector2 Lerp(const engine::Vector2& a, const engine::Vector2& b, float t);
    static engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t);
    static engine::Vector4 Lerp(const engine::Vector4& a, const engine::Vector4& b, float t);
};

}  // namespace Velmora::Util
