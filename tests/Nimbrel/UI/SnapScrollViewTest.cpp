#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/UI/v1/SnapScrollView.h"
#include "engine/input/Input.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

using engine::Vector2;
using Velmora::UI::SnapScrollView;

namespace {

// A 200-pixel view on the canvas centre paging through 100-pixel items 50
// pixels apart: the content of five items is 800 wide, the items sit at
// normalised positions 0, 0.25, 0.5, 0.75 and 1.
class SnapScrollViewTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        MakeEventSystem();
        canvas = MakeCanvas();
        view = MakeWith<engine::Image>("Pager", canvas, {0, 0}, {200, 100})->gameObject()->AddComponent<SnapScrollView>();
        viewport = MakeRect("Viewport", view->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        content = MakeRect("Content", viewport, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {800, 0});
        layout = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetSpacing(50);
        layout->SetPadding(engine::RectOffset(50, 50, 0, 0));
        layout->SetChildControlWidth(false);
        layout->SetChildForceExpandWidth(false);
        for (int i = 0; i < 5; ++i) items.push_back(MakeBox("Item" + std::to_string(i), content, {0, 0}, {100, 100}));
        view->SetContent(content);
        view->SetViewport(viewport);
        view->SetVertical(false);
        view->SetLayout(layout);
        view->SetItemTemplate(items[0]);
        view->SetSnapLimitVelocity(1.0f);
        view->SetSnapLimitDuration(0.2f);
        view->OnBeginScrollEvent().Add([this] { events.push_back("begin"); });
        view->OnEndedScrollEvent().Add([this] { events.push_back("end"); });
        view->OnChangeItemIndexEvent().Add([this](int i) { events.push_back("index " + std::to_string(i)); });
        Tick();
    }
    void Ready() {
        view->Init();
        view->ResetItemNormals();
    }
    float Position() const { return view->horizontalNormalizedPosition(); }
    // Drags the content by `dx` pixels (the drag begins once the pointer is past
    // the 10-pixel threshold) and lets go at `velocity` pixels per second.
    void Drag(float dx, float velocity) {
        Press(centre);
        const float start = dx < 0 ? -15.0f : 15.0f;
        PointerTo(centre + Vector2(start, 0));
        PointerTo(centre + Vector2(start + dx, 0));
        view->SetVelocity({velocity, 0});
        Release();
    }

    engine::RectTransform* canvas = nullptr;
    SnapScrollView* view = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* content = nullptr;
    engine::HorizontalLayoutGroup* layout = nullptr;
    std::vector<engine::RectTransform*> items;
    std::vector<std::string> events;
    const Vector2 centre{360, 640};
};

