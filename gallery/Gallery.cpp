/*
 * Puts a fixed frame around the pages and turns clicks and arrow keys into scene loads. Create
 * hands the page names to the scene manager in the order of Pages::All(), so a row's position, a
 * scene index and a page index are one and the same number. Both kinds of input go through Show,
 * which picks the index, asks for the scene and repaints the rows; the loader set in Create then
 * runs the page's build function. Names and rows are taken once, so the pages must be registered
 * before Create runs.
 */
#include "gallery/Gallery.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace gallery {

using namespace engine;

namespace {

// The step from one row to the next; the row's panel is 4 units lower, which leaves the gap
// between rows.
constexpr float ROW_HEIGHT = 34.0f;
constexpr float LIST_TOP = 64.0f;
// The key hint under the list.
constexpr float LIST_BOTTOM = 60.0f;

}  // namespace

Gallery* Gallery::Create() {
    const std::vector<Page>& pages = Pages::All();
    std::vector<std::string> names;
    for (const Page& p : pages) names.push_back(p.name);
    SceneManager::SetBuildList(names);
    // Turns a scene index back into a page. An index outside the page list makes the load fail
    // with a message instead of reading past the vector.
    SceneManager::SetLoader([](Scene, int index, std::string& error) {
        const std::vector<Page>& all = Pages::All();
        if (index < 0 || index >= static_cast<int>(all.size())) {
            error = "no page " + std::to_string(index);
            return false;
        }
        // The builder ends with this call, so a page must not keep a reference to it in callbacks
        // that run later; the pointers it hands out are what a page may hold on to.
        PageBuilder builder(all[static_cast<std::size_t>(index)]);
        all[static_cast<std::size_t>(index)].build(builder);
        return true;
    });

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();
    Object::DontDestroyOnLoad(events);

    // Over the pages' own canvases.
    RectTransform* root = PageBuilder::MakeCanvas("Gallery", 100);
    GameObject* go = root->gameObject();
    Object::DontDestroyOnLoad(go);
    auto* gallery = go->AddComponent<Gallery>();

    // The page list.
    Image* sidebar = PageBuilder::MakePanel("Pages", root, Box{{0, 0}, {0, 1}, {0, 0}, {Theme::SIDEBAR_WIDTH, 0}},
                                            Theme::SIDEBAR);
    auto* list = dynamic_cast<RectTransform*>(sidebar->transform());
    PageBuilder::MakeLabel(list, Box::TopLeft(18, 16, Theme::SIDEBAR_WIDTH - 24, 26), "Ringaway kit", 20,
                           Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    // Rows get lower when many pages would run into the key hint.
    const float room = Theme::REFERENCE_HEIGHT - LIST_TOP - LIST_BOTTOM;
    // With 560 units of room, 10 pages keep the full 34 units a row, while 20 pages get 28 each.
    // Counting at least one page avoids a division by zero when none are registered.
    const float rowHeight = std::min(ROW_HEIGHT, room / static_cast<float>(std::max<std::size_t>(pages.size(), 1)));
    // Text shrinks with rows lower than 26 units: a 20-unit row gets size 11. The floor of 9 keeps
    // it from shrinking further once rows are below about 16 units.
    const float fontSize = rowHeight >= 26.0f ? 15.0f : std::max(9.0f, rowHeight * 0.55f);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Image* row = PageBuilder::MakePanel(pages[i].name, list,
                                            Box::TopLeft(8, LIST_TOP + rowHeight * static_cast<float>(i),
                                                         Theme::SIDEBAR_WIDTH - 16, rowHeight - 4),
                                            Theme::SIDEBAR);
        // MakePanel switches this off, and the button needs it to be hit. The label on top stays
        // switched off, so the click reaches the row.
        row->SetRaycastTarget(true);
        auto* button = row->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(row);
        const int index = static_cast<int>(i);
        // Both captures are copies, since the locals are gone by the time a click comes. The index
        // stays right because it follows the build list set above.
        button->onClick().Add([gallery, index] { gallery->Show(index); });
        TextLabel* label = PageBuilder::MakeLabel(dynamic_cast<RectTransform*>(row->transform()), Box::Fill(0),
                                                  pages[i].name, fontSize, Theme::TEXT_DIM);
        // Moves just the left edge of the filled box, indenting the name by 12 units.
        label->rectTransform()->SetOffsetMin({12, 0});
        // Both vectors grow together, so the same index finds a page's row and its label;
        // Highlight relies on this.
        gallery->rows_.emplace_back(row);
        gallery->rowLabels_.emplace_back(label);
    }
    // The hint spans 12 to 52 units above the bottom edge, inside the 60 units that the row height
    // calculation leaves free.
    PageBuilder::MakeLabel(list, Box{{0, 0}, {1, 0}, {18, 12}, {-8, 52}},
                           "\xE2\x86\x91 \xE2\x86\x93 or a click: pages\nEsc: quit", 12, Theme::TEXT_DIM,
                           TextAnchor::LowerLeft);

    // The heading of the open page.
    Image* header = PageBuilder::MakePanel(
        "Heading", root, Box{{0, 1}, {1, 1}, {Theme::SIDEBAR_WIDTH, -Theme::HEADER_HEIGHT}, {0, 0}}, Theme::BACKGROUND);
    auto* headerRect = dynamic_cast<RectTransform*>(header->transform());
    // The title takes the upper 55 percent of the heading and the blurb the lower 45. Both start
    // empty and get their text from Highlight.
    gallery->title_ = PageBuilder::MakeLabel(headerRect, Box{{0, 0.45f}, {1, 1}, {20, 0}, {-20, -6}}, "", 22,
                                             Theme::TEXT, TextAnchor::LowerLeft);
    gallery->title_->SetFontStyle(FontStyle::Bold);
    gallery->blurb_ = PageBuilder::MakeLabel(headerRect, Box{{0, 0}, {1, 0.45f}, {20, 6}, {-20, 0}}, "", 13,
                                             Theme::TEXT_DIM, TextAnchor::UpperLeft);
    PageBuilder::MakePanel("Rule", headerRect, Box{{0, 0}, {1, 0}, {0, 0}, {0, 1}}, Theme::PANEL_LINE);
    return gallery;
}

