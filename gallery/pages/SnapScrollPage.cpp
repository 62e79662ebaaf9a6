// The snap pager: cards that glide to the nearest one after a drag, and jumps
// to a card from code.

#include <string>
#include <vector>

#include "Nimbrel/UI/v1/SnapScrollView.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/HorizontalLayoutGroup.h"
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
using Velmora::UI::SnapScrollView;

// Each card takes its own entry of SWATCHES with no wrap-around, so this must not exceed the
// number of swatches.
constexpr int CARDS = 6;
constexpr float VIEW_W = 420, CARD_W = 260, SPACING = 40;

// Jumps to the next card every two seconds; shows the current card as dots.
class PagerTour : public Behaviour {
    ENGINE_CLASS(PagerTour, Behaviour)
public:
    Ref<SnapScrollView> pager;
    // Dot i stands for card i, so Build has to add them in the order of the cards.
    std::vector<Ref<Image>> dots;
    Ref<TextLabel> status;

    void Start() override {
        // Init works with the content, layout and template that Build hands over, so those must be
        // set before Start. It also comes ahead of Show, which reads the item count.
        pager->Init();
        pager->ResetItemNormals();
        pager->OnChangeItemIndexEvent().Add([this](int index) { Show(index); });
        // The event tells of changes, so the first card's dot and the status line are set by hand.
        Show(0);
    }
    void Update() override {
        timer_ += Time::deltaTime();
        if (timer_ < 2.0f || !pager) return;
        timer_ = 0.0f;
        // Counts on from the pager's own index, so after a drag the tour goes on from the card the
        // user left it at. The remainder leads from the last card back to the first: (5 + 1) % 6 =
        // 0.
        pager->GoItemPos((pager->ItemIndex() + 1) % pager->TotalItemCount(), false);
    }

private:
    void Show(int index) {
        for (std::size_t i = 0; i < dots.size(); ++i) {
            if (dots[i]) dots[i]->SetColor(static_cast<int>(i) == index ? gallery::Theme::ACCENT : gallery::Theme::PANEL_LINE);
        }
        if (status) {
            status->SetText("ItemIndex " + std::to_string(index) + " of " + std::to_string(pager->TotalItemCount()) +
                            "   drag and let go: it snaps");
        }
    }
    // Starts part of the way, so the first jump comes after 0.8 s and the later ones after 2 s.
    float timer_ = 1.2f;
};

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    Image* frame = PageBuilder::MakePanel("Pager", content, Box::TopLeft(40, 40, VIEW_W, 280), gallery::Theme::PANEL);
    // The frame has to catch the pointer, or a drag that starts beside a card would not reach the
    // pager on it.
    frame->SetRaycastTarget(true);
    auto* pager = frame->gameObject()->AddComponent<SnapScrollView>();
    RectTransform* viewport = PageBuilder::MakeRect("Viewport", frame->rectTransform(), Box::Fill());
    viewport->gameObject()->AddComponent<RectMask2D>();
    // (420 - 260) / 2 = 80 on both sides, which lets the first and the last card stand in the
    // middle of the view as well.
    const float padding = (VIEW_W - CARD_W) * 0.5f;
    // 160 + 1560 + 200 = 1920. Less the view's 420, that leaves 1500 to scroll, exactly five steps
    // of 300 from card to card.
    const float width = 2 * padding + CARDS * CARD_W + (CARDS - 1) * SPACING;
    RectTransform* cards = PageBuilder::MakeRect("Content", viewport, Box{{0, 0}, {0, 1}, {0, 0}, {width, 0}});
    auto* layout = cards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The padding is cut to whole units. 80 loses nothing, but other sizes could give a fraction,
    // and the layout would then differ from the width above. The 30 above and below leave 220 of
    // the 280, the height of a card.
    layout->SetPadding(RectOffset(static_cast<int>(padding), static_cast<int>(padding), 30, 30));
    layout->SetSpacing(SPACING);
    // The cards keep the width of 260 they are made with; a layout that stretched them would break
    // the sums above. Their positions of 0, 0 don't matter, as the layout places them.
    layout->SetChildControlWidth(false);
    layout->SetChildForceExpandWidth(false);
    RectTransform* first = nullptr;
    for (int i = 0; i < CARDS; ++i) {
        Image* card = PageBuilder::MakePanel("Card", cards, Box::TopLeft(0, 0, CARD_W, 220), gallery::Theme::SWATCHES[i]);
        PageBuilder::MakeLabel(card->rectTransform(), Box::Fill(), std::to_string(i + 1), 64, gallery::Theme::BACKGROUND,
                               TextAnchor::MiddleCenter)
            ->SetFontStyle(FontStyle::Bold);
        if (first == nullptr) first = card->rectTransform();
    }
    pager->SetContent(cards);
    pager->SetViewport(viewport);
    pager->SetVertical(false);
    pager->SetLayout(layout);
    // One card can stand for the rest because they are all equally wide.
    pager->SetItemTemplate(first);
    pager->SetCurve(AnimationCurve::EaseInOut(0, 0, 1, 1));
    pager->SetSnapLimitVelocity(120.0f);
    pager->SetSnapLimitDuration(0.3f);

    auto* tour = b.Host()->gameObject()->AddComponent<PagerTour>();
    tour->pager = pager;
    // The dots start at 250 - 66 = 184, counted from the middle of the view, and go in steps of
    // 22, with gaps of 10 between them.
    for (int i = 0; i < CARDS; ++i) {
        tour->dots.emplace_back(PageBuilder::MakePanel(
            "Dot", content, Box::TopLeft(40 + VIEW_W * 0.5f - CARDS * 11.0f + 22.0f * static_cast<float>(i), 334, 12, 12),
            gallery::Theme::PANEL_LINE));
    }
    tour->status = PageBuilder::MakeLabel(content, Box::TopLeft(40, 360, VIEW_W + 200, 22), "", 14, gallery::Theme::TEXT);
    PageBuilder::MakeLabel(content, Box::TopLeft(40, 386, VIEW_W + 200, 20),
                           "SnapScrollView: GoItemPos(index, false) every 2 s; a release slower than 10 px/s snaps at once",
                           13, gallery::Theme::TEXT_DIM);
}

}  // namespace

GALLERY_PAGE("snap-scroll", "Snap scroll view",
             "SnapScrollView pages through equally wide cards, snapping to the nearest after a drag.", Build)
