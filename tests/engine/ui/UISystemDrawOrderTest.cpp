#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// The pointer is answered from the drawing order of an earlier pass while the
// interface is unchanged. Every change after that pass must reach the next
// click. Each test runs drawn (the order is rebuilt before each frame is drawn)
// and not drawn (as headless: only the pass before the pointer builds it).
class UISystemDrawOrderTest : public ui_test::UiFixture, public ::testing::WithParamInterface<bool> {
public:
    UISystemDrawOrderTest() {
        engine().SetDrawsFrames(GetParam());
        MakeEventSystem();
    }

    Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size = {200, 100}) {
        auto* img = MakeWith<Image>(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick().Add([this, name] { ++clicks[name]; });
        return b;
    }

    // Clicks at the point and names what took the click ("" for nothing).
    std::string ClickAt(Vector2 p) {
        clicks.clear();
        Click(p);
        std::string hit;
        for (const auto& [name, n] : clicks) hit += (hit.empty() ? "" : "+") + name;
        return hit;
    }
    // Lets a frame end (destroys take effect at the end of a frame).
    void EndFrame() { Tick(); }

    std::map<std::string, int> clicks;
    const Vector2 centre{360, 640};
};

// Two buttons over the centre, the later drawn on top, then one change.
struct ChangeCase {
    const char* name;
    std::function<void(UISystemDrawOrderTest&, Button& back, Button& front)> change;
    const char* hit;
};

const ChangeCase kChanges[] = {
    {"FrontDisabled", [](auto&, Button&, Button& front) { front.image()->SetEnabled(false); }, "Back"},
    {"FrontInactive", [](auto&, Button&, Button& front) { front.gameObject()->SetActive(false); }, "Back"},
    {"FrontDestroyed",
     [](auto& t, Button&, Button& front) {
         Object::Destroy(front.gameObject());
         t.EndFrame();
     },
     "Back"},
    {"FrontImageDestroyed",
     [](auto& t, Button&, Button& front) {
         Object::Destroy(front.image());
         t.EndFrame();
     },
     "Back"},
    {"FrontMadeFirstSibling", [](auto&, Button&, Button& front) { front.transform()->SetAsFirstSibling(); }, "Back"},
    {"FrontMovedAway",
     [](auto&, Button&, Button& front) { front.rectTransform()->SetAnchoredPosition({300, 0}); }, "Back"},
    {"BackMovedToTheFrontsParent",
     [](auto&, Button& back, Button& front) { back.transform()->SetParent(front.transform(), false); }, "Back"},
    {"FrontStopsBlocking",
     [](auto&, Button&, Button& front) { front.gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
     "Back"},
    {"BackGetsASortedCanvas",
     [](auto&, Button& back, Button&) {
         auto* canvas = back.gameObject()->AddComponent<Canvas>();
         canvas->SetOverrideSorting(true);
         canvas->SetSortingOrder(5);
         back.gameObject()->AddComponent<GraphicRaycaster>();
     },
     "Back"},
    {"NewButtonOnTop",
     [](auto& t, Button& back, Button&) { t.MakeButton("Newer", back.transform()->parent(), {20, 0}); }, "Newer"},
    {"FrontNotInteractable", [](auto&, Button&, Button& front) { front.SetInteractable(false); }, ""},
};

TEST_P(UISystemDrawOrderTest, EveryChangeAfterThePassReachesTheNextClick) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        RectTransform* canvas = MakeCanvas(std::string("Canvas") + c.name);
        Button* back = MakeButton("Back", canvas, {0, 0});
        Button* front = MakeButton("Front", canvas, {40, 0});
        ASSERT_EQ(ClickAt(centre), "Front");
        // Frames with nothing new keep the order.
        PointerTo(centre + Vector2(1, 1));
        ASSERT_EQ(ClickAt(centre), "Front");
        c.change(*this, *back, *front);
        EXPECT_EQ(ClickAt(centre), c.hit);
        Object::Destroy(canvas->gameObject());
        Tick();
    }
}

