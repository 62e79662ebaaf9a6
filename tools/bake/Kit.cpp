// The kit's own templates and settings assets: the cheat console's panel, tab
// and rows, the fade view and the curve presets, built with the real
// components and written out as documents.

#include <functional>
#include <stdexcept>
#include <string>

#include "Nimbrel/Game/Scripts/AnimationCurvePreset.h"
#include "Nimbrel/Game/Scripts/FadeView.h"
#include "Nimbrel/Game/Scripts/IrisCover.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "Nimbrel/UI/ImageText/Scripts/PunctuationControlModule.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatGroupButton.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemButton.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemCheckBox.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemInputField.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemLabel.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemSlider.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatView.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriteVisitor.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tools/bake/Bake.h"
#include "tools/bake/KitUi.h"
#include "tools/bake/SceneKit.h"

using namespace engine;
using namespace Velmora::Util::Cheat;

namespace bake {

namespace {

const Color WHITE(1, 1, 1);
const Color MUTED(0.72f, 0.78f, 0.9f);
const Color SHEET(0.06f, 0.08f, 0.15f, 0.94f);
const Color ROW(0.14f, 0.17f, 0.28f, 1.0f);
const Color FIELD(0.9f, 0.93f, 1.0f, 1.0f);
const Color INK(0.1f, 0.12f, 0.2f);
const Color ACCENT(0.0f, 0.8627451f, 1.0f, 1.0f);
const Color ACTION(1.0f, 0.55f, 0.16f, 1.0f);
// Used for the row's own rect and for its LayoutElement, so a row measures the same on its own and
// inside a layout group.
constexpr float ROW_HEIGHT = 96.0f;

// A pressable panel with a caption.
Button* PressPanel(const std::string& name, GameObject* parent, const Rt& rt, const Color& color,
                   const std::string& caption, float size = 26.0f, const Color& text = WHITE) {
    // The panel's image does two jobs: as a raycast target it takes the pointer, and as
    // targetGraphic it is the graphic the button works with.
    GameObject* go = Panel(name, parent, rt, color, "UI/Rounded");
    auto* image = go->GetComponent<Image>();
    image->SetRaycastTarget(true);
    // An empty caption makes no Text child at all; the check box relies on this to put its tick in
    // that place.
    if (!caption.empty()) Label("Text", go, Stretch(), caption, size, text);
    return Add<Button>(go, {{"targetGraphic", R(image)}});
}

// The parts every row has: background, name (a press shows the description),
// info button and the hidden description.
struct RowParts {
    // Has no parent, so it is a root of the active scene and Template writes it out with all its
    // children.
    GameObject* root;
    // References shared by the row components, keyed by their field names. A builder adds its own
    // entries and then passes the whole set to its component.
    json fields;
};

// Builds the common left side of a row and leaves the right side free for the caller's controls.
// The row component is not added here, because its type and its remaining fields differ from
// builder to builder.
RowParts Row(const std::string& name) {
    GameObject* root = Panel(name, nullptr, Anchored({0.5f, 1}, {0, 0}, {640, ROW_HEIGHT}, {0.5f, 1}), ROW, "UI/Rounded");
    // The item list in BuildCheatView controls child heights and does not stretch them, so the
    // height has to come from this element; the rect's own 96 would not hold there.
    Add<LayoutElement>(root, {{"minHeight", ROW_HEIGHT}, {"preferredHeight", ROW_HEIGHT}});
    // Name and description share the row without touching. Measured from the middle line, the name
    // is 40 high around +14 and covers -6 to 34, while the description is 32 high around -24 and
    // covers -40 to -8.
    auto* title = Label("Name", root, Anchored({0, 0.5f}, {80, 14}, {300, 40}, {0, 0.5f}), "Cheat", 28, WHITE,
                        "MiddleLeft")->GetComponent<TextLabel>();
    GameObject* nameHit = Ui("NameButton", root, Anchored({0, 0.5f}, {80, 0}, {300, ROW_HEIGHT}, {0, 0.5f}));
    // Alpha 0 draws nothing, but the image is still a raycast target, so the full 300 by 96 strip
    // takes a press and not just the letters of the name.
    auto* hit = Add<Image>(nameHit, {{"color", C(Color(0, 0, 0, 0))}, {"raycastTarget", true}});
    auto* nameButton = Add<Button>(nameHit, {{"targetGraphic", R(hit)}});
    Button* info = PressPanel("Info", root, Anchored({0, 0.5f}, {40, 0}, {52, 52}), ACCENT, "i", 30, INK);
    GameObject* description = Ui("Description", root, Anchored({0, 0.5f}, {80, -24}, {340, 32}, {0, 0.5f}));
    auto* text = Label("Text", description, Stretch(), "", 20, MUTED, "MiddleLeft", false)->GetComponent<TextLabel>();
    // The keys have to match the field names of every component that receives this set; a rename
    // in one row component has to be carried through here and to the others.
    return {root,
            {{"_textName", R(title)},
             {"_objDescription", R(description)},
             {"_textDescription", R(text)},
             {"_btnDescription", R(nameButton)},
             {"_buttonInfo", R(info)}}};
}

void BuildButtonRow() {
    RowParts row = Row("CheatItemButton");
    Button* run = PressPanel("Execute", row.root, Anchored({1, 0.5f}, {-90, 0}, {150, 64}), ACTION, "Run");
    row.fields["_buttonExecute"] = R(run);
    // Added last, since the fields refer to objects and components that must already exist.
    Add<CheatItemButton>(row.root, row.fields);
}

// The box itself is the execute button, so this row has no separate one with a caption. The tick
// is a child of the box and lies on top of it.
void BuildCheckBoxRow() {
    RowParts row = Row("CheatItemCheckBox");
    Button* box = PressPanel("Execute", row.root, Anchored({1, 0.5f}, {-60, 0}, {64, 64}), FIELD, "");
    GameObject* tick = Panel("Check", box->gameObject(), Centered({0, 0}, {38, 38}), ACTION, "UI/Rounded");
    // Saved inactive, so the row starts unticked; the component still reaches the tick through
    // _iconCheck.
    tick->SetActive(false);
    row.fields["_buttonExecute"] = R(box);
    row.fields["_iconCheck"] = R(tick);
    Add<CheatItemCheckBox>(row.root, row.fields);
}

void BuildInputFieldRow() {
    RowParts row = Row("CheatItemInputField");
    GameObject* field = Panel("Input", row.root, Anchored({1, 0.5f}, {-250, 0}, {190, 60}), FIELD, "UI/Rounded");
    auto* image = field->GetComponent<Image>();
    image->SetRaycastTarget(true);
    // Placeholder and typed text fill the same rect with the same size and alignment, so the hint
    // stands exactly where the input will appear. Both are empty in the template.
    auto* placeholder = Label("Placeholder", field, Stretch(12), "", 24, Color(0.45f, 0.5f, 0.62f), "MiddleLeft", false)
                            ->GetComponent<TextLabel>();
    auto* text = Label("Text", field, Stretch(12), "", 24, INK, "MiddleLeft", false)->GetComponent<TextLabel>();
    auto* input = Add<InputField>(field, {{"targetGraphic", R(image)},
                                          {"textComponent", R(text)},
                                          {"placeholder", R(placeholder)},
                                          {"characterLimit", 24}});
    Button* set = PressPanel("Execute", row.root, Anchored({1, 0.5f}, {-70, 0}, {110, 60}), ACTION, "Set");
    row.fields["_inputField"] = R(input);
    // The placeholder is referenced twice, by the InputField above and by the row component, which
    // gives the row direct access to the hint text.
    row.fields["_placeholder"] = R(placeholder);
    row.fields["_buttonExecute"] = R(set);
    Add<CheatItemInputField>(row.root, row.fields);
}

void BuildSliderRow() {
    RowParts row = Row("CheatItemSlider");
    GameObject* sliderGo = Ui("Slider", row.root, Anchored({1, 0.5f}, {-250, 0}, {190, 40}));
    Panel("Background", sliderGo, Stretch(), FIELD, "UI/Rounded");
    // Fill and handle each get a full-size parent of their own, and the slider is handed the two
    // inner rects. The order of creation is also the drawing order: background, fill, then handle
    // on top.
    GameObject* fillArea = Ui("FillArea", sliderGo, Stretch());
    GameObject* fill = Panel("Fill", fillArea, Stretch(), ACCENT, "UI/Rounded");
    GameObject* handleArea = Ui("HandleArea", sliderGo, Stretch());
    GameObject* handle = Panel("Handle", handleArea, Centered({0, 0}, {36, 52}), WHITE, "UI/Rounded");
    auto* handleImage = handle->GetComponent<Image>();
    handleImage->SetRaycastTarget(true);
    // Gives the slider object a graphic over its full 190 by 40 rect. Alpha 0 keeps it from
    // showing behind the rounded corners of the background.
    sliderGo->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
    auto* slider = Add<Slider>(sliderGo, {{"targetGraphic", R(handleImage)},
                                          {"fillRect", R(fill->GetComponent<RectTransform>())},
                                          {"handleRect", R(handle->GetComponent<RectTransform>())},
                                          {"minValue", 0.0f},
                                          {"maxValue", 10.0f}});
    Button* set = PressPanel("Execute", row.root, Anchored({1, 0.5f}, {-70, 0}, {110, 60}), ACTION, "Set");
    row.fields["_slider"] = R(slider);
    row.fields["_buttonExecute"] = R(set);
    Add<CheatItemSlider>(row.root, row.fields);
}

// This row only shows a value, so it has no execute button and sets no _buttonExecute.
void BuildLabelRow() {
    RowParts row = Row("CheatItemLabel");
    // The pivot is on the right edge, so the value runs from 260 to 20 left of the row's right
    // side. In a row 640 wide it starts at 380, exactly where the name (80 plus 300) ends;
    // widening either one makes them overlap.
    auto* value = Label("Value", row.root, Anchored({1, 0.5f}, {-20, 0}, {240, 48}, {1, 0.5f}), "", 26, ACCENT,
                        "MiddleRight")->GetComponent<TextLabel>();
    row.fields["_label"] = R(value);
    Add<CheatItemLabel>(row.root, row.fields);
}

void BuildGroupButton() {
    GameObject* root = Panel("CheatGroupButton", nullptr, Centered({0, 0}, {150, 64}), CheatGroupButton::COLOR_DESELECTED,
                             "UI/Rounded");
    auto* bg = root->GetComponent<Image>();
    bg->SetRaycastTarget(true);
    // The tab strip controls the size of its children and does not stretch them, so the tab's 150
    // by 64 has to be given here as well as in the rect.
    Add<LayoutElement>(root, {{"minWidth", 150.0f}, {"preferredWidth", 150.0f}, {"preferredHeight", 64.0f}});
    // Stretch(5) leaves a rim of the background around the inner image. Both start in the
    // deselected colour, so the rim shows only once the two colours differ.
    auto* inner = Panel("Inner", root, Stretch(5), CheatGroupButton::COLOR_DESELECTED, "UI/Rounded")->GetComponent<Image>();
    auto* text = Label("Name", root, Stretch(8), "Group", 24, WHITE)->GetComponent<TextLabel>();
    auto* button = Add<Button>(root, {{"targetGraphic", R(bg)}});
    Add<CheatGroupButton>(root, {{"_textName", R(text)}, {"_imgBg", R(bg)}, {"_imgInner", R(inner)}, {"_groupBtn", R(button)}});
}

// The panel on its own overlay canvas, above everything the game draws.
void BuildCheatView() {
    // Order 100 lies below the 200 of the fade view, so a fade also covers this panel.
    GameObject* root = OverlayCanvas("CheatView", 100);
    GameObject* panel = Panel("Panel", root, Stretch(), SHEET, "");
    // The sheet covers the whole screen and takes the pointer, so a press beside the controls does
    // not fall through to what lies behind.
    panel->GetComponent<Image>()->SetRaycastTarget(true);
    // Sits on the panel and not on the canvas root; title, tabs, list and close button are all
    // below it, so one group governs them together.
    auto* group = Add<CanvasGroup>(panel);
    Label("Title", panel, Anchored({0, 1}, {40, -60}, {400, 60}, {0, 0.5f}), "Cheats", 40, WHITE, "MiddleLeft");
    Button* close = PressPanel("Close", panel, Anchored({1, 1}, {-70, -60}, {90, 70}), ACTION, "X", 34);

    // Hangs from the top edge by its upper pivot and covers 110 to 180 below it; the list's top
    // inset depends on this.
    GameObject* tabs = Ui("Groups", panel, Anchored({0.5f, 1}, {0, -110}, {660, 70}, {0.5f, 1}));
    Add<HorizontalLayoutGroup>(tabs, {{"spacing", 10.0f},
                                      {"childAlignment", "MiddleLeft"},
                                      {"childForceExpandWidth", false},
                                      {"childForceExpandHeight", false},
                                      {"childControlWidth", true},
                                      {"childControlHeight", true}});

    // Stretched over the panel with a size of -40 by -280 and moved down by 60. That leaves 20
    // free on each side, 140 + 60 = 200 at the top and 140 - 60 = 80 at the bottom, so the list
    // starts 20 below the tabs.
    GameObject* scroll = Ui("Items", panel, Rt{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-40, -280}});
    GameObject* viewport = Ui("Viewport", scroll, Stretch());
    // Clips the rows that are scrolled out of the viewport; without it they would be drawn over
    // the tabs and the title.
    viewport->AddComponent<RectMask2D>();
    // Invisible, but it takes the pointer, so a drag that begins in a gap between rows still lands
    // on the list.
    Add<Image>(viewport, {{"color", C(Color(0, 0, 0, 0))}, {"raycastTarget", true}});
    // The height of 0 is only a start value, as the size fitter below sets it from the rows. With
    // the pivot at the top the content grows downwards.
    GameObject* content = Ui("Content", viewport, Anchored({0.5f, 1}, {0, 0}, {640, 0}, {0.5f, 1}));
    Add<VerticalLayoutGroup>(content, {{"spacing", 12.0f},
                                       {"childAlignment", "UpperCenter"},
                                       {"childForceExpandWidth", true},
                                       {"childForceExpandHeight", false},
                                       {"childControlWidth", true},
                                       {"childControlHeight", true}});
    // Makes the content as high as the layout group asks for. Three rows give 3 * 96 + 2 * 12 =
    // 312, and the scroll rect works with that height.
    Add<ContentSizeFitter>(content, {{"verticalFit", "PreferredSize"}});
    Add<ScrollRect>(scroll, {{"content", R(content->GetComponent<RectTransform>())},
                             {"viewport", R(viewport->GetComponent<RectTransform>())},
                             {"horizontal", false},
                             {"vertical", true},
                             {"movementType", "Clamped"}});
    // Tabs and rows are not part of this template. _rtfGroup and _rtfItem are the empty containers
    // for them, and they are baked as templates of their own.
    Add<CheatView>(root, {{"_panelGroup", R(group)},
                          {"_rtfGroup", R(tabs->GetComponent<RectTransform>())},
                          {"_rtfItem", R(content->GetComponent<RectTransform>())},
                          {"_btnClose", R(close)}});
}

// "Util/FadeView": the black cover over an iris, a hole of 200 across in a
// cover that fills the screen (scaled by 10 the hole clears every corner).
void BuildFadeView() {
    GameObject* root = OverlayCanvas("FadeView", 200);
    GameObject* hole = Ui("Mask", root, Centered({0, 0}, {200, 200}));
    // The circle is not drawn, having alpha 0; its rect is what marks the hole for the iris.
    auto* mask = Add<Image>(hole, {{"sprite", "UI/Circle"}, {"color", C(Color(0, 0, 0, 0))}, {"raycastTarget", false}});
    GameObject* iris = Ui("Iris", root, Stretch());
    // The black cover holds a reference to the hole's rect, which is why the hole is created
    // first.
    Add<Tarvick::Util::IrisCover>(iris, {{"_hole", R(hole->GetComponent<RectTransform>())},
                                         {"color", C(Color(0, 0, 0, 1))},
                                         {"raycastTarget", false}});
    // Moves the hole behind the iris in the child list. As the fade cover is created after this,
    // the final order is Iris, Mask, Fade, and the fade cover is drawn over both.
    hole->transform()->SetAsLastSibling();
    GameObject* cover = Panel("Fade", root, Stretch(), Color(0, 0, 0, 0), "");
    // Saved at the largest scale, so the iris starts open; the fade cover starts with alpha 0, and
    // a fresh view hides nothing.
    hole->transform()->SetLocalScale(Vector3::one() * Tarvick::Util::FadeView::IRIS_MAX_SCALE);
    // Both tangents of the curve are 0, so it starts and ends gently: about 0.16 at a quarter of
    // the time and 0.5 at the half.
    Add<Tarvick::Util::FadeView>(root, {{"IMG_Mask", R(mask)},
                                        {"IMG_Fade", R(cover->GetComponent<Image>())},
                                        {"_circleCurve", {{"keys", json::array({json{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 0}},
                                                                                   json{{"time", 1}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}}})}}}});
}

