// Popups and culling: a popup that fades and scales in and out, and a list
// whose rows are told when they scroll out of the viewport.

#include <cmath>
#include <string>
#include <vector>

#include "Nimbrel/UI/Culling/UICuller.h"
#include "Nimbrel/UI/Popup/ShowHideDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Velmora::UI::Popup::ShowHideDirector;

// A list row that dims its picture while it is outside the viewport.
class CulledRow : public Velmora::UI::Culling::UICuller {
    ENGINE_CLASS(CulledRow, Velmora::UI::Culling::UICuller)
public:
    Ref<RectTransform> view;
    Ref<Image> image;
    Ref<TextLabel> label;
    // The colour for the visible state. It is kept apart from the image because the image starts
    // out in the culled colour.
    Color color;
    // One count for all rows, which PopupTour reads for its status line. Being static it outlives
    // the rows, so PopupTour sets it back to 0 when it starts.
    static inline int visibleCount = 0;

    RectTransform* RTF() const override { return rectTransform(); }

protected:
    RectTransform* Viewport() const override { return view.get(); }
    void OnChangeVisible(bool isVisible) override {
        // This adds up changes, not states. The sum is right as long as a row starts out culled
        // and is told only when its state flips; two calls in a row with the same value would
        // shift the count for good.
        visibleCount += isVisible ? 1 : -1;
        if (image) image->SetColor(isVisible ? color : gallery::Theme::PANEL_LINE);
        if (label) label->SetText(isVisible ? "visible" : "culled");
    }
};

// Shows and hides the popup in turn, and scrolls the list up and down.
class PopupTour : public Behaviour {
    ENGINE_CLASS(PopupTour, Behaviour)
public:
    Ref<ShowHideDirector> director;
    Ref<TextLabel> popupStatus;
    Ref<RectTransform> list;
    Ref<TextLabel> listStatus;

    void Start() override {
        CulledRow::visibleCount = 0;
        // Puts the popup away without a callback, so that the Toggle that follows finds it hidden
        // and begins with a show.
        director->Hide(nullptr, true);
        Toggle();
    }
    void Update() override {
        const float dt = Time::deltaTime();
        timer_ += dt;
        // The wait of 1.6 s is longer than the 0.5 s set in Build, so a change finishes and rests
        // for about 1.1 s before the next. The timer goes back to zero instead of keeping the
        // excess, so one long frame causes one toggle and not several.
        if (timer_ >= 1.6f) {
            timer_ = 0.0f;
            Toggle();
        }
        scroll_ += dt;
        // The sine moves the list between 0 and 340. The rows take 12 * 58 = 696 and the viewport
        // is 344 high, which leaves 352 to scroll, so neither end of the list comes away from the
        // viewport. One trip up and down takes about 7.9 s.
        if (list) list->SetAnchoredPosition({0, 170.0f + 170.0f * std::sin(scroll_ * 0.8f)});
        // The 12 is also written in Build, in the list's height and in its loop; all three must
        // change together.
        if (listStatus) listStatus->SetText(std::to_string(CulledRow::visibleCount) + " of 12 rows visible");
    }

private:
    void Toggle() {
        // Read before Show or Hide is called, since it picks the direction and both status texts.
        const bool show = !director->IsShown();
        Ref<TextLabel> status = popupStatus;
        // The callback holds its own Ref to the label and not this, so it can still run after the
        // tour is destroyed. The label may be gone by then too, hence the check.
        auto done = [status, show] {
            if (status) status->SetText(show ? "Show: done" : "Hide: done");
        };
        if (show) {
            director->Show(done, false);
        } else {
            director->Hide(done, false);
        }
        if (popupStatus) popupStatus->SetText(show ? "Show: fading in, scaling up" : "Hide: fading out, scaling down");
    }
    float timer_ = 0.0f;
    float scroll_ = 0.0f;
};

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    // Added before the things it drives exist. Start uses director without a check, so Build has
    // to fill it in before Start runs.
    auto* tour = b.Host()->gameObject()->AddComponent<PopupTour>();

    // The popup.
    Image* popup = PageBuilder::MakePanel("Popup", content, Box::TopLeft(30, 60, 300, 220), gallery::Theme::SWATCHES[5]);
    auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
    PageBuilder::MakeLabel(popup->rectTransform(), Box::Top(60, 10), "A popup", 24, gallery::Theme::BACKGROUND,
                           TextAnchor::MiddleCenter)
        ->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(popup->rectTransform(), Box::Fill(20), "ShowHideDirector fades its canvas group and scales it",
                           13, gallery::Theme::BACKGROUND, TextAnchor::MiddleCenter);
    auto* director = popup->gameObject()->AddComponent<ShowHideDirector>();
    director->AddCanvasGroup(group);
    director->AddTransform(popup->transform());
    director->SetDuration(0.5f);
    // The first curve passes its goal, reaching 1.1 at 0.7 of the way, and settles back to 1; the
    // second goes from 0 to 1 without overshooting. Both end on exactly 1.
    director->SetCurves(AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(0.7f, 1.1f, 0, 0), Keyframe(1, 1, 0, 0)}),
                        AnimationCurve::EaseInOut(0, 0, 1, 1));
    tour->director = director;
    tour->popupStatus = PageBuilder::MakeLabel(content, Box::TopLeft(30, 300, 300, 22), "", 14, gallery::Theme::TEXT);

    // The culled list.
    Image* frame = PageBuilder::MakePanel("List", content, Box::TopLeft(390, 20, 300, 360), gallery::Theme::PANEL);
    RectTransform* viewport = PageBuilder::MakeRect("Viewport", frame->rectTransform(), Box::Fill(8));
    // The mask only clips what is drawn. The rows learn about the viewport separately, through the
    // view field set below.
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* list = PageBuilder::MakeRect("Rows", viewport, Box{{0, 1}, {1, 1}, {0, -12 * 58.0f}, {0, 0}});
    // With the pivot on the top edge, an anchored y of 0 lines up the tops of list and viewport,
    // and a larger y moves the rows up. The range in PopupTour::Update counts on this.
    list->SetPivot({0.5f, 1});
    tour->list = list;
    for (int i = 0; i < 12; ++i) {
        // Rows are 50 high in steps of 58, so there are gaps of 8. The last one ends at 4 + 638 +
        // 50 = 692, within the list's 696.
        Image* row = PageBuilder::MakePanel("Row", list, Box::TopLeft(6, 4 + 58.0f * static_cast<float>(i), 272, 50),
                                            gallery::Theme::PANEL_LINE);
        auto* culler = row->gameObject()->AddComponent<CulledRow>();
        culler->view = viewport;
        culler->image = row;
        culler->color = gallery::Theme::SWATCHES[i % gallery::Theme::SWATCH_COUNT];
        PageBuilder::MakeLabel(row->rectTransform(), Box::Fill(12), "Row " + std::to_string(i + 1), 15,
                               gallery::Theme::BACKGROUND);
        // The text and the row's first colour both say culled, which agrees with a count that
        // starts at 0.
        culler->label = PageBuilder::MakeLabel(row->rectTransform(), Box::Fill(12), "culled", 13,
                                               gallery::Theme::BACKGROUND, TextAnchor::MiddleRight);
    }
    tour->listStatus = PageBuilder::MakeLabel(content, Box::TopLeft(390, 392, 300, 22), "", 14, gallery::Theme::TEXT);
}

}  // namespace

GALLERY_PAGE("popups", "Popups and culling",
             "ShowHideDirector fades and scales a popup; UICuller tells rows when they leave the viewport.", Build)
