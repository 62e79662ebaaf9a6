/*
 * Checks UI components that adjust layout or drawing: anchors taken from the screen's safe area,
 * mirrored image meshes, three ways of scaling an object and a scrolling texture rectangle.
 * Objects are placed on the canvas from SetUp and configured through setters. Tick then runs the
 * frames, except in the mesh test, which calls ModifyMesh itself, and the tests read back the
 * resulting transform, mesh or log. The screen size and safe area are shared static state, so
 * TearDown resets them before the next test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Nimbrel/UI/Util/FlowingRawImage.h"
#include "Nimbrel/UI/Util/SafeAreaFitter.h"
#include "Nimbrel/UI/Util/SpriteFlip.h"
#include "Nimbrel/UI/v1/UISimpleRectMatchScaler.h"
#include "Nimbrel/UI/v1/UISimpleScaler.h"
#include "Nimbrel/UI/v1/UISimpleScalerWithInterval.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VertexHelper.h"

using engine::Vector2;
using engine::Vector3;
using Velmora::UI::Util::SafeAreaFitter;
using AreaType = SafeAreaFitter::AreaType;

namespace {

class LayoutEffectsTest : public ui_test::UiFixture {
protected:
    // The argument is the time one Tick adds, in seconds: four ticks make one second, and expected
    // values are sampled 0.25 apart.
    LayoutEffectsTest() : UiFixture(0.25) {}
    void SetUp() override { canvas = MakeCanvas(); }
    void TearDown() override { engine::Screen::Reset(); }

    // The rectangle starts stretched over the whole canvas without offsets, so an anchor that
    // later differs from 0 or 1 was written by the fitter. Set runs before the first Tick, so the
    // first frame already sees the mode and side.
    SafeAreaFitter* Fitter(bool outer, AreaType type) {
        auto* rt = MakeRect("Fit", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* f = rt->gameObject()->AddComponent<SafeAreaFitter>();
        f->Set(outer, type);
        return f;
    }
    // The unchecked cast holds because Fitter puts the component on an object from MakeRect, whose
    // transform is a RectTransform.
    static engine::RectTransform* Rect(SafeAreaFitter* f) { return static_cast<engine::RectTransform*>(f->transform()); }

    engine::RectTransform* canvas = nullptr;
};

TEST_F(LayoutEffectsTest, SafeAreaAnchorsForEachSideAndMode) {
    // 1000 x 2000 with 50 px cut at the top, 100 at the bottom, 20 left and 40 right.
    engine::Screen::SetSize(1000, 2000);
    // The arguments are x, y, width and height, with y counted from the bottom. The area ends at
    // 20 + 940 = 960 and 100 + 1850 = 1950, so the lower ratios are 0.02 and 0.05 and the upper
    // ones 0.96 and 0.975.
    engine::Screen::SetSafeArea(engine::Rect(20, 100, 940, 1850));
    struct Case {
        bool outer;
        AreaType type;
        Vector2 min, max;
    };
    // With `outer` false the rectangle is cut back at the chosen side and keeps 0 or 1 elsewhere.
    // With `outer` true it covers the cut strip itself, so Top spans 0.975 to 1. Vertical is the
    // exception: both modes give 0.05 to 0.975.
    const std::vector<Case> cases = {
        {false, AreaType::Top, {0, 0}, {1, 0.975f}},
        {false, AreaType::Vertical, {0, 0.05f}, {1, 0.975f}},
        {false, AreaType::Left, {0.02f, 0}, {1, 1}},
        {false, AreaType::Horizontal, {0.02f, 0}, {0.96f, 1}},
        {true, AreaType::Top, {0, 0.975f}, {1, 1}},
        {true, AreaType::Bottom, {0, 0}, {1, 0.05f}},
        {true, AreaType::Vertical, {0, 0.05f}, {1, 0.975f}},
        {true, AreaType::Left, {0, 0}, {0.02f, 1}},
        {true, AreaType::Right, {0.96f, 0}, {1, 1}},
    };
    std::vector<SafeAreaFitter*> fitters;
    for (const Case& c : cases) fitters.push_back(Fitter(c.outer, c.type));
    Tick();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto* rt = Rect(fitters[i]);
        EXPECT_NEAR(rt->anchorMin().x, cases[i].min.x, 1e-6f) << i;
        EXPECT_NEAR(rt->anchorMin().y, cases[i].min.y, 1e-6f) << i;
        EXPECT_NEAR(rt->anchorMax().x, cases[i].max.x, 1e-6f) << i;
        EXPECT_NEAR(rt->anchorMax().y, cases[i].max.y, 1e-6f) << i;
    }
}

// The ratios belong to the class, not to one fitter. If the first fitter to update used up the
// change, the second would keep its old anchors, so both are checked after the turn.
TEST_F(LayoutEffectsTest, TwoFittersShareTheRatiosAndBothFollowARotation) {
    engine::Screen::SetSize(720, 1000);
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 720, 950));  // 50 px below the top
    SafeAreaFitter* a = Fitter(false, AreaType::Top);
    SafeAreaFitter* b = Fitter(false, AreaType::Top);
    Tick();
    for (SafeAreaFitter* f : {a, b}) {
        EXPECT_FLOAT_EQ(Rect(f)->anchorMax().y, 0.95f);
        EXPECT_FLOAT_EQ(Rect(f)->anchorMin().y, 0.0f);
    }
    // Anchors moved by hand stay until the ratios change.
    Rect(a)->SetAnchorMax({1, 0.5f});
    // The screen has not changed since the last frame, so nothing may be written; applying the
    // ratios on every frame would put 0.95 back over the 0.5.
    Tick();
    EXPECT_FLOAT_EQ(Rect(a)->anchorMax().y, 0.5f);

    // Size and area both change before the next Tick. A frame between them would see an area 950
    // high on a screen 720 high, a ratio above 1.
    engine::Screen::SetSize(1000, 720);  // turned: the same cut is now 40 px of 720
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 1000, 680));
    Tick();
    for (SafeAreaFitter* f : {a, b}) EXPECT_FLOAT_EQ(Rect(f)->anchorMax().y, 680.0f / 720.0f);
    EXPECT_FLOAT_EQ(SafeAreaFitter::RatioMax().y, 680.0f / 720.0f);
}

TEST_F(LayoutEffectsTest, SpriteFlipMirrorsAndKeepsTrianglesFacingForward) {
    auto* image = MakeWith<engine::Image>("Flip", canvas, {0, 0}, {100, 50});
    auto* flip = image->gameObject()->AddComponent<Velmora::UI::Util::SpriteFlip>();
    // Builds new vertices on each call, because modifying the same mesh twice would add one flip
    // to another.
    auto mesh = [&] {
        engine::VertexHelper vh;
        // The last corner sits at x = 10 to make the shape lopsided. At x = 50 the stretched
        // quarter turn would give (50, 25), just what a vertical mirror gives; at 10 the two
        // differ, (50, 5) against (10, 25).
        for (const Vector3& p : {Vector3(-50, -25, 0), Vector3(-50, 25, 0), Vector3(50, 25, 0), Vector3(10, -25, 0)}) {
            vh.AddVert(p, engine::Color32(255, 255, 255, 255), {});
        }
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(2, 3, 0);
        flip->ModifyMesh(vh);
        return vh;
    };
    const std::vector<int> order{0, 1, 2, 2, 3, 0};
    // A single mirror reverses the winding of the triangles, so the index list is read from back
    // to front to make them face forward again. Two mirrors amount to a half turn and need no
    // change.
    const std::vector<int> reversed{0, 3, 2, 2, 1, 0};
    struct Case {
        bool h, v, lay;
        Vector3 corner3;  // where (10, -25) goes
        std::vector<int> indices;
    };
    const std::vector<Case> cases = {
        {false, false, false, {10, -25, 0}, order},
        {true, false, false, {-10, -25, 0}, reversed},
        {false, true, false, {10, 25, 0}, reversed},
        {true, true, false, {-10, 25, 0}, order},
        // A quarter turn stretched to 2:1: (10, -25) -> (25, 10) -> (50, 5).
        {false, false, true, {50, 5, 0}, order},
    };
    for (const Case& c : cases) {
        flip->Set(c.h, c.v, c.lay);
        engine::VertexHelper vh = mesh();
        const Vector3 p = vh.vertices()[3].position;
        EXPECT_NEAR(p.x, c.corner3.x, 1e-4f) << c.h << c.v << c.lay;
        EXPECT_NEAR(p.y, c.corner3.y, 1e-4f) << c.h << c.v << c.lay;
        EXPECT_EQ(vh.indices(), c.indices) << c.h << c.v << c.lay;
    }
    // A rectangle with no height is not turned (no division by zero), only mirrored.
    image->rectTransform()->SetSizeDelta({100, 0});
    // The 2:1 stretch above is width over height, 100 / 50; here it would be 100 / 0. Only the
    // horizontal mirror remains and takes (10, -25) to (-10, -25).
    flip->Set(true, false, true);
    engine::VertexHelper vh = mesh();
    EXPECT_EQ(vh.vertices()[3].position, Vector3(-10, -25, 0));
}

TEST_F(LayoutEffectsTest, ScalerPulsesOnTheClockAndAZeroDurationHoldsTheStart) {
    auto* go = MakeBox("Pulse", canvas, {0, 0}, {10, 10})->gameObject();
    // The bounds multiply the scale the object already has: from 2 x 1 = 2 up to 2 x 3 = 6. With a
    // starting scale of 1, overwriting and multiplying would look the same.
    go->transform()->SetLocalScale({2, 2, 2});
    auto* scaler = go->AddComponent<Velmora::UI::UISimpleScaler>();
    scaler->SetMinScale(1.0f);
    scaler->SetMaxScale(3.0f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Tick();
        seen.push_back(go->transform()->localScale().x);
        // Were the new maximum used, the second frame would show 2 x (1 + 9 x 0.25) = 6.5 instead
        // of 3.
        if (i == 0) scaler->SetMaxScale(10.0f);  // read once: no effect
    }
    // Timer 0, 0.25, ... 1, then 1.25 - 1: the pulse repeats.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 5, 6, 3}));

    auto* still = MakeBox("Still", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<Velmora::UI::UISimpleScaler>();
    still->SetMinScale(1.5f);
    still->SetMaxScale(2.5f);
    // A timer divided by this duration gives no usable fraction, so the scale has to stay at the
    // minimum for all three frames.
    still->SetScalingDuration(0.0f);
    Tick(3);
    EXPECT_EQ(still->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
}

TEST_F(LayoutEffectsTest, IntervalScalerPausesOnlyWithBothBoundsAboveZero) {
    using Velmora::UI::UISimpleScalerWithInterval;
    // The scale is 1 plus the timer. The curve's end value 2 is missing from the expected list,
    // since the frame that reaches time 1 starts the pause and keeps 1.75.
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 1, 1, 2);
    auto make = [&](float lo, float hi) {
        auto* s = MakeBox("S", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<UISimpleScalerWithInterval>();
        s->SetScaleCurve(curve);
        s->SetInterval(lo, hi);
        return s;
    };
    // The lower bound of 0 turns pausing off although the upper one is 2.
    UISimpleScalerWithInterval* never = make(0.0f, 2.0f);
    // Equal bounds leave one possible pause, 0.5 s or two frames, which makes the expected list
    // fixed.
    UISimpleScalerWithInterval* pausing = make(0.5f, 0.5f);
    std::vector<float> scales;
    for (int i = 0; i < 8; ++i) {
        Tick();
        EXPECT_EQ(never->state(), UISimpleScalerWithInterval::EState::Scaling) << i;
        scales.push_back(pausing->transform()->localScale().x);
    }
    // Four frames of scaling, two of pause at the last scale, then scaling again.
    EXPECT_EQ(scales, (std::vector<float>{1, 1.25f, 1.5f, 1.75f, 1.75f, 1.75f, 1, 1.25f}));
}

TEST_F(LayoutEffectsTest, RectMatchScalerMatchesItsParent) {
    using Mode = Velmora::UI::UISimpleRectMatchScaler::EMatchMode;
    struct Case {
        Mode mode;
        Vector2 own, parent;
        float scale;
    };
    // The scale is the parent's side divided by the own side. Expand compares own minus parent on
    // both axes: it takes the height if the width difference is the smaller one, otherwise the
    // width. For 100 x 200 in 100 x 100 the differences are 0 and 100, so the height gives 100 /
    // 200 = 0.5. An unknown mode leaves the scale at 1.
    const std::vector<Case> cases = {
        {Mode::Expand, {200, 100}, {100, 100}, 0.5f},  // width difference 100 is not below 0
        {Mode::Expand, {100, 200}, {100, 100}, 0.5f},
        {Mode::Expand, {50, 100}, {100, 400}, 2.0f},  // -50 is not below -300
        {Mode::Width, {50, 100}, {100, 400}, 2.0f},
        {Mode::Height, {50, 100}, {100, 400}, 4.0f},
        {Mode::Width, {0, 100}, {100, 400}, 1.0f},  // a zero side scales by 1
        {Mode::Height, {50, 0}, {100, 400}, 1.0f},
        {static_cast<Mode>(7), {50, 100}, {100, 400}, 1.0f},
    };
    for (const Case& c : cases) {
        auto* parent = MakeBox("Parent", canvas, {0, 0}, c.parent);
        auto* own = MakeBox("Own", parent, {0, 0}, c.own);
        // The mode must be set before the Tick that runs the component's first frame. Each case
        // builds its own pair, so no scale carries over.
        own->gameObject()->AddComponent<Velmora::UI::UISimpleRectMatchScaler>()->SetMatchMode(c.mode);
        Tick();
        EXPECT_EQ(own->localScale(), Vector3(c.scale, c.scale, c.scale)) << static_cast<int>(c.mode);
    }
    // Zero sides and the unknown mode are not errors. The empty log also shows that the messages
    // checked below come from the two setups that follow.
    EXPECT_TRUE(log().lines().empty());

    // Orphan has no parent, while Child has one whose transform is not a RectTransform; each case
    // has its own message.
    Make("Orphan")->AddComponent<Velmora::UI::UISimpleRectMatchScaler>();
    auto* plain = Make("Plain");
    auto* child = MakeBox("Child", plain->transform(), {0, 0}, {10, 10});
    child->gameObject()->AddComponent<Velmora::UI::UISimpleRectMatchScaler>();
    Tick();
    EXPECT_TRUE(log().Contains("[UISimpleRectMatchScaler.Start] 부모를 찾을 수 없습니다. name: Orphan"));
    EXPECT_TRUE(log().Contains("[UISimpleRectMatchScaler.Start] 부모가 RectTransform 을 가지고 있지 않습니다. name: Child"));
    EXPECT_EQ(child->localScale(), Vector3::one());
}

TEST_F(LayoutEffectsTest, FlowingRawImageScrollsItsTextureRectangle) {
    auto* raw = MakeWith<engine::RawImage>("Flow", canvas, {0, 0}, {100, 100});
    // An offset other than zero shows that scrolling adds to the rectangle's position, and the
    // uneven size that width and height are left alone.
    raw->SetUvRect(engine::Rect(0.5f, 0.5f, 2, 3));
    auto* flow = raw->gameObject()->AddComponent<Velmora::UI::Util::FlowingRawImage>();
    flow->SetRawImage(raw);
    Tick(4);  // one second
    // No speed is set, so this pins the default: in one second x falls by 0.1 and y rises by 0.1.
    EXPECT_FLOAT_EQ(raw->uvRect().x, 0.4f);
    EXPECT_FLOAT_EQ(raw->uvRect().y, 0.6f);
    EXPECT_EQ(raw->uvRect().width, 2.0f);
    EXPECT_EQ(raw->uvRect().height, 3.0f);
}

}  // namespace
