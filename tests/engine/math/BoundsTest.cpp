/*
 * Checks axis-aligned boxes and the rays tested against them, with numbers that can be followed by
 * hand. A box is given by centre and full size, and its extents are half the size, so the setters
 * have to keep centre, extents, min and max in agreement. The query tests treat faces and corners
 * as part of the box. Ray distances are measured along a direction scaled to length 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

using engine::Bounds;
using engine::Ray;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(BoundsTest, CenterExtentsSizeMinMax) {
    Bounds b(Vector3(1, 2, 3), Vector3(4, 6, 8));
    EXPECT_TRUE(Near(b.extents(), Vector3(2, 3, 4), 0.0f));
    EXPECT_TRUE(Near(b.size(), Vector3(4, 6, 8), 0.0f));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, -1), 0.0f));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 5, 7), 0.0f));
    b.SetMinMax(Vector3(0, 0, 0), Vector3(2, 4, 6));
    EXPECT_TRUE(Near(b.center(), Vector3(1, 2, 3), 0.0f));
    EXPECT_TRUE(Near(b.extents(), Vector3(1, 2, 3), 0.0f));
    // Moving one corner keeps the opposite one in place, so centre and size both change.
    b.SetMin(Vector3(-2, 0, 0));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 4, 6), 0.0f));
    EXPECT_TRUE(Near(b.min(), Vector3(-2, 0, 0), 0.0f));
    b.SetCenter(Vector3::zero());
    b.SetSize(Vector3(2, 2, 2));
    EXPECT_EQ(b, Bounds(Vector3::zero(), Vector3::one() * 2.0f));
    b.SetExtents(Vector3(3, 3, 3));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 3, 3), 0.0f));
}

TEST(BoundsTest, EncapsulateAndExpand) {
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Vector3(-1, 3, 1));
    b.Encapsulate(Vector3(0, 0, 0.5f));  // already inside
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, 0), 1e-6f));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 3, 1), 1e-6f));

    Bounds other(Vector3(10, 0, 0), Vector3(2, 2, 2));
    // The other box covers x from 9 to 11 and y and z from -1 to 1, so max x grows to 11 and min z
    // drops to -1.
    b.Encapsulate(other);
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, -1), 1e-6f));
    EXPECT_TRUE(Near(b.max(), Vector3(11, 3, 1), 1e-6f));

    Bounds e(Vector3(1, 1, 1), Vector3(2, 2, 2));
    // Expand adds to the full size, so 2 moves each face outwards by 1.
    e.Expand(2.0f);
    EXPECT_TRUE(Near(e.size(), Vector3(4, 4, 4), 0.0f));
    EXPECT_TRUE(Near(e.center(), Vector3(1, 1, 1), 0.0f));
    e.Expand(Vector3(2, 0, -2));
    EXPECT_TRUE(Near(e.size(), Vector3(6, 4, 2), 0.0f));
}

TEST(BoundsTest, ContainsIntersectsClosestPoint) {
    const Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));  // [-1,1] x [-2,2] x [-3,3]
    struct Case {
        Vector3 p;
        bool inside;
        Vector3 closest;
        float sqrDistance;
    };
    // The squared distance adds up the squared overshoot on each axis: (2, 3, 4) lies 1 past the
    // box on all three, so 1 + 1 + 1 = 3.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true, {0, 0, 0}, 0},
        {{1, 2, 3}, true, {1, 2, 3}, 0},  // corner is inside
        {{-1, 0, -3}, true, {-1, 0, -3}, 0},
        {{1.001f, 0, 0}, false, {1, 0, 0}, 1e-6f},
        {{3, 0, 0}, false, {1, 0, 0}, 4},
        {{2, 3, 4}, false, {1, 2, 3}, 3},
        {{0, -5, 0}, false, {0, -2, 0}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.p));
        EXPECT_EQ(b.Contains(c.p), c.inside);
        EXPECT_TRUE(Near(b.ClosestPoint(c.p), c.closest, 1e-6f));
        EXPECT_NEAR(b.SqrDistance(c.p), c.sqrDistance, 1e-5f);
    }
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 1, 1))));  // touching faces
    // This box starts at x = 2.01 - 1 = 1.01, just past the face at 1.
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.01f, 0, 0), Vector3(2, 1, 1))));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f))));
}

TEST(BoundsTest, IntersectRay) {
    const Bounds b(Vector3(0, 0, 10), Vector3(2, 2, 2));  // z in [9, 11]
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // For the diagonal ray, x and y reach -1 and z reaches 9 after 2 steps of (1, 1, 1), a length
    // of 2 * sqrt(3). From the centre heading up, the bottom face lies 1 behind the origin, hence
    // -1. A box wholly behind the ray, as in the last row, is a miss.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, true, 9},
        {{0, 0, 0}, {0, 0, 5}, true, 9},  // direction is normalised
        {{0, 0, 0}, {0, 0, -1}, false, 0},
        {{0, 0, 20}, {0, 0, -1}, true, 9},
        {{0, 5, 0}, {0, 0, 1}, false, 0},
        {{0, 1, 0}, {0, 0, 1}, true, 9},  // grazing the top face
        {{-5, 0, 10}, {1, 0, 0}, true, 4},
        {{-3, -3, 7}, {1, 1, 1}, true, std::sqrt(3.0f) * 2.0f},
        {{0, 0, 10}, {0, 1, 0}, true, -1},  // starts inside: negative entry distance
        {{0, 0, 12}, {0, 0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.origin) + " " + mathtest::Str(c.direction));
        // A value no row expects, so a hit that fails to write the distance is noticed.
        float distance = -100.0f;
        Ray ray(c.origin, c.direction);
        EXPECT_EQ(b.IntersectRay(ray, distance), c.hit);
        EXPECT_EQ(b.IntersectRay(ray), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
            // A negative distance lies behind the origin, so only entry points at or ahead of it
            // are checked for touching the box.
            if (distance >= 0.0f) {
                EXPECT_NEAR(b.SqrDistance(ray.GetPoint(distance)), 0.0f, 1e-8f);
            }
        }
    }
}

TEST(BoundsRayTest, DirectionIsNormalised) {
    Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 10));
    EXPECT_TRUE(Near(ray.direction(), Vector3::forward(), 0.0f));
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), Vector3(1, 2, 5.5f), 1e-6f));
    // The length is 5, so the stored direction is (3/5, 4/5, 0).
    ray.SetDirection(Vector3(3, 4, 0));
    EXPECT_TRUE(Near(ray.direction(), Vector3(0.6f, 0.8f, 0), 1e-6f));
    ray.SetOrigin(Vector3::zero());
    EXPECT_TRUE(Near(ray.GetPoint(5), Vector3(3, 4, 0), 1e-5f));
}

}  // namespace
