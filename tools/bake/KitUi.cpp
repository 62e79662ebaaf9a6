// The loading cover and the toast, built with their real components and written
// out as templates, and the settings assets of the kit UI widgets.

#include "tools/bake/KitUi.h"

#include <nlohmann/json.hpp>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingView.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageItemView.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tools/bake/Bake.h"
#include "tools/bake/SceneKit.h"

using namespace engine;

namespace bake {

namespace {

const Color WHITE(1, 1, 1);

// Packs the references of one look into a nested object that becomes the value of a single field
// of the loading view. Thumbnail and ThumbnailRtf are the image and the rect of the same object.
json Screen(GameObject* root, Image* dimd, CanvasGroup* group, Image* picture) {
    return {{"Self", R(root)},
            {"CanvasGroup", R(group)},
            {"Dimd", R(dimd)},
            {"Thumbnail", R(picture)},
            {"ThumbnailRtf", R(picture->GetComponent<RectTransform>())}};
}

// A look of the cover: a dim over the whole screen (catching the pointer), a
// picture in the middle, both faded by a canvas group.
json Look(const std::string& name, GameObject* canvas, const Color& dim, const Vector2& pictureSize,
          const std::string& sprite) {
    GameObject* root = Ui(name, canvas, Stretch());
    // The dim sits on the look's root, so the group on that object covers it as well as the
    // picture. It takes the pointer even where its colour is clear, as in PartsOfScreen.
    auto* dimd = Add<Image>(root, {{"color", C(dim)}, {"raycastTarget", true}});
    auto* group = Add<CanvasGroup>(root);
    auto* picture = Panel("Thumbnail", root, Centered({0, 0}, pictureSize), WHITE, sprite)->GetComponent<Image>();
    return Screen(root, dimd, group, picture);
}

}  // namespace

void BuildSimpleLoadingView() {
    // Order 900 is the highest of the baked overlays, so the cover also lies over the fade view at
    // 200.
    GameObject* canvas = OverlayCanvas("SimpleLoadingView", 900);
    // The two looks are siblings on one canvas: an opaque one with a large picture, and a clear
    // one with a small arrow. Both stay active in the template.
    const json full = Look("FullOfScreen", canvas, Color(0, 0, 0, 1), {360, 360}, "UI/Rounded");
    const json parts = Look("PartsOfScreen", canvas, Color(0, 0, 0, 0), {120, 120}, "UI/Arrow");
    Add<Velmora::Util::SimpleLoadingView>(canvas, {{"_fullOfScreen", full}, {"_partsOfScreen", parts}});
}

void BuildSimpleToastMessageView() {
    // The same 20 stands as _sortingOrder in the toast settings written below.
    GameObject* canvas = OverlayCanvas("SimpleToastMessageView", 20);
    // The box's lower edge is 220 above the bottom of the canvas. The toast stands on that edge
    // and is 84 high, so it covers 220 to 304.
    GameObject* align = Ui("Align", canvas, Anchored({0.5f, 0}, {0, 220}, {680, 200}, {0.5f, 0}));
    GameObject* item = Panel("Toast", align, Anchored({0.5f, 0}, {0, 0}, {660, 84}, {0.5f, 0}), Color(0, 0, 0, 0.5f),
                             "UI/Pill");
    // Starts invisible, and lets presses through to whatever lies under the toast.
    auto* group = Add<CanvasGroup>(item, {{"alpha", 0.0f}, {"blocksRaycasts", false}});
    auto* label = Label("Message", item, Stretch(12), "", 26, WHITE, "MiddleCenter", false)->GetComponent<TextLabel>();
    // Eases out: quick at first, settling at the end.
    const json curve = {{"keys", json::array({json{{"time", 0}, {"value", 0}, {"inTangent", 2}, {"outTangent", 2}},
                                              json{{"time", 1}, {"value", 1}, {"inTangent", 0}, {"outTangent", 0}}})}};
    // The curve has the keys of the EaseOut preset and follows 1 - (1 - t)^2, giving 0.4375 at a
    // quarter of the time and 0.75 at the half. The item view is created before the toast view,
    // which refers to it.
    auto* itemView = Add<Velmora::Util::STM::SimpleToastMessageItemView>(
        item, {{"_imageBg", R(item->GetComponent<Image>())},
               {"_tmpMessage", R(label)},
               {"_canvasGroup", R(group)},
               {"_curve", curve},
               {"_rtfSelf", R(item->GetComponent<RectTransform>())}});
    Add<Velmora::Util::STM::SimpleToastMessageView>(
        canvas, {{"_rtfAlign", R(align->GetComponent<RectTransform>())}, {"_itemView", R(itemView)}});
}

// Builds three documents of a type name and its fields, then writes them in turn; the first failed
// write ends the run and leaves its message in error.
bool WriteKitUiSettings(const std::filesystem::path& assets, std::string& error) {
    const std::filesystem::path resources = assets / "resources";
    // The full look gets fade times of a quarter second each way, the partial one its icon and
    // movement. The partial dim has alpha 0.35 here, while the template's is clear.
    const json loading = {
        {"type", "Velmora::Util::SimpleLoadingSettings"},
        {"fields",
         {{"FullOfScreenInfo", {{"DimdColor", C(Color(0.06f, 0.07f, 0.12f, 1))}, {"Duration_show", 0.25f}, {"Duration_hide", 0.25f}}},
          {"PartsOfScreenInfo",
           {{"DimdColor", C(Color(0, 0, 0, 0.35f))},
            {"LoadingIcon", "UI/Arrow"},
            {"DirectingStyle", "Rotation"},
            {"DirectingSpeed", 1.0f}}}}}};
    // Sprite, colour and order repeat the values built into the toast template, so a change of
    // look has to be made in both places.
    const json toast = {{"type", "Velmora::Util::STM::SimpleToastMessageSettings"},
                        {"fields",
                         {{"_bgSprite", "UI/Pill"},
                          {"_bgColor", C(Color(0, 0, 0, 0.5f))},
                          {"_posOffset", V(Vector2(0, 0))},
                          {"_sortingOrder", 20}}}};
    // json::array() writes an empty list as []; a default json value would come out as null.
    const json generator = {{"type", "Velmora::UIv2::UIGeneratorSettings"},
                            {"fields", {{"_tokenDataList", json::array()}, {"_ignoreTokenList", json::array()}}}};
    // Indented by one space and ended with a newline, like the other settings assets. The
    // generator's file goes under UIv2, apart from the other two.
    return WriteBytes(resources / "Velmora" / "SimpleLoadingSettings.json", loading.dump(1) + "\n", error) &&
           WriteBytes(resources / "Velmora" / "SimpleToastMessageSettings.json", toast.dump(1) + "\n", error) &&
           WriteBytes(resources / "UIv2" / "UIGeneratorSettings.json", generator.dump(1) + "\n", error);
}

}  // namespace bake