// The raycasters walk their own canvas's raycast targets: each canvas's
// index names exactly its targets, bottom first, also with a nested sorted
// canvas drawn between them.
TEST_P(UISystemDrawOrderTest, EachCanvasIndexNamesExactlyItsTargetsInDrawingOrder) {
    RectTransform* low = MakeCanvas("Low", 0);
    RectTransform* high = MakeCanvas("High", 1);
    MakeButton("LowBack", low, {0, 0});
    Button* holder = MakeButton("Holder", low, {0, 200});
    auto* nested = holder->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(-1);
    holder->gameObject()->AddComponent<GraphicRaycaster>();
    MakeButton("InNested", holder->transform(), {0, 0});
    MakeButton("LowFront", low, {40, 0});
    MakeButton("OnHigh", high, {0, 400});
    MakeWith<Image>("Decor", high, {0, 0}, {10, 10})->SetRaycastTarget(false);
    ASSERT_EQ(ClickAt(centre), "LowFront");
    const UISystem& ui = engine().GetSystem<UISystem>();
    const std::vector<UIDrawItem>& list = ui.drawList();
    ASSERT_EQ(list.size(), 6u);
    for (const Canvas* c : {low->GetComponent<Canvas>(), nested, high->GetComponent<Canvas>()}) {
        std::vector<std::uint32_t> expected;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].canvas.get() == c && list[i].graphic->raycastTarget()) {
                expected.push_back(static_cast<std::uint32_t>(i));
            }
        }
        const std::span<const std::uint32_t> index = ui.raycastTargetsOf(c);
        EXPECT_EQ(std::vector<std::uint32_t>(index.begin(), index.end()), expected) << c->gameObject()->name();
        EXPECT_FALSE(expected.empty());
    }
    EXPECT_TRUE(ui.raycastTargetsOf(nullptr).empty());
    EXPECT_TRUE(ui.raycastTargetsOf(MakeCanvas("Unseen")->GetComponent<Canvas>()).empty());
    // Clicks on the nested canvas's button and on the other canvas go through their own parts.
    EXPECT_EQ(ClickAt(centre + Vector2(0, 200)), "InNested");
    EXPECT_EQ(ClickAt(centre + Vector2(0, 400)), "OnHigh");
}

// A graphic that starts or stops taking the pointer counts at once: for the
// next click and for a raycast asked in between.
TEST_P(UISystemDrawOrderTest, AGraphicTurnedIntoATargetBlocksAtOnce) {
    RectTransform* canvas = MakeCanvas();
    MakeButton("Button", canvas, {0, 0});
    Image* cover = MakeWith<Image>("Cover", canvas, {0, 0}, {300, 300});
    cover->SetRaycastTarget(false);
    ASSERT_EQ(ClickAt(centre), "Button");
    cover->SetRaycastTarget(true);
    PointerEventData data(engine().GetSystem<UISystem>().currentEventSystem());
    data.SetPosition(centre);
    std::vector<RaycastResult> hits;
    engine().GetSystem<UISystem>().currentEventSystem()->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.get(), cover->gameObject());
    EXPECT_EQ(ClickAt(centre), "");
    cover->SetRaycastTarget(false);
    EXPECT_EQ(ClickAt(centre), "Button");
}

TEST_P(UISystemDrawOrderTest, ControlsShownAfterThePassAreHit) {
    RectTransform* canvas = MakeCanvas("Canvas", 0);
    MakeButton("Back", canvas, {0, 0});
    Button* front = MakeButton("Front", canvas, {40, 0});
    RectTransform* top = MakeCanvas("Top", 1);
    MakeButton("OnTop", top, {0, 0});

    front->image()->SetEnabled(false);
    front->gameObject()->SetActive(false);
    top->GetComponent<Canvas>()->SetEnabled(false);
    ASSERT_EQ(ClickAt(centre), "Back");
    front->gameObject()->SetActive(true);
    EXPECT_EQ(ClickAt(centre), "Back") << "its image is still off";
    front->image()->SetEnabled(true);
    EXPECT_EQ(ClickAt(centre), "Front");
    top->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(ClickAt(centre), "OnTop");
}

TEST_P(UISystemDrawOrderTest, ACanvasReplacedOnItsObjectServesTheSameRaycasterAndScaler) {
    RectTransform* canvas = MakeCanvas();
    MakeButton("Button", canvas, {0, 0});
    ASSERT_EQ(ClickAt(centre), "Button");
    Object::Destroy(canvas->GetComponent<Canvas>());
    EndFrame();
    EXPECT_EQ(ClickAt(centre), "");
    canvas->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(ClickAt(centre), "Button");
    // The scaler reaches the new canvas: 720 x 1280 on a screen half that size.
    UIScreen::SetSize(360, 640);
    EXPECT_EQ(ClickAt(centre * 0.5f), "Button");
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
}