// "Util/AnimationCurvePreset": the named curves, from 0 to 1 over 0 to 1 (the
// back curves overshoot, the cycle comes back to 0).
bool BakeCurvePreset(const std::filesystem::path& assets, std::string& error) {
    using Key = Keyframe;
    // A plain object filled in code, so no engine or scene is needed here. Key takes time, value,
    // incoming slope and outgoing slope, and the slopes give each curve its shape.
    Tarvick::Util::AnimationCurvePreset preset;
    preset.Linear = AnimationCurve({Key(0, 0, 1, 1), Key(1, 1, 1, 1)});
    // Runs from 1 down to 0, unlike the other curves that end at 1.
    preset.Linear_Reverse = AnimationCurve({Key(0, 1, -1, -1), Key(1, 0, -1, -1)});
    preset.EaseIn = AnimationCurve({Key(0, 0, 0, 0), Key(1, 1, 2, 2)});
    preset.EaseOut = AnimationCurve({Key(0, 0, 2, 2), Key(1, 1, 0, 0)});
    preset.EaseInOut = AnimationCurve({Key(0, 0, 0, 0), Key(1, 1, 0, 0)});
    // The slope of 0 at the middle key makes the curve pause at 0.5. It has already reached 0.375
    // at a quarter of the time.
    preset.EaseOutIn = AnimationCurve({Key(0, 0, 2, 2), Key(0.5f, 0.5f, 0, 0), Key(1, 1, 2, 2)});
    // The negative starting slope pulls the curve below 0 before it rises, to about -0.15 at a
    // quarter of the time. EaseOutBack is its mirror image and reaches about 1.15 at three
    // quarters. Code that uses these must accept values outside 0 to 1.
    preset.EaseInBack = AnimationCurve({Key(0, 0, -1.2f, -1.2f), Key(1, 1, 3, 3)});
    preset.EaseOutBack = AnimationCurve({Key(0, 0, 3, 3), Key(1, 1, -1.2f, -1.2f)});
    preset.EaseInOutBack = AnimationCurve({Key(0, 0, -1, -1), Key(0.5f, 0.5f, 3, 3), Key(1, 1, -1, -1)});
    // Swings around the middle and not around the ends: 0.5625 at 0.375, back to 0.5 at the half,
    // then 0.4375 at 0.625.
    preset.EaseOutInBack = AnimationCurve({Key(0, 0, 3, 3), Key(0.5f, 0.5f, -1, -1), Key(1, 1, 3, 3)});
    preset.EaseCycle = AnimationCurve({Key(0, 0, 0, 0), Key(0.5f, 1, 0, 0), Key(1, 0, 0, 0)});
    DocumentContext context;
    JsonWriteVisitor writer(context);
    // Collects the preset's fields in the writer; it has to run before Take hands them over.
    preset.VisitFields(writer);
    const json doc = {{"type", "Tarvick::Util::AnimationCurvePreset"}, {"fields", writer.Take()}};
    return WriteBytes(assets / "resources" / "Util" / "AnimationCurvePreset.json", doc.dump(1) + "\n", error);
}

