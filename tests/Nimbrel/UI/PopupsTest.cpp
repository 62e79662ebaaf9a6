/*
 * Checks how a popup is shown and hidden over time, and how rectangles outside a viewport are
 * culled. The popup tests drive the ShowHideDirector from SetUp and compare alpha, scale and
 * `calls`, where the callbacks made by Note leave their names in the order they ran. The culling
 * tests let RecordingCuller write down what UICuller reports to it, and ask UICullingHelper
 * directly about the geometry. Time moves in quarter seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/UI/Culling/UICuller.h"
#include "Nimbrel/UI/Culling/UICullingHelper.h"
#include "Nimbrel/UI/Popup/ShowHideDirector.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

using engine::Vector2;
using engine::Vector3;
using Velmora::UI::Popup::ShowHideDirector;

namespace {

class PopupsTest : public ui_test::UiFixture {
protected:
    PopupsTest() : UiFixture(0.25) {}
    void SetUp() override {
        canvas = MakeCanvas();
        panel = MakeWith<engine::Image>("Popup", canvas, {0, 0}, {300, 200});
        group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
        director = panel->gameObject()->AddComponent<ShowHideDirector>();
        director->AddCanvasGroup(group);
        director->AddImage(panel);
        director->AddTransform(panel->transform());
        // One second is four ticks, so linear progress moves in steps of 0.25. Floats hold these
        // exactly, which is why the tests can compare with EXPECT_EQ.
        director->SetDuration(1.0f);
    }
    // The name is captured by value because the callback may run many ticks after Note has
    // returned.
    ShowHideDirector::Action Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    float Alpha() const { return group->alpha(); }
    float Scale() const { return panel->transform()->localScale().x; }

    engine::RectTransform* canvas = nullptr;
    engine::Image* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    ShowHideDirector* director = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PopupsTest, ImmediateAndZeroDurationTransitionsEndInsideTheCall) {
    for (float duration : {1.0f, 0.0f}) {
        director->SetDuration(duration);
        calls.clear();
        // The flag is true for duration 1 and false for duration 0, so each pass tests one of the
        // two ways to finish without a Tick.
        director->Hide(Note("hide"), duration != 0.0f);
        EXPECT_EQ(Alpha(), 0.0f);
        EXPECT_EQ(panel->color().a, 0.0f);
        EXPECT_EQ(Scale(), 0.0f);
        director->Show(Note("show"), duration != 0.0f);
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{"hide", "show"})) << duration;
        director->Show(Note("again"), true);  // already shown: ignored, no callback
        // Five ticks outlast the full duration, so a delayed callback would appear as a third
        // entry.
        Tick(5);
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_TRUE(director->IsShown());
    }
}

TEST_F(PopupsTest, ShowFadesLinearlyAndScalesAlongTheCurve) {
    // The show follows the first curve, which yields 0.5, 1, 1.5 and 2 at the four ticks. Alpha
    // ignores the curves and is the elapsed share of the duration.
    director->SetCurves(engine::AnimationCurve::Linear(0, 0, 1, 2), engine::AnimationCurve::Linear(0, 0, 1, 1));
    director->Show(Note("show"), false);
    // Read before any Tick: Show itself must write the starting zeros, or the panel would stay at
    // its old alpha and scale until the next frame.
    std::vector<float> alphas{Alpha()}, scales{Scale()};
    for (int i = 0; i < 4; ++i) {
        Tick();
        alphas.push_back(Alpha());
        scales.push_back(Scale());
    }
    EXPECT_EQ(alphas, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(scales, (std::vector<float>{0, 0.5f, 1, 1, 1}));  // the curve's 2 is held to one
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
}

TEST_F(PopupsTest, AHideDuringAShowJumpsToFullAndCallsTheShowBack) {
    director->Show(Note("show"), false);
    Tick(2);
    ASSERT_EQ(Alpha(), 0.5f);
    // Hide first finishes the running show, callback included, and then counts down from full. The
    // next tick therefore gives 0.75, not 0.25.
    director->Hide(Note("hide"), false);
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));  // at the interruption
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Scale(), 1.0f);
    Tick();
    EXPECT_EQ(Alpha(), 0.75f);
    Tick(3);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(director->IsDirecting());
}

TEST_F(PopupsTest, ATransitionStartedByAnImmediateOnesCallbackKeepsItsHandle) {
    // The callback starts a hide while the immediate Show is still on the stack. If Show cleared
    // its running transition after the callback, it would wipe out the hide's and IsDirecting
    // would be false.
    director->Show([this] { director->Hide(Note("hide"), false); }, true);
    EXPECT_TRUE(director->IsDirecting());  // the hide runs and can be interrupted
    Tick();
    // Interrupting the hide calls it back inside this call; the show's own callback follows four
    // ticks later.
    director->Show(Note("show"), false);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide"}));
    Tick(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(PopupsTest, DestroyedTargetsAreSkipped) {
    auto* extra = MakeWith<engine::Image>("Extra", canvas, {0, 0}, {10, 10});
    director->AddImage(extra);
    director->AddTransform(extra->transform());
    // The director still lists the destroyed image and transform. The remaining targets must reach
    // their end values and the callback must still come.
    engine::Object::DestroyImmediate(extra->gameObject());
    director->Show(Note("show"), false);
    Tick(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
    EXPECT_EQ(Alpha(), 1.0f);
}

// A culler that records what it is told.
class RecordingCuller : public Velmora::UI::Culling::UICuller {
    ENGINE_CLASS(RecordingCuller, Velmora::UI::Culling::UICuller)
public:
    engine::RectTransform* RTF() const override { return rectTransform(); }
    // Set by the test before the first Tick; Viewport hands it to the base class.
    engine::RectTransform* view = nullptr;
    // One entry for each report, so the size reveals repeated ones.
    std::vector<bool> told;
    int lateUpdates = 0;

protected:
    engine::RectTransform* Viewport() const override { return view; }
    void OnChangeVisible(bool isVisible) override { told.push_back(isVisible); }
    void OnLateUpdate() override { ++lateUpdates; }
};

TEST_F(PopupsTest, CullerAnswersOnItsFirstFrameAndOnlyOnChanges) {
    engine::RectTransform* view = MakeBox("View", canvas, {0, 0}, {200, 200});
    auto* shown = MakeBox("Shown", canvas, {50, 0}, {100, 100})->gameObject()->AddComponent<RecordingCuller>();
    auto* hidden = MakeBox("Hidden", canvas, {400, 0}, {100, 100})->gameObject()->AddComponent<RecordingCuller>();
    shown->view = view;
    hidden->view = view;
    Tick();
    EXPECT_EQ(shown->told, (std::vector<bool>{true}));
    // Starting out of view counts as no change, so nothing is reported.
    EXPECT_TRUE(hidden->told.empty());
    Tick(2);
    EXPECT_EQ(shown->told.size(), 1u);
    // OnLateUpdate ran on all three frames, although visibility was reported just once.
    EXPECT_EQ(shown->lateUpdates, 3);
    // 150 - 50 = 100 equals the view's edge at 200 / 2, and touching counts as hidden.
    shown->rectTransform()->SetAnchoredPosition({150, 0});  // its left edge on the view's right edge
    Tick();
    EXPECT_EQ(shown->told, (std::vector<bool>{true, false}));
}

TEST_F(PopupsTest, VisibilityOfRectanglesThatTouchOrHaveNoArea) {
    using Velmora::UI::Culling::UICullingHelper;
    engine::RectTransform* view = MakeBox("View", canvas, {0, 0}, {200, 200});
    struct Case {
        const char* name;
        Vector2 position, size;
        bool visible;
    };
    // The view spans -100 to 100 on both axes. A box 50 wide at -120 reaches -95 and overlaps by
    // 5; at -125 it ends at -100 and only touches. The box around the view has no corner inside
    // it, so testing corners alone would miss it.
    const std::vector<Case> cases = {
        {"inside", {0, 0}, {50, 50}, true},
        {"overlapping the left edge", {-120, 0}, {50, 50}, true},
        {"right edge on the view's left edge", {-125, 0}, {50, 50}, false},
        {"top edge on the view's bottom edge", {0, -125}, {50, 50}, false},
        {"zero height", {0, 0}, {50, 0}, false},
        {"zero width", {0, 0}, {0, 50}, false},
        {"around the view", {0, 0}, {500, 500}, true},
    };
    for (const Case& c : cases) {
        engine::RectTransform* rt = MakeBox(c.name, canvas, c.position, c.size);
        EXPECT_EQ(UICullingHelper::CalculateVisibility(rt, view), c.visible) << c.name;
        std::vector<bool> told;
        // A single check reports its answer once even when that is false, unlike the culler above,
        // which stays silent for a box that starts hidden.
        UICullingHelper::CheckVisibility(rt, view, [&](bool v) { told.push_back(v); });
        EXPECT_EQ(told, (std::vector<bool>{c.visible})) << c.name;
    }
    // A null on either side is answered with not visible.
    EXPECT_FALSE(UICullingHelper::CalculateVisibility(nullptr, view));
    EXPECT_FALSE(UICullingHelper::CalculateVisibility(view, nullptr));
}

}  // namespace