TEST_P(UISystemDrawOrderTest, RaisingACanvasSortingPutsItsButtonsOnTop) {
    RectTransform* low = MakeCanvas("Low", 0);
    RectTransform* high = MakeCanvas("High", 1);
    MakeButton("OnLow", low, {0, 0});
    MakeButton("OnHigh", high, {0, 0});
    ASSERT_EQ(ClickAt(centre), "OnHigh");
    low->GetComponent<Canvas>()->SetSortingOrder(2);
    EXPECT_EQ(ClickAt(centre), "OnLow");
    low->gameObject()->SetActive(false);
    EXPECT_EQ(ClickAt(centre), "OnHigh");
}

TEST_P(UISystemDrawOrderTest, AHandlerThatHidesItsButtonLetsTheNextClickThrough) {
    RectTransform* canvas = MakeCanvas();
    MakeButton("Back", canvas, {0, 0});
    Button* front = MakeButton("Front", canvas, {0, 0});
    front->onClick().Add([front] { front->gameObject()->SetActive(false); });
    EXPECT_EQ(ClickAt(centre), "Front");
    EXPECT_EQ(ClickAt(centre), "Back");
}

TEST_P(UISystemDrawOrderTest, ALabelHitsWhereItsNewTextReaches) {
    RectTransform* canvas = MakeCanvas();
    // Grows to the right of the centre with its text.
    RectTransform* rt = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {10, 60});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetFontSize(40);
    label->SetText("ab");
    rt->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    rt->gameObject()->AddComponent<Button>()->onClick().Add([this] { ++clicks["Label"]; });
    const Vector2 far = centre + Vector2(250, 0);
    ASSERT_EQ(ClickAt(centre + Vector2(5, 0)), "Label");
    ASSERT_EQ(ClickAt(far), "");
    label->SetText("a much longer text than before");
    EXPECT_EQ(ClickAt(far), "Label");
    label->SetText("ab");
    EXPECT_EQ(ClickAt(far), "");
}

TEST_P(UISystemDrawOrderTest, RowsScrolledIntoARectMaskAreHitAndRowsScrolledOutAreNot) {
    RectTransform* canvas = MakeCanvas();
    auto* view = MakeWith<Image>("View", canvas, {0, 0}, {200, 200});
    view->SetRaycastTarget(false);
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = MakeBox("Content", view->rectTransform(), {0, 0}, {200, 200});
    MakeButton("Inside", content, {0, 0}, {200, 100});
    MakeButton("Below", content, {0, -300}, {200, 100});
    ASSERT_EQ(ClickAt(centre), "Inside");
    // The lower row is culled: not even a point on it outside the mask hits it.
    ASSERT_EQ(ClickAt(centre + Vector2(0, -300)), "");
    content->SetAnchoredPosition({0, 300});
    EXPECT_EQ(ClickAt(centre), "Below");
    content->SetAnchoredPosition({0, 0});
    EXPECT_EQ(ClickAt(centre), "Inside");
    // A smaller clip area (padding) culls the row it no longer reaches.
    view->GetComponent<RectMask2D>()->SetPadding({0, 0, 0, 160});
    EXPECT_EQ(ClickAt(centre + Vector2(0, -60)), "");
}

TEST_P(UISystemDrawOrderTest, AClickAfterASceneLoadHitsTheNewScenesButton) {
    SceneManager::SetBuildList({"first", "second"});
    SceneManager::SetLoader([this](Scene scene, int, std::string&) {
        // The same interface in both scenes, under other names.
        MakeEventSystem();
        RectTransform* canvas = MakeCanvas();
        MakeButton(scene.name(), canvas, {0, 0});
        return true;
    });
    SceneManager::LoadScene(0);
    Tick();
    ASSERT_EQ(ClickAt(centre), "first");
    SceneManager::LoadScene(1);
    Tick();
    EXPECT_EQ(ClickAt(centre), "second");
}

INSTANTIATE_TEST_SUITE_P(DrawnOrNot, UISystemDrawOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Drawn" : "NotDrawn");
                         });

}  // namespace
