/*
 * Checks two results a canvas keeps between uses: its root canvas and, for a root, the rectangle
 * that fits it to the screen. Both tests run a table of small changes over one scene, and what a
 * change does stays in place for the entries after it, so the order of the entries matters. The
 * root is compared right after each change and again after a frame, while the rectangle is
 * compared after the frame that should restore it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class CanvasTest : public ui_test::UiFixture {};

// The outermost enabled canvas above, walked afresh.
Canvas* WalkToRoot(Canvas* canvas) {
    // Starts from the canvas itself, so the result is never null and a canvas with no enabled
    // canvas above is its own root. The walk does not stop at the first hit: later hits overwrite
    // earlier ones, which leaves the outermost.
    Canvas* root = canvas;
    for (Transform* t = canvas->transform()->parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = Canvas::EnabledOn(*t->gameObject())) root = c;
    }
    return root;
}

// A canvas keeps the root it worked out; every change of the canvases and
// parents above it counts at once, without a frame in between.
TEST_F(CanvasTest, TheRootFollowsEveryChangeAbove) {
    RectTransform* outer = MakeCanvas("Outer");
    RectTransform* middle = MakeBox("Middle", outer, {0, 0}, {100, 100});
    RectTransform* innerRT = MakeBox("Inner", middle, {0, 0}, {50, 50});
    auto* inner = innerRT->gameObject()->AddComponent<Canvas>();
    RectTransform* other = MakeCanvas("Other");
    GameObject* top = Make("Top");
    // Top has no canvas yet, so moving Other under it must leave Other as the root until the step
    // that adds one.
    top->AddComponent<RectTransform>();
    Canvas* topCanvas = nullptr;
    Tick();

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* root;
    };
    // Each step starts from the scene the last one left. TopCanvasDestroyed, for example, needs
    // the pointer stored by CanvasAddedOnTop, which is why topCanvas is captured by reference.
    const Step steps[] = {
        {"AsBuilt", [] {}, "Outer"},
        {"OuterDisabled", [&] { outer->GetComponent<Canvas>()->SetEnabled(false); }, "Inner"},
        {"OuterEnabled", [&] { outer->GetComponent<Canvas>()->SetEnabled(true); }, "Outer"},
        {"MiddleMovedUnderOther", [&] { middle->SetParent(other, false); }, "Other"},
        {"OtherInactive", [&] { other->gameObject()->SetActive(false); }, "Inner"},
        {"OtherActive", [&] { other->gameObject()->SetActive(true); }, "Other"},
        {"OtherUnderTop", [&] { other->SetParent(top->transform(), false); }, "Other"},
        {"CanvasAddedOnTop", [&] { topCanvas = top->AddComponent<Canvas>(); }, "Top"},
        {"TopCanvasDestroyed", [&] { Object::DestroyImmediate(topCanvas); }, "Other"},
        {"MiddleBackUnderOuter", [&] { middle->SetParent(outer, false); }, "Outer"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(inner->rootCanvas(), nullptr);  // worked out before the change
        s.change();
        EXPECT_EQ(inner->rootCanvas(), WalkToRoot(inner));
        EXPECT_EQ(inner->rootCanvas()->gameObject()->name(), s.root);
        // Inner is its own root just in the steps where the canvas above it is disabled or
        // inactive.
        EXPECT_EQ(inner->isRootCanvas(), std::string(s.root) == "Inner");
        Tick();
        EXPECT_EQ(inner->rootCanvas(), WalkToRoot(inner));
    }
}

// A root canvas is sized to the screen once and then left alone while
// nothing touches it; whatever moves or resizes it, or the screen or the
// factor, is put right in the next pass.
TEST_F(CanvasTest, TheScreenRectangleIsPutBackAfterEveryTouch) {
    GameObject* holder = Make("Holder");
    RectTransform* rt = MakeCanvas("Screen");
    rt->SetParent(holder->transform(), false);
    auto* scaler = rt->GetComponent<CanvasScaler>();
    struct Touch {
        const char* name;
        std::function<void()> touch;
    };
    const Touch touches[] = {
        {"Nothing", [] {}},
        {"SizeDelta", [&] { rt->SetSizeDelta({10, 10}); }},
        {"AnchorMin", [&] { rt->SetAnchorMin({0.5f, 0.5f}); }},
        {"AnchorMax", [&] { rt->SetAnchorMax({1, 1}); }},
        {"Pivot", [&] { rt->SetPivot({0, 0}); }},
        {"AnchoredPosition", [&] { rt->SetAnchoredPosition({30, 40}); }},
        {"Scale", [&] { rt->SetLocalScale({2, 2, 2}); }},
        {"Position", [&] { rt->SetPosition({1, 2, 3}); }},
        {"Rotation", [&] { rt->SetRotation(Quaternion::Euler(0, 0, 30)); }},
        {"ParentMoved", [&] { holder->transform()->SetPosition({50, 0, 0}); }},
        {"ParentScaled", [&] { holder->transform()->SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"Screen", [&] { UIScreen::SetSize(450, 800); }},
        {"Factor", [&] { scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize); scaler->SetScaleFactor(2.0f); }},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.name);
        // Settles the canvas first, so that the touch hits a rectangle that is already in place
        // and the next frame has to notice the touch.
        Tick();
        t.touch();
        Tick();
        // Read back from the canvas, since the last touches change it. After Factor the screen is
        // still 450 x 800 and s is 2, so the size must be 225 x 400 units, centred on pixel (225,
        // 400).
        const float s = rt->GetComponent<Canvas>()->scaleFactor();
        const float w = static_cast<float>(UIScreen::width());
        const float h = static_cast<float>(UIScreen::height());
        EXPECT_EQ(rt->sizeDelta(), Vector2(w / s, h / s));
        EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rt->anchorMax(), Vector2(0, 0));
        EXPECT_EQ(rt->pivot(), Vector2(0.5f, 0.5f));
        EXPECT_EQ(rt->localScale(), Vector3(s, s, s));
        // Position and rotation are compared in world space, so a moved or scaled holder must not
        // shift the canvas off the screen centre. The scale above is the local one.
        EXPECT_LT(Vector3::Distance(rt->position(), Vector3(w * 0.5f, h * 0.5f, 0)), 1e-3f);
        EXPECT_LT(Quaternion::Angle(rt->rotation(), Quaternion::identity()), 1e-3f);
    }
}

}  // namespace
