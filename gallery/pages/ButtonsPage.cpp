// Buttons and clicks: the bounce on click, the press-firing button with its
// half-second guard, the open-URL button, the mounted view and lookup by path.

#include <string>

#include "Nimbrel/UI/v1/FastButton.h"
#include "Nimbrel/UI/v2/AssignHelper.h"
#include "Nimbrel/UI/v2/SimpleClickAnimation.h"
#include "Nimbrel/UI/v2/SimpleOpenURLBtn.h"
#include "Nimbrel/UI/v2/UIBase.h"
#include "Nimbrel/UI/v2/UIComponentUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;

// A view that counts the clicks routed to it while it is mounted.
class CountingView : public Velmora::UIv2::UIBase {
    ENGINE_CLASS(CountingView, Velmora::UIv2::UIBase)
public:
    Ref<TextLabel> label;
    int clicks = 0;
    void OnButtonEvent(Button* /*button*/) override {
        ++clicks;
        if (label) label->SetText("mounted view heard " + std::to_string(clicks) + " clicks");
    }
};

// Presses the bounce button every second and the fast button twice in quick
// succession, so the page shows them working without a hand on the mouse.
class Demo : public Behaviour {
    ENGINE_CLASS(Demo, Behaviour)
public:
    Ref<Velmora::UIv2::SimpleClickAnimation> bounce;
    Ref<Velmora::UI::FastButton> fast;
    Ref<TextLabel> fastLabel;
    int fired = 0;

    void Update() override {
        timer_ += Time::deltaTime();
        if (timer_ < 1.0f) return;
        timer_ -= 1.0f;
        if (bounce) bounce->OnClickButton(nullptr);
        if (auto* mounted = Velmora::UIv2::AssignHelper::MountedScript()) mounted->OnButtonEvent(nullptr);
    }
    void Fire() {
        ++fired;
        if (fastLabel) fastLabel->SetText("FastButton fired " + std::to_string(fired) + "x (once per 0.5 s)");
    }

private:
    float timer_ = 0.7f;
};

Button* MakeButton(RectTransform* parent, const Box& box, const std::string& caption, const Color& color) {
    Image* image = PageBuilder::MakePanel(caption, parent, box, color);
    image->SetRaycastTarget(true);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    PageBuilder::MakeLabel(image->rectTransform(), Box::Fill(), caption, 15, gallery::Theme::BACKGROUND,
                           TextAnchor::MiddleCenter)
        ->SetFontStyle(FontStyle::Bold);
    return button;
}

TextLabel* Caption(RectTransform* parent, float x, float y, const std::string& text, const Color& color) {
    return PageBuilder::MakeLabel(parent, Box::TopLeft(x, y, 330, 20), text, 13, color);
}

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    auto* demo = b.Host()->gameObject()->AddComponent<Demo>();

    // The bounce.
    Button* bouncy = MakeButton(content, Box::TopLeft(40, 30, 180, 60), "Bounce", gallery::Theme::SWATCHES[1]);
    demo->bounce = bouncy->gameObject()->AddComponent<Velmora::UIv2::SimpleClickAnimation>();
    Caption(content, 240, 40, "SimpleClickAnimation: 1 -> 1.2 -> 1 in 0.25 s", gallery::Theme::TEXT);

    // Fires on press, at most every half second.
    Image* fastImage = PageBuilder::MakePanel("Fast", content, Box::TopLeft(40, 120, 180, 60), gallery::Theme::SWATCHES[3]);
    fastImage->SetRaycastTarget(true);
    auto* fast = fastImage->gameObject()->AddComponent<Velmora::UI::FastButton>();
    fast->SetTargetGraphic(fastImage);
    PageBuilder::MakeLabel(fastImage->rectTransform(), Box::Fill(), "Press me", 15, gallery::Theme::BACKGROUND,
                           TextAnchor::MiddleCenter)
        ->SetFontStyle(FontStyle::Bold);
    demo->fast = fast;
    demo->fastLabel = Caption(content, 240, 130, "FastButton: fires on the press, not the release", gallery::Theme::TEXT);
    Ref<Demo> host(demo);
    fast->onClick().Add([host] {
        if (host) host->Fire();
    });

    // Opens an address in the browser (http and https only).
    Button* link = MakeButton(content, Box::TopLeft(40, 210, 180, 60), "Open the site", gallery::Theme::SWATCHES[4]);
    auto* opener = link->gameObject()->AddComponent<Velmora::UIv2::SimpleOpenURLBtn>();
    opener->SetUrl("https://example.com/ringaway");
    opener->SetButton(link);
    Caption(content, 240, 220, "SimpleOpenURLBtn: https://example.com/ringaway", gallery::Theme::TEXT);

    // The mounted view receives the clicks; a path finds the label inside the panel.
    Image* viewPanel = PageBuilder::MakePanel("Mounted", content, Box::TopLeft(40, 300, 520, 110), gallery::Theme::PANEL);
    RectTransform* row = PageBuilder::MakeRect("Row", viewPanel->rectTransform(), Box::Fill(8));
    TextLabel* heard = PageBuilder::MakeLabel(row, Box::TopLeft(8, 8, 480, 22), "mounted view heard 0 clicks", 14,
                                              gallery::Theme::ACCENT);
    heard->gameObject()->SetName("Heard");
    auto* view = viewPanel->gameObject()->AddComponent<CountingView>();
    view->label = Velmora::UIv2::UIComponentUtil::FindComponent<TextLabel>(viewPanel->gameObject(), "Row/Heard");
    Velmora::UIv2::AssignHelper::MountUI(view);
    PageBuilder::MakeLabel(row, Box::TopLeft(8, 36, 480, 20), "AssignHelper.MountUI(view); label found by the path \"Row/Heard\"",
                           13, gallery::Theme::TEXT_DIM);
    PageBuilder::MakeLabel(row, Box::TopLeft(8, 58, 480, 20), "UIMono and UIBase are the bases of the kit's views", 13,
                           gallery::Theme::TEXT_DIM);
}

}  // namespace

GALLERY_PAGE("buttons", "Buttons and clicks",
             "The bounce on click, the press-firing button, the open-URL button and the mounted view.", Build)
