// The loading cover: the partial cover with its turning icon, then the
// full-screen cover fading in and out, in a loop.

#include <string>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoading.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/YieldInstructions.h"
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
using Velmora::Util::SimpleLoading;

// Partial cover for two seconds, then the full cover in, a second up, and out.
class LoadingTour : public Behaviour {
    ENGINE_CLASS(LoadingTour, Behaviour)
public:
    Ref<TextLabel> status;

    void Start() override { StartCoroutine(Tour()); }
    void OnDestroy() override {
        // The cover outlives the page: leave it down.
        SimpleLoading::HidePartsOfScreen();
        SimpleLoading::HideFullOfScreen(nullptr);
    }

private:
    // The cover may call back after this page has gone.
    Velmora::Util::SimpleLoadingView::Action Done() {
        Ref<LoadingTour> self(this);
        return [self] {
            if (self) self->done_ = true;
        };
    }
    void Say(const std::string& line) {
        if (status) status->SetText(line);
    }
    Routine Tour() {
        for (;;) {
            Say("ShowPartsOfScreen: a dim and a turning icon");
            SimpleLoading::ShowPartsOfScreen();
            co_yield WaitForSeconds(2.0f);
            SimpleLoading::HidePartsOfScreen();
            Say("ShowFullOfScreen: fades in over 0.25 s");
            done_ = false;
            SimpleLoading::ShowFullOfScreen(Done());
            co_yield WaitUntil([this] { return done_; });
            co_yield WaitForSeconds(1.0f);
            done_ = false;
            SimpleLoading::HideFullOfScreen(Done());
            co_yield WaitUntil([this] { return done_; });
            Say("both covers down");
            co_yield WaitForSeconds(1.0f);
        }
    }

    bool done_ = false;
};

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    Image* panel = PageBuilder::MakePanel("About", content, Box::TopLeft(24, 20, 440, 130), gallery::Theme::PANEL);
    RectTransform* rect = panel->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(16, 10, 400, 26), "SimpleLoading", 16, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(rect, Box::TopLeft(16, 40, 410, 22),
                           "The partial cover shows at once; the full cover fades.", 13, gallery::Theme::TEXT);
    auto* tour = b.Host()->gameObject()->AddComponent<LoadingTour>();
    tour->status = PageBuilder::MakeLabel(rect, Box::TopLeft(16, 70, 410, 22), "", 13, gallery::Theme::TEXT_DIM);
    // Something under the cover.
    for (int i = 0; i < 4; ++i) {
        PageBuilder::MakePanel("Card", content, Box::TopLeft(24.0f + 150.0f * static_cast<float>(i), 200, 130, 180),
                               gallery::Theme::SWATCHES[i * 2]);
    }
}

}  // namespace

GALLERY_PAGE("loading", "Loading cover",
             "SimpleLoading: a partial cover with a turning icon, and a full-screen cover that fades in and out.",
             Build)
