#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class CanvasTest : public ui_test::UiFixture {};

// The outermost enabled canvas above, walked afresh.
Canvas* WalkToRoot(Canvas* canvas) {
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
    top->AddComponent<RectTransform>();
    Canvas* topCanvas = nullptr;
    Tick();

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* root;
    };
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
        EXPECT_EQ(inner->isRootCanvas(), std::string(s.root) == "Inner");
        Tick();
        EXPECT_EQ(inner->rootCanvas(), WalkToRoot(inner));
    }
}

}  // namespace
