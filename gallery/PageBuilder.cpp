/*
 * Turns a page's short calls into configured engine objects. UI elements start in MakeRect, which
 * applies a Box, and MakePanel and MakeLabel add a graphic to the result. Content and Host make
 * their object on the first call and return the same one afterwards, so a page that never asks for
 * them gets neither. The static helpers use no builder state, which lets the gallery's own frame
 * be built with them too.
 */
#include "gallery/PageBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/PrimitiveObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/FitInParent.h"
#include "gallery/Page.h"
#include "gallery/Theme.h"

namespace gallery {

using namespace engine;

namespace {

// Adds nothing to Behaviour; it gives Host a concrete type to attach.
class PageHost : public Behaviour {
    ENGINE_CLASS(PageHost, Behaviour)
};

}  // namespace

// The upper offsets are negative because they are measured from the parent's top-right corner,
// where inward means left and down.
Box Box::Fill(float margin) { return Box{{0, 0}, {1, 1}, {margin, margin}, {-margin, -margin}}; }

// Turns downward y into the upward y of the offsets. TopLeft(18, 16, 100, 26) gives a lower corner
// of (18, -42) and an upper corner of (118, -16).
Box Box::TopLeft(float x, float y, float width, float height) {
    return Box{{0, 1}, {0, 1}, {x, -y - height}, {x + width, -y}};
}

Box Box::Top(float height, float inset) { return Box{{0, 1}, {1, 1}, {inset, -height}, {-inset, 0}}; }

// Keeps a reference, so the page must outlive the builder.
PageBuilder::PageBuilder(const Page& page) : page_(page) {}

Camera* PageBuilder::MakeCamera(const Vector3& position, const Vector3& target, float fieldOfView,
                                const Color& background) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // The view direction is the difference of the two points, so they must not coincide.
    go->transform()->SetPositionAndRotation(position, Quaternion::LookRotation(target - position));
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(fieldOfView);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
}

Light* PageBuilder::MakeSun(const Vector3& eulerAngles, float intensity) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetRotation(Quaternion::Euler(eulerAngles));
    auto* light = go->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetIntensity(intensity);
    // This is a global setting, not part of the light: calling MakeSun again sets it again, and it
    // overrides an ambient colour the page chose earlier.
    RenderSettings::SetAmbientLight(Color(0.42f, 0.45f, 0.52f, 1.0f));
    return light;
}

GameObject* PageBuilder::MakeShape(PrimitiveType type, const Vector3& position, const Vector3& scale,
                                   const Color& color, Transform* parent) {
    GameObject* go = PrimitiveObject::Create(type);
    // Parented before the position and scale are set, so both count relative to the parent;
    // without a parent they are world values.
    if (parent != nullptr) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    // Each shape gets a new material, so changing the colour of one later leaves the others alone.
    if (auto* renderer = go->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(Material::Create(color));
    return go;
}

GameObject* PageBuilder::MakeEmpty(const std::string& name, const Vector3& position, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    return go;
}

RectTransform* PageBuilder::Content() {
    if (content_ != nullptr) return content_;
    // The offsets keep clear of the list on the left and the heading on top. They match the
    // gallery's frame because both canvases come from MakeCanvas and so scale alike; the default
    // order 0 puts the page below the frame's 100.
    content_ = MakeRect("Content", MakeCanvas("Page UI"),
                        Box{{0, 0}, {1, 1}, {Theme::SIDEBAR_WIDTH, 0}, {0, -Theme::HEADER_HEIGHT}});
    return content_;
}

RectTransform* PageBuilder::ScaledContent(const Vector2& size) {
    // Anchored at the parent's centre with half the size on each side: 800 by 400 gives offsets
    // from (-400, -200) to (400, 200). Each call makes another area.
    RectTransform* area = MakeRect("Scaled content", Content(), Box{{0.5f, 0.5f}, {0.5f, 0.5f}, size * -0.5f, size * 0.5f});
    area->gameObject()->AddComponent<FitInParent>()->size = size;
    return area;
}

RectTransform* PageBuilder::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    auto* root = go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({Theme::REFERENCE_WIDTH, Theme::REFERENCE_HEIGHT});
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // Weighs width and height equally when the window's shape differs from the reference.
    scaler->SetMatchWidthOrHeight(0.5f);
    // Lets pointer events reach the graphics on this canvas, such as the gallery's row buttons.
    go->AddComponent<GraphicRaycaster>();
    return root;
}

RectTransform* PageBuilder::MakeRect(const std::string& name, RectTransform* parent, const Box& box) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    if (parent != nullptr) rt->SetParent(parent, false);
    rt->SetAnchorMin(box.anchorMin);
    rt->SetAnchorMax(box.anchorMax);
    // Offsets are distances from the anchors, so they are set once the anchors are in place.
    rt->SetOffsetMin(box.offsetMin);
    rt->SetOffsetMax(box.offsetMax);
    return rt;
}

Image* PageBuilder::MakePanel(const std::string& name, RectTransform* parent, const Box& box, const Color& color) {
    RectTransform* rt = MakeRect(name, parent, box);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    // Panels are backdrops by default and let clicks through; a caller that wants clicks turns
    // this on again, as the gallery does for its rows.
    image->SetRaycastTarget(false);
    return image;
}

TextLabel* PageBuilder::MakeLabel(RectTransform* parent, const Box& box, const std::string& text, float fontSize,
                                  const Color& color, TextAnchor alignment) {
    RectTransform* rt = MakeRect("Label", parent, box);
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRaycastTarget(false);
    return label;
}

Behaviour* PageBuilder::Host() {
    if (host_ == nullptr) host_ = GameObject::Create("Page")->AddComponent<PageHost>();
    return host_;
}

}  // namespace gallery
