/*
 * Checks engine::Rect, which is built from a corner and a size, through its containment, edge
 * setters, derived values, overlap and normalised coordinates. Ranges are half-open, so touching
 * rectangles do not overlap and a point on a maximum edge is outside. Sizes may be negative; the
 * tests show such mirrored rectangles taking part only when the extra flag is true.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Rect.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

TEST(RectTest, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    const Rect r(1, 2, 4, 3);  // x in [1, 5), y in [2, 5)
    struct Case {
        Vector2 p;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{1, 2}, true},   {{3, 3}, true},      {{4.999f, 4.999f}, true}, {{5, 3}, false}, {{3, 5}, false},
        {{5, 5}, false},  {{0.999f, 3}, false}, {{3, 1.999f}, false},     {{1, 4.9f}, true}, {{-3, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::Str(c.p));
        EXPECT_EQ(r.Contains(c.p), c.inside);
        EXPECT_EQ(r.Contains(Vector3(c.p.x, c.p.y, 100.0f)), c.inside);  // z ignored
    }
    // A mirrored rectangle holds points only when inverse rectangles are allowed.
    const Rect mirrored(5, 5, -4, -3);
    EXPECT_FALSE(mirrored.Contains(Vector2(3, 3)));
    EXPECT_TRUE(mirrored.Contains(Vector3(3, 3, 0), true));
    // The half-open rule goes by value, not by the stored corner: (1, 2) is 5 - 4 and 5 - 3 and
    // counts as inside, while the corner (5, 5) is outside.
    EXPECT_TRUE(mirrored.Contains(Vector3(1, 2, 0), true));
    EXPECT_FALSE(mirrored.Contains(Vector3(5, 5, 0), true));
}

TEST(RectTest, EdgeSettersKeepOppositeEdge) {
    Rect r(1, 2, 4, 3);
    // The right edge stays at 5, so moving the left edge from 1 to 0 widens the rectangle from 4
    // to 5. Each later step starts from the previous result, so their order matters.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 2, 5, 3));
    r.SetYMin(4);
    EXPECT_EQ(r, Rect(0, 4, 5, 1));
    r.SetXMax(2);
    EXPECT_EQ(r, Rect(0, 4, 2, 1));
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(0, 4, 2, 6));
    r.SetMin(Vector2(1, 5));
    EXPECT_EQ(r, Rect::MinMaxRect(1, 5, 2, 10));
    r.SetMax(Vector2(3, 6));
    EXPECT_EQ(r, Rect::MinMaxRect(1, 5, 3, 6));
    // Moving the centre keeps the size of 2 by 1, which puts the corner at (-1, -0.5).
    r.SetCenter(Vector2(0, 0));
    EXPECT_EQ(r, Rect(-1, -0.5f, 2, 1));
    r.SetPosition(Vector2(7, 8));
    r.SetSize(Vector2(1, 2));
    EXPECT_EQ(r, Rect(7, 8, 1, 2));
}

TEST(RectTest, DerivedProperties) {
    const Rect r = Rect::MinMaxRect(-2, 1, 6, 5);
    EXPECT_EQ(r, Rect(-2, 1, 8, 4));
    EXPECT_TRUE(Near(r.center(), Vector2(2, 3), 0.0f));
    EXPECT_TRUE(Near(r.min(), Vector2(-2, 1), 0.0f));
    EXPECT_TRUE(Near(r.max(), Vector2(6, 5), 0.0f));
    EXPECT_TRUE(Near(r.position(), Vector2(-2, 1), 0.0f));
    EXPECT_TRUE(Near(r.size(), Vector2(8, 4), 0.0f));
    EXPECT_EQ(r.xMin(), -2.0f);
    EXPECT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(Rect::zero(), Rect(0, 0, 0, 0));
    EXPECT_NE(r, Rect(-2, 1, 8, 4.0001f));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    const Rect r(0, 0, 2, 2);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // {2, 0, 1, 1} shares only the edge x = 2 and {-1, -1, 1, 1} only a corner, so neither
    // overlaps. A size of 1.01 reaches 0.01 inside and does.
    const std::vector<Case> cases = {
        {{1, 1, 2, 2}, true}, {{2, 0, 1, 1}, false}, {{0, 2, 1, 1}, false}, {{-1, -1, 1, 1}, false},
        {{-1, -1, 1.01f, 1.01f}, true}, {{0.5f, 0.5f, 0.5f, 0.5f}, true}, {{-5, -5, 20, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.ToString());
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
    // Once its edges are sorted this covers 1 to 3 on both axes and shares the square from 1 to 2
    // with r.
    EXPECT_FALSE(r.Overlaps(Rect(3, 3, -2, -2)));
    EXPECT_TRUE(r.Overlaps(Rect(3, 3, -2, -2), true));
}

TEST(RectTest, NormalizedCoordinates) {
    const Rect r(10, 20, 100, 50);
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.2f)), Vector2(60, 30), 1e-5f));
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, Vector2(1.5f, -1.0f)), Vector2(110, 20), 1e-5f));
    // (35 - 10) / 100 = 0.25 and (45 - 20) / 50 = 0.5. Points outside the rectangle are clamped to
    // [0, 1].
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Vector2(35, 45)), Vector2(0.25f, 0.5f), 1e-6f));
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Vector2(0, 100)), Vector2(0, 1), 0.0f));
}

}  // namespace