// "ImageText/ImageTextGlyph": one glyph of image text, a rectangle whose inner
// image stands on its bottom edge (punctuation is centred there instead).
void BuildImageTextGlyph() {
    // 56 by 84 is also the size ImageTextSettings works out for a digit of the first theme.
    GameObject* root = Ui("ImageTextGlyph", nullptr, Centered({0, 0}, {56, 84}));
    // Anchor and pivot are both at the bottom centre, so a change of size leaves the image
    // standing on the same line.
    GameObject* inner = Ui("Image", root, Anchored({0.5f, 0.0f}, {0, 0}, {56, 84}, {0.5f, 0.0f}));
    auto* image = Add<Image>(inner, {{"raycastTarget", false}});
    auto* module = Add<Velmora::UI::PunctuationControlModule>(inner);
    Add<Velmora::UI::ImageTextModuleOnCanvas>(root, {{"_imageText", R(image)}, {"_punctuationControlModule", R(module)}});
}

// "Velmora/ImageText/ImageTextSetting": the three themes, each character's
// picture under "ImageText/Theme0<t>/", digits and signs full width,
// punctuation half width.
json ImageTextSettings() {
    // The order matters: the width rule below picks out Comma and Period by their indexes 10 and
    // 11, and the loop bound of 14 is the length of this list.
    const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Comma", "Period", "Plus", "Minus"};
    const float heights[] = {84.0f, 72.0f, 90.0f};
    json datas = json::array();
    for (int theme = 1; theme <= 3; ++theme) {
        const float h = heights[theme - 1];
        json chars = json::array();
        for (int c = 0; c < 14; ++c) {
            // The width follows from the theme's height. For 84 a digit is 56 wide and a comma 28;
            // for 72 they are 48 and 24, for 90 they are 60 and 30.
            const float w = (c == 10 || c == 11 ? 1.0f / 3.0f : 2.0f / 3.0f) * h;
            // The path is built from the theme number, which counts from 1, and the name. The
            // inner number pairs become two-element JSON arrays.
            chars.push_back({{"_characterImagePaths", "ImageText/Theme0" + std::to_string(theme) + "/" + names[c]},
                             {"_pivot", {0.5, 0}},
                             {"_size", {w, h}}});
        }
        datas.push_back({{"_theme", "Theme0" + std::to_string(theme)}, {"_characterImageMetaDatas", chars}});
    }
    // The prefab path names the template that BakeKit writes under the same path, so the two have
    // to change together.
    return {{"type", "Velmora::UI::ImageTextSetting"},
            {"fields",
             {{"_setInnerObjectPool", false},
              {"_baseImageTextPrefabPath", "ImageText/ImageTextGlyph"},
              {"_datas", datas}}}};
}

