// The toast: one message at a time, rising in, staying two seconds and
// rising out; a queue of messages driven by the toast's done callback.

#include <functional>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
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
using Velmora::Util::STM::SimpleToastMessage;

// Shown in this order and then from the top again. The queue takes the length from the array, so
// entries can be added freely, but at least one must remain.
const char* const MESSAGES[] = {"Saved your progress", "Stage 2 unlocked!", "Ding dong - run!"};

// Shows the messages one after another, each from the last one's done callback.
class ToastQueue : public Behaviour {
    ENGINE_CLASS(ToastQueue, Behaviour)
public:
    Ref<TextLabel> status;

    void Start() override { Next(); }
    // Each call shows one message and leaves the follow-up to the callback; no timer runs here.
    // The index moves on before Show is called, so the callback finds it already pointing at the
    // next message: 0, 1, 2, then 0 again.
    void Next() {
        const std::string message = MESSAGES[next_];
        next_ = (next_ + 1) % static_cast<int>(std::size(MESSAGES));
        if (status) status->SetText("showing <b>" + message + "</b>");
        // The toast can outlast this component, for instance when the page is left while a message
        // is up. The callback therefore holds a Ref and tests it, where a bare `this` could
        // dangle.
        Ref<ToastQueue> self(this);
        SimpleToastMessage::Show(message, [self] {
            if (self) self->Next();
        });
    }

private:
    // Index of the message to show next, kept within the array by the remainder in Next.
    int next_ = 0;
};

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    PageBuilder::MakePanel("Backdrop", content, Box::Fill(), gallery::Theme::SKY);  // the toast's dim shows on it
    Image* panel = PageBuilder::MakePanel("About", content, Box::TopLeft(24, 20, 420, 150), gallery::Theme::PANEL);
    RectTransform* rect = panel->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(16, 10, 390, 26), "SimpleToastMessage", 16, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(rect, Box::TopLeft(16, 40, 390, 22), "One slot: a new message replaces the shown one.",
                           13, gallery::Theme::TEXT);
    PageBuilder::MakeLabel(rect, Box::TopLeft(16, 62, 390, 22), "Rises in 0.25 s, stays 2 s, rises out fading.", 13,
                           gallery::Theme::TEXT);
    auto* queue = b.Host()->gameObject()->AddComponent<ToastQueue>();
    // Set after the component is added; Next checks it before writing, so a queue without a label
    // still runs.
    queue->status = PageBuilder::MakeLabel(rect, Box::TopLeft(16, 92, 390, 22), "", 13, gallery::Theme::TEXT_DIM);

    Image* again = PageBuilder::MakePanel("Replace", content, Box::TopLeft(24, 190, 200, 40), gallery::Theme::ACCENT);
    // The panel has to take pointer hits for the button on it to be clicked.
    again->SetRaycastTarget(true);
    auto* button = again->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(again);
    // Captures nothing, so it does not depend on the queue's lifetime. It passes no done callback
    // and leaves the queue's index alone, so this message does not count as one of MESSAGES.
    button->onClick().Add([] { SimpleToastMessage::Show("Replaced the shown toast"); });
    PageBuilder::MakeLabel(again->rectTransform(), Box::Fill(), "Show another now", 14, gallery::Theme::BACKGROUND,
                           TextAnchor::MiddleCenter);
}

}  // namespace

// Joins the page id, title and description to the Build function of this file.
GALLERY_PAGE("toast", "Toast messages",
             "SimpleToastMessage rises a short message in and out; the next one starts from the done callback.",
             Build)