void Gallery::Show(int index) {
    const int count = static_cast<int>(Pages::All().size());
    if (count == 0) return;
    // Wraps at both ends. C++ keeps the sign in %, so with 5 pages index -1 gives -1, then 4 after
    // adding the count; index 5 gives 0.
    current_ = ((index % count) + count) % count;
    SceneManager::LoadScene(current_);
    // The rows and the heading change at once, ahead of the page itself, which is loaded at the
    // end of the frame.
    Highlight();
}

// Sets every row from current_ instead of undoing the last selection, so it needs no record of the
// previous page and can be repeated without harm.
void Gallery::Highlight() {
    const std::vector<Page>& pages = Pages::All();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool on = static_cast<int>(i) == current_;
        if (Image* row = rows_[i].get()) row->SetColor(on ? Theme::SELECTED : Theme::SIDEBAR);
        if (TextLabel* label = rowLabels_[i].get()) {
            label->SetColor(on ? Theme::TEXT : Theme::TEXT_DIM);
            label->SetFontStyle(on ? FontStyle::Bold : FontStyle::Normal);
        }
    }
    // Before the first Show the index is -1: no row is marked, and there is no page to take a
    // heading from.
    if (current_ < 0) return;
    const Page& page = pages[static_cast<std::size_t>(current_)];
    if (title_) title_->SetText(page.title);
    if (blurb_) blurb_->SetText(page.blurb);
}

void Gallery::Update() {
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::RightArrow)) Show(current_ + 1);
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::LeftArrow)) Show(current_ - 1);
}

void Gallery::LateUpdate() {
    // Pages draw right of the list: every camera's view starts where the list ends.
    const float width = static_cast<float>(Screen::width());
    // Without a width there is no fraction to compute, and the division below would be by zero.
    if (width <= 0.0f) return;
    const Canvas* canvas = GetComponent<Canvas>();
    // The list's width is in canvas units, so the canvas scale turns it into the pixels that the
    // screen width is given in.
    const float listWidth = Theme::SIDEBAR_WIDTH * (canvas != nullptr ? canvas->scaleFactor() : 1.0f);
    // A 240-pixel list in a 960-pixel window gives 0.25, leaving cameras the right 0.75. If the
    // list covers the whole window, cameras get the full view rather than an empty one.
    const float left = listWidth < width ? listWidth / width : 0.0f;
    // Done each frame, so cameras of a newly opened page and changes of window size are picked up
    // without any notice.
    for (Camera* camera : Camera::allCameras()) camera->SetRect(Rect(left, 0.0f, 1.0f - left, 1.0f));
}

}  // namespace gallery