// Runs one builder in an engine of its own and writes whatever roots it left in the active scene.
// Builders return nothing, so the scene is how their result gets here, and a fresh engine keeps
// one template's objects out of the next.
bool Template(const std::filesystem::path& assets, const std::string& path, const std::function<void()>& build,
              std::string& error) {
    // Locals are destroyed in reverse order, so being declared before the engine makes this
    // destructor run after it, on the failing return too.
    struct Forget {
        ~Forget() { ForgetObjects(); }
    } forget;  // after the engine and its objects are gone
    Engine engine;
    // Turns an exception from a builder into the usual false with a message that names the
    // template.
    try {
        build();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    // The document is written before the return destroys the engine, while the objects it
    // describes still exist.
    return WriteDocument(SceneManager::GetActiveScene().GetRootGameObjects(),
                         assets / "resources" / (path + ".json"), error);
}

}  // namespace

bool BakeKit(const std::filesystem::path& assets, std::string& error) {
    // The path serves as the file's place under resources, without the extension, and as the name
    // in the error message.
    const std::pair<const char*, std::function<void()>> templates[] = {
        {"CheatView", BuildCheatView},
        {"CheatGroupButton", BuildGroupButton},
        {"CheatItemButton", BuildButtonRow},
        {"CheatItemCheckBox", BuildCheckBoxRow},
        {"CheatItemInputField", BuildInputFieldRow},
        {"CheatItemSlider", BuildSliderRow},
        {"CheatItemLabel", BuildLabelRow},
        {"Util/FadeView", BuildFadeView},
        {"ImageText/ImageTextGlyph", BuildImageTextGlyph},
        {"SimpleLoadingView", BuildSimpleLoadingView},
        {"SimpleToastMessageView", BuildSimpleToastMessageView},
    };
    // Stops at the first failure; templates written before it stay on disk.
    for (const auto& [path, build] : templates) {
        if (!Template(assets, path, build, error)) return false;
    }
    // The settings assets follow the templates, and && skips the remaining writes once one has
    // failed, so error keeps the message of that failure.
    return BakeCurvePreset(assets, error) &&
           WriteBytes(assets / "resources" / "Velmora" / "ImageText" / "ImageTextSetting.json",
                      ImageTextSettings().dump(1) + "\n", error) &&
           WriteKitUiSettings(assets, error);
}

}  // namespace bake
