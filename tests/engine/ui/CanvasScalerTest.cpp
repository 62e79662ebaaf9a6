/*
 * Checks the scale factor a CanvasScaler gives its canvas and the canvas size that follows from
 * it. One table-driven test sets the screen, configures the scaler, runs a frame, then compares
 * the factor, the local rectangle and the world rectangle. The other tests change an input once a
 * first result exists and expect the next frame to use it. Screen size and DPI go through static
 * UIScreen calls, so they apply to all canvases alive in a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// The expected factor is screen pixels per canvas unit. The name ends up in the generated test
// name, so it must be unique in the table and hold just letters, digits or underscores.
struct ScalerCase {
    const char* name;
    int width, height;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expectedFactor;
};

class CanvasScalerTest : public ui_test::UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, ScaleFactorAndCanvasSizeFollowTheScreen) {
    const ScalerCase& c = GetParam();
    UIScreen::SetSize(c.width, c.height);
    RectTransform* rt = MakeCanvas();
    auto* scaler = rt->gameObject()->GetComponent<CanvasScaler>();
    scaler->SetUiScaleMode(c.mode);
    scaler->SetScreenMatchMode(c.match);
    scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
    // Set for all rows, though only ConstantPixelSize expects 2; the other rows show that this
    // constant does not leak into a factor taken from the screen.
    scaler->SetScaleFactor(2.0f);
    Tick();

    auto* canvas = rt->gameObject()->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedFactor, 1e-4f);
    // For TallMatchWidth this gives 1080 / 1.5 = 720 by 2340 / 1.5 = 1560 units: the width stays
    // at the reference and the height takes up the difference.
    EXPECT_NEAR(rt->rect().width, c.width / c.expectedFactor, 1e-2f);
    EXPECT_NEAR(rt->rect().height, c.height / c.expectedFactor, 1e-2f);
    // An overlay canvas covers the screen, whatever its scale.
    const Rect w = WorldRect(rt);
    EXPECT_NEAR(w.xMin(), 0, 1e-2f);
    EXPECT_NEAR(w.yMin(), 0, 1e-2f);
    EXPECT_NEAR(w.xMax(), c.width, 1e-2f);
    EXPECT_NEAR(w.yMax(), c.height, 1e-2f);
}

using SM = CanvasScaler::ScaleMode;
using MM = CanvasScaler::ScreenMatchMode;

// The ratios are taken against 720 x 1280. At 450 x 800 both are 0.625, so the match value changes
// nothing; the 1080 x 2340 rows are the ones that tell width from height. There Expand takes the
// smaller ratio and Shrink the larger.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasScalerTest,
    ::testing::Values(ScalerCase{"Reference", 720, 1280, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.0f, 1.0f},
                      ScalerCase{"Small450x800", 450, 800, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.0f, 0.625f},
                      ScalerCase{"Small450x800MatchHeight", 450, 800, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight,
                                 1.0f, 0.625f},
                      ScalerCase{"Full1080x1920", 1080, 1920, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.0f, 1.5f},
                      ScalerCase{"Full1080x1920Half", 1080, 1920, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.5f,
                                 1.5f},
                      // 1080 x 2340: width ratio 1.5, height ratio 1.828125.
                      ScalerCase{"TallMatchWidth", 1080, 2340, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.0f, 1.5f},
                      ScalerCase{"TallMatchHeight", 1080, 2340, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 1.0f,
                                 1.828125f},
                      // Blended in log2 space: sqrt(1.5 * 1.828125).
                      ScalerCase{"TallHalfway", 1080, 2340, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.5f,
                                 1.6559552f},
                      ScalerCase{"TallExpand", 1080, 2340, SM::ScaleWithScreenSize, MM::Expand, 0.0f, 1.5f},
                      ScalerCase{"TallShrink", 1080, 2340, SM::ScaleWithScreenSize, MM::Shrink, 0.0f, 1.828125f},
                      ScalerCase{"ConstantPixelSize", 1080, 1920, SM::ConstantPixelSize, MM::MatchWidthOrHeight, 0.0f, 2.0f}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) { return std::string(info.param.name); });

class CanvasScalerScreenChangeTest : public ui_test::UiFixture {};

TEST_F(CanvasScalerScreenChangeTest, AScreenChangeIsPickedUpNextFrame) {
    RectTransform* rt = MakeCanvas();
    // Anchors and pivot sit at the top right corner, so at factor 1 the square covers the last 100
    // pixels of the 720 x 1280 screen both ways.
    RectTransform* child = MakeRect("C", rt, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    EXPECT_EQ(WorldRect(child), Rect::MinMaxRect(620, 1180, 720, 1280));
    UIScreen::SetSize(450, 800);
    Tick();
    // The factor is now 450 / 720 = 0.625, so the square is 62.5 pixels wide and starts at 387.5,
    // still touching the corner.
    EXPECT_NEAR(WorldRect(child).xMin(), 450 - 62.5f, 1e-3f);
    EXPECT_NEAR(WorldRect(child).yMax(), 800, 1e-3f);
}

// The factor is kept between frames: every input it is worked out from,
// changed after it was worked out, gives the factor a fresh scaler with the
// same settings gives.
TEST_F(CanvasScalerScreenChangeTest, EveryInputChangedAfterAFactorWasWorkedOutCounts) {
    using SM = CanvasScaler::ScaleMode;
    using MM = CanvasScaler::ScreenMatchMode;
    struct Change {
        const char* name;
        SM start;
        std::function<void(CanvasScaler&)> apply;
    };
    const Change changes[] = {
        {"ScreenWidth", SM::ScaleWithScreenSize, [](CanvasScaler&) { UIScreen::SetSize(500, 2340); }},
        {"ScreenHeight", SM::ScaleWithScreenSize, [](CanvasScaler&) { UIScreen::SetSize(1080, 1000); }},
        {"Dpi", SM::ConstantPhysicalSize, [](CanvasScaler&) { UIScreen::SetDpi(300.0f); }},
        {"Mode", SM::ScaleWithScreenSize, [](CanvasScaler& s) { s.SetUiScaleMode(SM::ConstantPixelSize); }},
        {"Reference", SM::ScaleWithScreenSize, [](CanvasScaler& s) { s.SetReferenceResolution({360, 640}); }},
        {"MatchMode", SM::ScaleWithScreenSize, [](CanvasScaler& s) { s.SetScreenMatchMode(MM::Expand); }},
        {"Match", SM::ScaleWithScreenSize, [](CanvasScaler& s) { s.SetMatchWidthOrHeight(1.0f); }},
        {"ConstantFactor", SM::ConstantPixelSize, [](CanvasScaler& s) { s.SetScaleFactor(3.0f); }},
        {"Unit", SM::ConstantPhysicalSize, [](CanvasScaler& s) { s.SetPhysicalUnit(CanvasScaler::Unit::Inches); }},
        {"FallbackDpi", SM::ConstantPhysicalSize, [](CanvasScaler& s) { s.SetFallbackScreenDPI(144.0f); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        UIScreen::SetSize(1080, 2340);
        // Size and DPI are static and an earlier case may have changed them. The FallbackDpi case
        // needs the DPI at zero for its change to count.
        UIScreen::SetDpi(0.0f);
        RectTransform* rt = MakeCanvas();
        auto* scaler = rt->GetComponent<CanvasScaler>();
        scaler->SetUiScaleMode(c.start);
        scaler->SetReferenceResolution({720, 1280});
        // Halfway, so that both sides weigh in: at 0 a new height would leave the factor as it
        // was, and at 1 a new width would.
        scaler->SetMatchWidthOrHeight(0.5f);
        Tick();
        const float before = scaler->ComputeScaleFactor();
        c.apply(*scaler);
        Tick();
        RectTransform* fresh = MakeCanvas("Fresh");
        auto* other = fresh->GetComponent<CanvasScaler>();
        // The settings are copied after the change, so this scaler reaches its factor without
        // having seen the old inputs.
        other->SetUiScaleMode(scaler->uiScaleMode());
        other->SetReferenceResolution(scaler->referenceResolution());
        other->SetScreenMatchMode(scaler->screenMatchMode());
        other->SetMatchWidthOrHeight(scaler->matchWidthOrHeight());
        other->SetScaleFactor(scaler->scaleFactor());
        other->SetPhysicalUnit(scaler->physicalUnit());
        other->SetFallbackScreenDPI(scaler->fallbackScreenDPI());
        const float expected = other->ComputeScaleFactor();
        // Guards the case itself: if the change left the factor equal, a stale value would pass
        // the two checks below.
        EXPECT_NE(expected, before);
        EXPECT_EQ(scaler->ComputeScaleFactor(), expected);
        EXPECT_EQ(rt->GetComponent<Canvas>()->scaleFactor(), expected);
        Object::DestroyImmediate(rt->gameObject());
        Object::DestroyImmediate(fresh->gameObject());
    }
    UIScreen::SetDpi(0.0f);
}

}  // namespace
