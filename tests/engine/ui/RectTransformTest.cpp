/*
 * Checks how anchors, pivot, anchored position and size delta place a rectangle, and how that
 * placement survives moves, reparenting and copying. A table of cases runs through one
 * parameterised test that compares world corners, and the fixture tests after it cover single
 * operations. World coordinates are screen pixels, with the canvas filling a screen of 720 x 1280
 * unless a case sets another size. Results are read straight after a change, with no Tick in
 * between, so placement has to be up to date at once.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Position is the anchored position and size is the size delta, which is added to the distance
// between the anchors. With anchors at one point it is the plain size; with stretched anchors a
// negative value insets the edges, as 720 - 20 = 700.
struct RectSpec {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

struct CornerCase {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    int screenW, screenH;
    std::optional<RectSpec> parent;  // between the canvas and the child
    RectSpec child;
    Vector3 childScale;
    Rect expected;  // world (screen pixel) rectangle of the child
};

// The fixture is already a test class, so just the parameter interface is added; TestWithParam
// would bring in a second test base.
class RectTransformCornersTest : public ui_test::UiFixture, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RectTransformCornersTest, WorldCornersFollowAnchorsPivotAndSize) {
    const CornerCase& c = GetParam();
    // Set before the canvas is made, so that the canvas takes its size and scale from this screen.
    UIScreen::SetSize(c.screenW, c.screenH);
    RectTransform* canvas = MakeCanvas();
    Transform* parent = canvas;
    if (c.parent) {
        const RectSpec& p = *c.parent;
        parent = MakeRect("Parent", canvas, p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
    }
    const RectSpec& s = c.child;
    RectTransform* child = MakeRect("Child", parent, s.anchorMin, s.anchorMax, s.pivot, s.position, s.size);
    child->SetLocalScale(c.childScale);

    std::array<Vector3, 4> w;
    child->GetWorldCorners(w);
    // Opposite corners 0 and 2 fix the extent, and corners 1 and 3 below fix the order. The
    // tolerance absorbs float rounding from the canvas scale and the nested offsets.
    EXPECT_NEAR(w[0].x, c.expected.xMin(), 1e-3f);
    EXPECT_NEAR(w[0].y, c.expected.yMin(), 1e-3f);
    EXPECT_NEAR(w[2].x, c.expected.xMax(), 1e-3f);
    EXPECT_NEAR(w[2].y, c.expected.yMax(), 1e-3f);
    // Corner order: bottom-left, top-left, top-right, bottom-right.
    EXPECT_NEAR(w[1].x, c.expected.xMin(), 1e-3f);
    EXPECT_NEAR(w[1].y, c.expected.yMax(), 1e-3f);
    EXPECT_NEAR(w[3].x, c.expected.xMax(), 1e-3f);
    EXPECT_NEAR(w[3].y, c.expected.yMin(), 1e-3f);
}

// Centre point, used for anchors and pivots alike.
const Vector2 kC{0.5f, 0.5f};
const Vector3 kOne{1.0f, 1.0f, 1.0f};

// Three rows traced. NestedStretch: the parent's lower-left pivot is on the screen centre, so it
// spans 360 to 760 across, and an inset of 10 per side gives 370 to 750. HorizontalBand: the
// anchor height is 640, plus 200 is 840, and half of the height 100 on either side gives 790 to
// 890. CanvasScaledTwice: the screen is twice as large, so x from 10 to 110 in canvas units covers
// pixels 20 to 220.
INSTANTIATE_TEST_SUITE_P(
    Table, RectTransformCornersTest,
    ::testing::Values(
        CornerCase{"CentredPoint", 720, 1280, std::nullopt, {kC, kC, kC, {0, 0}, {100, 50}}, kOne,
                   Rect::MinMaxRect(310, 615, 410, 665)},
        CornerCase{"BottomLeftAnchorAndPivot", 720, 1280, std::nullopt, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
                   kOne, Rect::MinMaxRect(10, 20, 110, 70)},
        CornerCase{"TopRightAnchorAndPivot", 720, 1280, std::nullopt, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
                   kOne, Rect::MinMaxRect(610, 1210, 710, 1260)},
        CornerCase{"StretchedWithInsets", 720, 1280, std::nullopt, {{0, 0}, {1, 1}, kC, {0, 0}, {-20, -40}}, kOne,
                   Rect::MinMaxRect(10, 20, 710, 1260)},
        CornerCase{"StretchedOffCentrePivot", 720, 1280, std::nullopt, {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {-20, -40}},
                   kOne, Rect::MinMaxRect(5, 5, 705, 1245)},
        CornerCase{"HorizontalBand", 720, 1280, std::nullopt, {{0, 0.5f}, {1, 0.5f}, kC, {0, 200}, {0, 100}}, kOne,
                   Rect::MinMaxRect(0, 790, 720, 890)},
        CornerCase{"TopLeftPivotOnCentre", 720, 1280, std::nullopt, {kC, kC, {0, 1}, {0, 0}, {200, 100}}, kOne,
                   Rect::MinMaxRect(360, 540, 560, 640)},
        CornerCase{"NestedStretch", 720, 1280, RectSpec{kC, kC, {0, 0}, {0, 0}, {400, 400}},
                   {{0, 0}, {1, 1}, kC, {0, 0}, {-20, -20}}, kOne, Rect::MinMaxRect(370, 650, 750, 1030)},
        CornerCase{"NestedPointInCorner", 720, 1280, RectSpec{{0, 0}, {1, 1}, kC, {0, 0}, {-100, -100}},
                   {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {60, 30}}, kOne, Rect::MinMaxRect(610, 50, 670, 80)},
        CornerCase{"ScaledChildAroundPivot", 720, 1280, std::nullopt, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
                   Vector3(2, 0.5f, 1), Rect::MinMaxRect(10, 20, 210, 45)},
        CornerCase{"CanvasScaledTwice", 1440, 2560, std::nullopt, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
                   kOne, Rect::MinMaxRect(20, 40, 220, 140)},
        CornerCase{"CanvasScaledStretch", 1440, 2560, std::nullopt, {{0, 0}, {1, 1}, kC, {0, 0}, {-20, -40}}, kOne,
                   Rect::MinMaxRect(20, 40, 1420, 2520)}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

class RectTransformTest : public ui_test::UiFixture {};

TEST_F(RectTransformTest, RectIsRelativeToThePivot) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("R", canvas, {0, 0}, {0, 0}, {0.25f, 1.0f}, {0, 0}, {200, 40});
    // The rectangle starts at minus pivot times size: -0.25 * 200 = -50 and -1 * 40 = -40. A pivot
    // on the top edge therefore puts the top at y = 0.
    EXPECT_EQ(rt->rect(), Rect(-50, -40, 200, 40));
    std::array<Vector3, 4> local;
    rt->GetLocalCorners(local);
    EXPECT_EQ(local[0], Vector3(-50, -40, 0));
    EXPECT_EQ(local[2], Vector3(150, 0, 0));
}

TEST_F(RectTransformTest, OffsetsAndSizeHelpersMoveTheEdges) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("R", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With fully stretched anchors the offsets are the distances of the lower-left and upper-right
    // corners from those of the canvas, so negative maximum values move the edges inwards: 720 -
    // 30 = 690 and 1280 - 40 = 1240.
    rt->SetOffsetMin(Vector2(10, 20));
    rt->SetOffsetMax(Vector2(-30, -40));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(WorldRect(rt), Rect::MinMaxRect(10, 20, 690, 1240));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // The anchors stay stretched across the full 720, so a width of 100 has to be stored as a
    // delta of -620.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 100 - 720);

    // Fixing the distance to one edge needs both vertical anchors on that edge, so the vertical
    // stretch is given up. The top edge ends at 1280 - 15 = 1265.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
    EXPECT_EQ(rt->anchorMin().y, 1.0f);
    EXPECT_EQ(rt->anchorMax().y, 1.0f);
    const Rect w = WorldRect(rt);
    EXPECT_FLOAT_EQ(w.yMax(), 1280 - 15);
    EXPECT_FLOAT_EQ(w.height, 60);
}

TEST_F(RectTransformTest, ParentResizeMovesStretchedDescendantsAtOnce) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 200});
    RectTransform* fill = MakeRect("Fill", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* corner = MakeRect("Corner", fill, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    // Changes the grandparent alone. With its pivot at (360, 640) the panel now ends at (660,
    // 740); Fill follows it by stretching, and Corner follows Fill's upper-right corner.
    panel->SetSizeDelta(Vector2(300, 100));
    EXPECT_EQ(WorldRect(fill), Rect::MinMaxRect(360, 640, 660, 740));
    EXPECT_EQ(WorldRect(corner), Rect::MinMaxRect(650, 730, 660, 740));
    // The Transform API sees the same placement.
    EXPECT_EQ(corner->position(), Vector3(660, 740, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("R", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    rt->SetPosition(Vector3(100, 200, 0));
    // The anchor is the screen's lower-left corner and the canvas scale is 1, so world and
    // anchored positions are the same numbers.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 200));
    // Local positions count from the canvas pivot at its centre, while the anchor lies at (-360,
    // -640) from there. Taking that offset away leaves (5, 6), and z passes through unchanged.
    rt->SetLocalPosition(Vector3(-360 + 5, -640 + 6, 3));
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(5, 6, 3));
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrWorldPosition) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* a = MakeRect("A", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    RectTransform* b = MakeRect("B", canvas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    RectTransform* item = MakeRect("Item", a, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});

    // With false the anchored values are kept and the item jumps along with its new parent: B's
    // lower-left corner is (520, 1080), and adding 10 each way gives (530, 1090).
    item->SetParent(b, false);
    EXPECT_EQ(item->anchoredPosition(), Vector2(10, 10));
    EXPECT_EQ(WorldRect(item), Rect::MinMaxRect(530, 1090, 550, 1110));

    // With true the item stays in place on screen, so the anchored position is worked out again
    // from A's corner at (100, 100): 530 - 100 = 430 and 1090 - 100 = 990.
    item->SetParent(a, true);
    EXPECT_EQ(WorldRect(item), Rect::MinMaxRect(530, 1090, 550, 1110));
    EXPECT_EQ(item->anchoredPosition(), Vector2(430, 990));
}

TEST_F(RectTransformTest, AddingARectTransformKeepsThePlacement) {
    GameObject* go = Make("Plain");
    go->transform()->SetPosition(Vector3(30, 40, 0));
    auto* rt = go->AddComponent<RectTransform>();
    // The new component takes the place of the plain transform, so an object still has one
    // transform, and the world position must carry over to it.
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->position(), Vector3(30, 40, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
}

TEST_F(RectTransformTest, CopiesKeepTheReflectedLayout) {
    RectTransform* canvas = MakeCanvas();
    // The numbers are all different, so a copy that mixed up two fields or the two axes would be
    // noticed.
    RectTransform* rt = MakeRect("R", canvas, {0.1f, 0.2f}, {0.9f, 0.8f}, {0.3f, 0.7f}, {12, -7}, {-40, 30});
    GameObject* copy = Object::Instantiate(rt->gameObject(), canvas);
    ASSERT_NE(copy, nullptr);
    auto* crt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->anchorMin(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(crt->anchorMax(), Vector2(0.9f, 0.8f));
    EXPECT_EQ(crt->pivot(), Vector2(0.3f, 0.7f));
    EXPECT_EQ(crt->anchoredPosition(), Vector2(12, -7));
    EXPECT_EQ(crt->sizeDelta(), Vector2(-40, 30));
    // The copy goes under the same canvas, so equal layout values must also give an equal place on
    // screen.
    EXPECT_EQ(WorldRect(crt), WorldRect(rt));
}

}  // namespace
