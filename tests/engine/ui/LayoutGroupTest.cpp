/*
 * Checks the sizes and places that layout groups and size fitters give to their children. The
 * usual path is to build a panel, add a group, add children, run Tick so that pending layout is
 * carried out, and read the world rectangles; the nested test forces the rebuild directly instead.
 * Panel puts its bottom-left corner at the screen origin, so world numbers equal panel
 * coordinates. World y grows upwards while groups fill from the top, which is why the first child
 * of a 200 high panel ends at y = 200.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class LayoutGroupTest : public ui_test::UiFixture {
protected:
    // A 400 x 200 panel with its bottom-left corner at the screen origin.
    RectTransform* Panel() {
        RectTransform* canvas = MakeCanvas();
        return MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    }
    // Children start at the panel's centre. A group overwrites that place during layout, so the
    // start position matters just for a child that the group ignores.
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 size) {
        return MakeBox(name, parent, {0, 0}, size);
    }
    // Sets the wishes a group reads from a child it controls. A value of -1 leaves that wish
    // unset: in the sharing test C passes no flexible width and gets nothing of the surplus. The
    // element is returned so that a test can add a minimum to it.
    static LayoutElement* Element(RectTransform* rt, float prefW, float prefH, float flexW = -1, float flexH = -1) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleWidth(flexW);
        e->SetFlexibleHeight(flexH);
        return e;
    }
};

TEST_F(LayoutGroupTest, HorizontalPaddingSpacingAndAlignmentWithFixedChildren) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding(RectOffset(10, 20, 5, 15));
    group->SetSpacing(8);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(panel, "A", {100, 40});
    RectTransform* b = Child(panel, "B", {50, 60});
    Tick();
    // Content 158 wide in 370 of room: starts at 10 + 212 / 2 = 116.
    // Vertically centred between the paddings (top 5, bottom 15): around y = 105.
    EXPECT_EQ(WorldRect(a), Rect::MinMaxRect(116, 85, 216, 125));
    // B starts one spacing after A's right edge, 216 + 8 = 224, and is centred on the same y = 105
    // with its own height of 60.
    EXPECT_EQ(WorldRect(b), Rect::MinMaxRect(224, 75, 274, 135));
    EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 100 + 8 + 50 + 20);
    // Across the layout axis the tallest child counts, not the sum: 60 plus the paddings 5 and 15
    // gives 80.
    EXPECT_FLOAT_EQ(group->preferredHeight(), 5 + 60 + 15);
}

TEST_F(LayoutGroupTest, AlignmentTable) {
    struct Case {
        TextAnchor anchor;
        Vector2 bottomLeft;
    };
    // The free room is 400 - 100 = 300 across and 200 - 50 = 150 up. Left, centre and right take
    // 0, 150 and 300 of it; lower, middle and upper take 0, 75 and 150. The middle centre is
    // covered by the padding test above.
    const Case cases[] = {{TextAnchor::UpperLeft, {0, 150}},   {TextAnchor::UpperCenter, {150, 150}},
                          {TextAnchor::UpperRight, {300, 150}}, {TextAnchor::MiddleLeft, {0, 75}},
                          {TextAnchor::MiddleRight, {300, 75}}, {TextAnchor::LowerLeft, {0, 0}},
                          {TextAnchor::LowerCenter, {150, 0}},  {TextAnchor::LowerRight, {300, 0}}};
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(panel, "A", {100, 50});
    for (const Case& c : cases) {
        // The same group is used for the whole table, so setting the anchor has to request a new
        // layout by itself. The anchor number printed on failure tells which row broke.
        group->SetChildAlignment(c.anchor);
        Tick();
        EXPECT_EQ(WorldRect(a).min(), c.bottomLeft) << static_cast<int>(c.anchor);
    }
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheRoomByPreferredAndFlexibleSize) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    // With force-expand on, C would also take a share of the surplus, and the 1 : 2 split could
    // not be seen. Width control is left at its default, and the results show that it is on.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(true);
    RectTransform* a = Child(panel, "A", {1, 1});
    RectTransform* b = Child(panel, "B", {1, 1});
    RectTransform* c = Child(panel, "C", {1, 1});
    Element(a, 50, -1, 1);
    Element(b, 50, -1, 2);
    Element(c, 80, -1);
    Tick();
    // 400 - 180 preferred - 20 spacing = 200 surplus, split 1 : 2.
    EXPECT_FLOAT_EQ(a->rect().width, 50 + 200.0f / 3.0f);
    EXPECT_FLOAT_EQ(b->rect().width, 50 + 400.0f / 3.0f);
    EXPECT_FLOAT_EQ(c->rect().width, 80);
    // The widths 116.67, 183.33 and 80 plus two gaps of 10 add up to 400, so no rounding gap may
    // remain at the right edge.
    EXPECT_FLOAT_EQ(WorldRect(c).xMax(), 400);
    // Force-expanded heights fill the panel.
    EXPECT_FLOAT_EQ(a->rect().height, 200);
}

TEST_F(LayoutGroupTest, ChildrenBelowTheirPreferredSizeShrinkTowardsTheirMinimum) {
    RectTransform* panel = Panel();
    // The room lies between the minimum total of 100 and the preferred total of 200. At 150 it is
    // halfway, so each child gets the value halfway from 50 to 100, which is 75.
    panel->SetSizeDelta(Vector2(150, 200));
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    RectTransform* a = Child(panel, "A", {1, 1});
    RectTransform* b = Child(panel, "B", {1, 1});
    Element(a, 100, -1)->SetMinWidth(50);
    Element(b, 100, -1)->SetMinWidth(50);
    Tick();
    EXPECT_FLOAT_EQ(a->rect().width, 75);
    EXPECT_FLOAT_EQ(b->rect().width, 75);
}

TEST_F(LayoutGroupTest, ChildScaleCountsWhenAsked) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildForceExpandWidth(false);
    // Makes the group count the scaled width. A takes 100 * 0.5 = 50, so B starts at 50; counting
    // the unscaled width would start it at 100.
    group->SetChildScaleWidth(true);
    RectTransform* a = Child(panel, "A", {100, 10});
    RectTransform* b = Child(panel, "B", {100, 10});
    a->SetLocalScale(Vector3(0.5f, 1, 1));
    Tick();
    EXPECT_FLOAT_EQ(WorldRect(a).xMax(), 50);
    EXPECT_FLOAT_EQ(WorldRect(b).xMin(), 50);
}

TEST_F(LayoutGroupTest, InactiveAndIgnoringChildrenAreLeftOutAndChangesRelayout) {
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(panel, "A", {10, 50});
    RectTransform* b = Child(panel, "B", {10, 50});
    RectTransform* loose = Child(panel, "Loose", {10, 10});
    // This child sits under the group but has to take no room and keep the position set on the
    // next line.
    loose->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    loose->SetAnchoredPosition(Vector2(33, 44));
    Tick();
    // A fills y from 200 down to 150, so B's top edge is at 150.
    EXPECT_FLOAT_EQ(WorldRect(b).yMax(), 150);
    EXPECT_EQ(loose->anchoredPosition(), Vector2(33, 44));

    // Deactivating A must trigger a relayout without any call to the group, and B moves up into
    // the freed room.
    a->gameObject()->SetActive(false);
    Tick();
    EXPECT_FLOAT_EQ(WorldRect(b).yMax(), 200);

    RectTransform* c = Child(panel, "C", {10, 30});
    // Order follows the sibling index and not the time of creation: C, made last, goes to the top
    // and takes 30, which puts B's top edge at 200 - 30 = 170.
    c->SetSiblingIndex(0);
    Tick();
    EXPECT_FLOAT_EQ(WorldRect(c).yMax(), 200);
    EXPECT_FLOAT_EQ(WorldRect(b).yMax(), 170);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    RectTransform* panel = Panel();
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(Vector2(100, 50));
    grid->SetSpacing(Vector2(10, 5));
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // RectOffset takes left, right, top, bottom, so this is 4 on the left and 6 at the top.
    grid->SetPadding(RectOffset(4, 0, 6, 0));
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, "Cell" + std::to_string(i), {1, 1}));
    Tick();
    // The cells' own 1 x 1 size is ignored in favour of the cell size. The first cell starts at x
    // = 4 and has its top at 200 - 6 = 194.
    EXPECT_EQ(WorldRect(cells[0]), Rect::MinMaxRect(4, 144, 104, 194));
    // Two steps of cell plus spacing, 2 * 110, added to the padding of 4 give 224.
    EXPECT_EQ(WorldRect(cells[2]), Rect::MinMaxRect(224, 144, 324, 194));
    // The fourth cell wraps to the second row, one step of 50 + 5 below the first: 194 - 55 = 139.
    EXPECT_EQ(WorldRect(cells[3]), Rect::MinMaxRect(4, 89, 104, 139));
    // The last column and the last row have no spacing after them, hence the subtraction: 324 wide
    // and 111 high.
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 4 + 3 * 110 - 10);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 6 + 2 * 55 - 5);

    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    Tick();
    // Columns of two from the bottom right: 0 and 1 in the last of three columns.
    EXPECT_EQ(WorldRect(cells[0]), Rect::MinMaxRect(224, 89, 324, 139));
    EXPECT_EQ(WorldRect(cells[1]), Rect::MinMaxRect(224, 144, 324, 194));
    // The fifth cell is left over for the third column, counted from the right, and takes its
    // lower place.
    EXPECT_EQ(WorldRect(cells[4]), Rect::MinMaxRect(4, 89, 104, 139));
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesALabelsPreferredSize) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetFontSize(20);
    label->SetText("Hello <color=#ff0000>World</color>");
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Tick();
    // 11 visible glyphs of 0.55 em, one line of 1.2 em.
    EXPECT_FLOAT_EQ(rt->rect().width, 11 * 0.55f * 20);
    EXPECT_FLOAT_EQ(rt->rect().height, 24);

    // Fixed width: the height follows the wrapped lines.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    // Six glyphs of 11 fit in 70, while two words with their space need nine, so each of the three
    // words gets a line of its own.
    rt->SetSizeDelta(Vector2(70, 10));
    label->SetText("aaaa bbbb cccc");
    Tick();
    EXPECT_FLOAT_EQ(rt->rect().width, 70);
    // The height has to be worked out after the width is settled, as the number of lines depends
    // on it.
    EXPECT_FLOAT_EQ(rt->rect().height, 3 * 24);
}

TEST_F(LayoutGroupTest, NestedGroupsSizeFromTheInsideOut) {
    RectTransform* canvas = MakeCanvas();
    // Anchors and pivot are at the top-left, so the column grows right and down from the screen
    // corner when the fitter resizes it.
    RectTransform* column = MakeRect("Column", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10});
    auto* vertical = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    vertical->SetSpacing(4);
    vertical->SetChildForceExpandHeight(false);
    vertical->SetChildForceExpandWidth(false);
    auto* fitter = column->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int r = 0; r < 2; ++r) {
        RectTransform* row = MakeBox("Row" + std::to_string(r), column, {0, 0}, {1, 1});
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(2);
        h->SetChildForceExpandWidth(false);
        h->SetChildForceExpandHeight(false);
        for (int i = 0; i < 3; ++i) Element(MakeBox("Item", row, {0, 0}, {1, 1}), 30, 20);
    }
    // One call without a Tick has to be enough, so the rows' preferred sizes must be known before
    // the column adds them up: a row is 3 * 30 + 2 * 2 = 94 wide and 20 high, and two rows with a
    // gap of 4 make 44.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(column->rect().width, 3 * 30 + 2 * 2);
    EXPECT_FLOAT_EQ(column->rect().height, 2 * 20 + 4);
    EXPECT_EQ(WorldRect(column), Rect::MinMaxRect(0, 1280 - 44, 94, 1280));
}

}  // namespace