TEST_F(SnapScrollViewTest, ItemPositionsAndJumps) {
    Ready();
    EXPECT_TRUE(view->IsInited());
    EXPECT_EQ(view->ItemNormals(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(view->TotalItemCount(), 5);
    // Spacing narrower than the padding lists no item past the end of the scroll.
    layout->SetSpacing(20);
    content->SetSizeDelta({680, 0});  // 50 + 5 x 100 + 4 x 20 + 50
    view->Init();
    view->ResetItemNormals();
    EXPECT_EQ(view->ItemNormals(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    layout->SetSpacing(50);
    content->SetSizeDelta({800, 0});
    Ready();

    view->GoItemPos(5, true);  // one past the end
    view->GoItemPos(-1, false);
    EXPECT_TRUE(events.empty());
    view->GoItemPos(3, true);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
    EXPECT_EQ(view->ItemIndex(), 3);
    Tick(20);
    EXPECT_FLOAT_EQ(Position(), 0.75f);  // nothing snaps back or fires again
    EXPECT_EQ(events, (std::vector<std::string>{"index 3"}));

    view->GoItemPos(1, false);  // 0.25 s from item 3 to item 1, linear
    EXPECT_FLOAT_EQ(Position(), 0.75f);
    Tick(5);
    EXPECT_NEAR(Position(), 0.75f - 0.5f * 0.4f, 1e-5f);
    EXPECT_EQ(view->ItemIndex(), 3);  // current once it arrives
    Tick(10);
    EXPECT_FLOAT_EQ(Position(), 0.25f);
    EXPECT_FALSE(view->IsSnapping());
    EXPECT_EQ(events, (std::vector<std::string>{"index 3", "index 1"}));
}

// A release slower than the threshold snaps at once; the upper bound is exclusive.
TEST_F(SnapScrollViewTest, ReleaseVelocityAgainstTheThreshold) {
    Ready();
    view->SetSnapLimitVelocity(5.0f);  // a glide snaps once slower than 5 pixels per second
    struct Case {
        float velocity;
        bool snapsAtOnce;
    };
    for (const Case c : {Case{10.0f, false}, Case{-10.0f, true}, Case{9.99f, true}, Case{-10.01f, false},
                         Case{0.0f, true}}) {
        view->GoItemPos(2, true);
        events.clear();
        Drag(-40, c.velocity);
        EXPECT_EQ(view->IsSnapping(), c.snapsAtOnce) << c.velocity;
        EXPECT_EQ(events.front(), "begin") << c.velocity;
        Tick(200);  // a glide slows down and snaps too
        EXPECT_FALSE(view->IsSnapping()) << c.velocity;
        EXPECT_EQ(events.back(), "end") << c.velocity;
        EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << c.velocity;
        EXPECT_NEAR(Position(), view->ItemNormals()[static_cast<std::size_t>(view->ItemIndex())], 1e-5f) << c.velocity;
    }
}

TEST_F(SnapScrollViewTest, SnapGoesToTheNearestItemAndTheLowerIndexWinsATie) {
    Ready();
    struct Case {
        float pixels;  // 75 is half way between items 0 and 1
        int index;
    };
    // Dragged from item 0 by `pixels` of the 600 that can scroll.
    for (const Case c : {Case{75, 0}, Case{78, 1}, Case{360, 2}, Case{525, 3}, Case{540, 4}}) {
        view->GoItemPos(0, true);
        Tick();
        events.clear();
        Drag(-c.pixels, 0.0f);
        Tick(15);
        EXPECT_EQ(view->ItemIndex(), c.index) << c.pixels;
        EXPECT_NEAR(Position(), view->ItemNormals()[static_cast<std::size_t>(c.index)], 1e-5f) << c.pixels;
        const std::vector<std::string> expected =
            c.index == 0 ? std::vector<std::string>{"begin", "end"}
                         : std::vector<std::string>{"begin", "index " + std::to_string(c.index), "end"};
        EXPECT_EQ(events, expected) << c.pixels;  // a snap to the current item raises only the end
    }
}

TEST_F(SnapScrollViewTest, ContentNoWiderThanTheViewCountsItemsAndNeverScrolls) {
    content->SetSizeDelta({200, 0});
    layout->SetSpacing(0);
    Ready();
    EXPECT_EQ(view->ItemNormals(), (std::vector<float>{0.0f, 0.0f}));
    const Vector2 at = content->anchoredPosition();
    view->GoItemPos(1, true);
    EXPECT_EQ(view->ItemIndex(), 1);
    view->GoItemPos(0, false);
    Tick(20);
    EXPECT_EQ(view->ItemIndex(), 0);
    EXPECT_EQ(content->anchoredPosition(), at);
    events.clear();
    Drag(-40, 0.0f);  // the content follows the pointer elastically, then a snap leaves it alone
    Tick(20);
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
}

TEST_F(SnapScrollViewTest, WithoutItemsThereIsNothingToSnapButEventsStayPaired) {
    view->Init();  // no ResetItemNormals yet
    Drag(-40, 0.0f);
    Tick(20);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
    view->GoItemPos(0, true);
    EXPECT_EQ(view->TotalItemCount(), 0);
}

TEST_F(SnapScrollViewTest, ItemPositionsThatCannotBeComputedAreLogged) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        int items;
    };
    const std::vector<Case> cases = {
        {"before Init", [] {}, 1},
        {"zero width and spacing", [&] { items[0]->SetSizeDelta({0, 100}); layout->SetSpacing(0); view->Init(); }, 1},
        {"negative step", [&] { layout->SetSpacing(-200); view->Init(); }, 1},
        {"no item template", [&] { view->SetItemTemplate(nullptr); view->Init(); }, 0},
        {"no content", [&] { view->Init(); view->SetContent(nullptr); }, 0},
        {"no viewport", [&] { view->Init(); view->SetViewport(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        log().Clear();
        c.breakIt();
        view->ResetItemNormals();  // returns
        EXPECT_EQ(view->TotalItemCount(), c.items) << c.name;
        EXPECT_EQ(log().Count(engine::LogType::Error), 1u) << c.name;
        EXPECT_TRUE(log().Contains("[SnapScrollView.ResetItemNormals]")) << c.name;
    }
}

TEST_F(SnapScrollViewTest, AnAnimatedJumpFromPastAShortenedListStartsAtTheScrollPosition) {
    Ready();
    view->GoItemPos(4, true);
    items[4]->gameObject()->SetActive(false);
    items[3]->gameObject()->SetActive(false);
    content->SetSizeDelta({500, 0});  // three items
    view->ResetItemNormals();
    ASSERT_EQ(view->TotalItemCount(), 3);
    ASSERT_EQ(view->ItemIndex(), 4);
    const float from = Position();
    view->GoItemPos(0, false);
    EXPECT_FLOAT_EQ(Position(), from);
    Tick(15);
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    EXPECT_EQ(view->ItemIndex(), 0);
}

TEST_F(SnapScrollViewTest, LockTakesEffectWhenTheRunningDragEnds) {
    Ready();
    Press(centre);
    PointerTo(centre + Vector2(-30, 0));
    view->SetDragLock(true);
    PointerTo(centre + Vector2(-60, 0));
    view->SetVelocity({0, 0});
    Release();
    EXPECT_FALSE(view->isDragging());
    Tick(15);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));

    // Locked: a new drag moves nothing and raises nothing.
    const Vector2 at = content->anchoredPosition();
    events.clear();
    Drag(-80, 0.0f);
    Tick(15);
    EXPECT_EQ(content->anchoredPosition(), at);
    EXPECT_TRUE(events.empty());

    // Unlocked, a drag starts from where the content is.
    view->SetDragLock(false);
    Press(centre);
    PointerTo(centre + Vector2(-20, 0));
    PointerTo(centre + Vector2(-60, 0));
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, at.x - 40.0f);  // from where the drag began
    Release();
}

TEST_F(SnapScrollViewTest, JumpsStopSnapsAndJumpsAndADragStopsAJump) {
    Ready();
    view->GoItemPos(2, true);
    Drag(-40, 0.0f);
    ASSERT_TRUE(view->IsSnapping());
    view->GoItemPos(4, true);  // an immediate jump stops the snap
    EXPECT_FALSE(view->IsSnapping());
    Tick(15);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    EXPECT_EQ(view->ItemIndex(), 4);

    view->GoItemPos(0, false);
    Tick(3);
    view->GoItemPos(1, false);  // replaces the running jump
    for (int i = 0; i < 15; ++i) {
        Tick();
        EXPECT_FALSE(view->IsSnapping()) << i;  // the glide handler stays out of a jump
    }
    EXPECT_FLOAT_EQ(Position(), 0.25f);
    EXPECT_EQ(view->ItemIndex(), 1);

    view->GoItemPos(3, false);
    Tick(2);
    Press(centre);
    PointerTo(centre + Vector2(-20, 0));
    EXPECT_FALSE(view->IsMovingToItem());
    const float held = Position();
    Tick(5);
    EXPECT_FLOAT_EQ(Position(), held);
    Release();
}

}  // namespace
