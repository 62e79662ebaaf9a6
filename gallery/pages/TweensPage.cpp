// TweenUtil's shortcuts at work, one lane each: things that move, turn, scale,
// change colour and fade, in loops and yoyos, and one-shots chained by their
// done callbacks.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/Util/Animation/EaseType.h"
#include "Nimbrel/Util/Animation/EaseUtil.h"
#include "Nimbrel/Util/Animation/TweenUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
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
using Velmora::Util::EaseType;
using Velmora::Util::EaseUtil;
using Velmora::Util::TweenUtil;

// The camera looks along +z with an orthographic view this many units high
// (half of it), so lanes are rows of equal height.
constexpr float VIEW_HALF_HEIGHT = 5.6f;
constexpr float LANE_TOP = 3.45f;
constexpr float LANE_STEP = 1.62f;
constexpr int LANES = 6;
// The lane's objects run from here to the right; its label is left of it.
constexpr float OBJECTS_LEFT = -1.4f;

const Color BACKDROP{0.133f, 0.149f, 0.184f, 1.0f};
const Color LANE{0.176f, 0.196f, 0.239f, 1.0f};

float LaneY(int lane) { return LANE_TOP - LANE_STEP * static_cast<float>(lane); }

// Keeps UI elements over points of the world, wherever the camera's view lies
// on the screen: labels follow their lane's height, badges follow both ways.
class WorldAnchors : public Behaviour {
    ENGINE_CLASS(WorldAnchors, Behaviour)
public:
    struct Entry {
        Ref<Transform> anchor;
        Ref<RectTransform> element;  // a child of `area`, anchored at its lower-left corner
        bool followX;
    };
    Ref<RectTransform> area;
    std::vector<Entry> entries;

    void LateUpdate() override {
        Camera* camera = Camera::main();
        if (camera == nullptr || !area) return;
        const Canvas* canvas = area->GetComponentInParent<Canvas>();
        const float scale = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
        std::array<Vector3, 4> corners;
        area->GetWorldCorners(corners);
        for (const Entry& e : entries) {
            if (!e.anchor || !e.element) continue;
            const Vector3 p = camera->WorldToScreenPoint(e.anchor->position());
            Vector2 at = e.element->anchoredPosition();
            at.y = (p.y - corners[0].y) / scale;
            if (e.followX) at.x = (p.x - corners[0].x) / scale;
            e.element->SetAnchoredPosition(at);
        }
    }
};

// Slides a cube from mark to mark with one-shot tweens: each one's done
// callback starts the next, and a watcher turns to face where it goes.
class Hopper : public Behaviour {
    ENGINE_CLASS(Hopper, Behaviour)
public:
    Ref<Transform> cube;
    Ref<Transform> watcher;
    std::vector<Ref<Transform>> marks;
    Ref<TextLabel> counter;

    void Start() override { Hop(); }

    void Hop() {
        if (!cube || marks.size() < 2) return;
        // There and back along the marks: 0, 1, 2, 3, 2, 1, 0, ...
        const int last = static_cast<int>(marks.size()) - 1;
        const int phase = hops_ % (2 * last);
        const int next = phase < last ? phase + 1 : 2 * last - phase - 1;
        Transform* mark = marks[static_cast<std::size_t>(next)].get();
        if (mark == nullptr) return;
        ++hops_;
        TweenUtil::Params args(TweenUtil::TimeType::Scale);
        args.secDuration = 0.55;
        args.timeModular = [](float t) { return EaseUtil::Interpolate(EaseType::QuadIn, EaseType::QuadOut, t); };
        Ref<Hopper> self(this);
        TweenUtil::TweenPosition(cube.get(), mark, args, [self](int) {
            if (self) self->Hop();
        });
        if (watcher) TweenUtil::TweenLookAt(watcher.get(), mark->position() + Vector3(0, 0, -1.5f), false, 0.3);
        if (counter) {
            char text[64];
            std::snprintf(text, sizeof text, "hop %d: the done callback starts the next", hops_);
            counter->SetText(text);
        }
    }

private:
    int hops_ = 0;
};

std::shared_ptr<Material> MaterialOf(GameObject* go) {
    auto* renderer = go->GetComponent<MeshRenderer>();
    return renderer != nullptr ? renderer->sharedMaterial() : nullptr;
}

// A lane: a band behind its objects and a label with the call and what it shows.
GameObject* Lane(PageBuilder& b, WorldAnchors* anchors, int lane, const std::string& call, const std::string& detail) {
    const float y = LaneY(lane);
    GameObject* band = b.MakeShape(PrimitiveType::Cube, {2.6f, y, 1.2f}, {30, LANE_STEP - 0.14f, 0.1f}, LANE);
    if (auto material = MaterialOf(band)) material->SetUnlit(true);
    GameObject* root = b.MakeEmpty(call, {OBJECTS_LEFT, y, 0});

    RectTransform* label = PageBuilder::MakeRect("Lane label", anchors->area.get(),
                                                 Box{{0, 0}, {0, 0}, {16, -22}, {16 + 250, 22}});
    PageBuilder::MakeLabel(label, Box{{0, 0.5f}, {1, 1}, {0, 0}, {0, 0}}, call, 15, gallery::Theme::ACCENT,
                           TextAnchor::LowerLeft)
        ->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(label, Box{{0, 0}, {1, 0.5f}, {0, 0}, {0, -2}}, detail, 12, gallery::Theme::TEXT_DIM,
                           TextAnchor::UpperLeft);
    anchors->entries.push_back({root->transform(), label, false});
    return root;
}

// A shape tilted toward the camera (so turns about y show), under `parent`.
GameObject* Tilted(PageBuilder& b, PrimitiveType type, Transform* parent, float x, float size, const Color& color) {
    GameObject* tilt = b.MakeEmpty("Tilt", {x, 0, 0}, parent);
    tilt->transform()->SetLocalRotation(Quaternion::Euler(-22, 0, 0));
    return b.MakeShape(type, {0, 0, 0}, {size, size, size}, color, tilt->transform());
}

void Build(PageBuilder& b) {
    Camera* camera = b.MakeCamera({OBJECTS_LEFT + 2.1f, 0, -20}, {OBJECTS_LEFT + 2.1f, 0, 0}, 50, BACKDROP);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(VIEW_HALF_HEIGHT);
    b.MakeSun({32, 28, 0}, 1.05f);

    auto* anchors = b.Host()->gameObject()->AddComponent<WorldAnchors>();
    anchors->area = b.Content();
    const Color* swatch = gallery::Theme::SWATCHES;

    // Move: the quick form runs linearly, the full form through an easing curve.
    Transform* move = Lane(b, anchors, 0, "LoopPosition", "yoyo 1.6 s: linear; eased in-out")->transform();
    GameObject* linear = b.MakeShape(PrimitiveType::Sphere, {0, 0.36f, 0}, {0.6f, 0.6f, 0.6f}, swatch[4], move);
    GameObject* eased = b.MakeShape(PrimitiveType::Sphere, {0, -0.36f, 0}, {0.6f, 0.6f, 0.6f}, swatch[1], move);
    const Vector3 moveEnd(7.4f, 0, 0);
    TweenUtil::LoopLocalPosition(linear->transform(), linear->transform()->localPosition(),
                                 linear->transform()->localPosition() + moveEnd, true, 1.6);
    TweenUtil::Params easedArgs(TweenUtil::TimeType::Scale);
    easedArgs.isYoyo = true;
    easedArgs.secDuration = 1.6;
    easedArgs.timeModular = [](float t) { return EaseUtil::Interpolate(EaseType::SineIn, EaseType::SineOut, t); };
    TweenUtil::LoopLocalPosition(eased->transform(), eased->transform()->localPosition(),
                                 eased->transform()->localPosition() + moveEnd, easedArgs);

    // Turn: a full turn on a loop (the Euler form goes round), a rocking yoyo.
    Transform* turn = Lane(b, anchors, 1, "LoopLocalRotation", "loop 0→360° in 3 s; yoyos ±40°, ±55°")->transform();
    TweenUtil::LoopLocalRotation(Tilted(b, PrimitiveType::Cube, turn, 0.6f, 0.85f, swatch[5])->transform(),
                                 Vector3(0, 0, 0), Vector3(0, 360, 0), false, 3.0);
    TweenUtil::LoopLocalRotation(Tilted(b, PrimitiveType::Cube, turn, 3.0f, 0.85f, swatch[6])->transform(),
                                 Vector3(0, 0, -40), Vector3(0, 0, 40), true, 1.2);
    GameObject* arm = b.MakeEmpty("Arm", {6.0f, 0.5f, 0}, turn);
    b.MakeShape(PrimitiveType::Cube, {0, -0.45f, 0}, {0.14f, 0.9f, 0.14f}, gallery::Theme::TEXT_DIM, arm->transform());
    b.MakeShape(PrimitiveType::Sphere, {0, -0.95f, 0}, {0.4f, 0.4f, 0.4f}, swatch[7], arm->transform());
    TweenUtil::LoopLocalRotation(arm->transform(), Vector3(0, 0, -55), Vector3(0, 0, 55), true, 0.9);

    // Scale: breathing on a yoyo, growing on a loop (it wraps back small).
    Transform* scale = Lane(b, anchors, 2, "LoopScale", "yoyo 0.4→1.1; loop 0.2→1; yoyo x")->transform();
    TweenUtil::LoopScale(Tilted(b, PrimitiveType::Cube, scale, 0.6f, 1.0f, swatch[3])->transform(),
                         Vector3(0.4f, 0.4f, 0.4f), Vector3(1.1f, 1.1f, 1.1f), true, 1.2);
    TweenUtil::LoopScale(Tilted(b, PrimitiveType::Sphere, scale, 3.0f, 1.0f, swatch[2])->transform(),
                         Vector3(0.2f, 0.2f, 0.2f), Vector3(1.0f, 1.0f, 1.0f), false, 1.5);
    GameObject* bar = b.MakeShape(PrimitiveType::Cube, {5.0f, 0, 0}, {3.0f, 0.5f, 0.5f}, swatch[0], scale);
    TweenUtil::LoopScale(bar->transform(), Vector3(0.3f, 0.5f, 0.5f), Vector3(3.0f, 0.5f, 0.5f), true, 2.0);

    // Colour: each sphere its own material, the loops begun a little apart.
    Lane(b, anchors, 3, "LoopColor", "materials, yoyo 2 s, begun 0.25 s apart");
    for (int i = 0; i < 7; ++i) {
        GameObject* ball = b.MakeShape(PrimitiveType::Sphere, {OBJECTS_LEFT + 0.6f + 1.2f * static_cast<float>(i), LaneY(3), 0},
                                       {0.8f, 0.8f, 0.8f}, swatch[0]);
        TweenUtil::Params args(TweenUtil::TimeType::Scale);
        args.isYoyo = true;
        args.secDuration = 2.0;
        args.secBegin -= 0.25 * i;
        TweenUtil::LoopColor(MaterialOf(ball), swatch[0], swatch[5], args);
    }

    // Fade: a material's alpha (it blends below 1) and a UI badge.
    Transform* fade = Lane(b, anchors, 4, "LoopColor (alpha)", "a material and UI graphics, yoyo 1.4 s")->transform();
    GameObject* ghost = Tilted(b, PrimitiveType::Cube, fade, 0.6f, 0.9f, swatch[4]);
    Color clear = swatch[4];
    clear.a = 0.06f;
    TweenUtil::LoopColor(MaterialOf(ghost), swatch[4], clear, true, 1.4);
    GameObject* behind = b.MakeShape(PrimitiveType::Cube, {0.6f, 0, 0.9f}, {0.25f, 1.3f, 0.1f}, gallery::Theme::TEXT_DIM, fade);
    if (auto material = MaterialOf(behind)) material->SetUnlit(true);
    GameObject* badgeAt = b.MakeEmpty("Badge", {4.2f, 0, 0}, fade);
    Image* badge = PageBuilder::MakePanel("Badge", anchors->area.get(), Box{{0, 0}, {0, 0}, {-80, -16}, {80, 16}},
                                          gallery::Theme::ACCENT);
    TextLabel* badgeText = PageBuilder::MakeLabel(badge->rectTransform(), Box::Fill(), "Saved!", 15,
                                                  gallery::Theme::BACKGROUND, TextAnchor::MiddleCenter);
    badgeText->SetFontStyle(FontStyle::Bold);
    anchors->entries.push_back({badgeAt->transform(), badge->rectTransform(), true});
    Color faded = gallery::Theme::ACCENT;
    faded.a = 0.0f;
    TweenUtil::LoopColor(badge, gallery::Theme::ACCENT, faded, true, 1.4);
    Color textFaded = gallery::Theme::BACKGROUND;
    textFaded.a = 0.0f;
    TweenUtil::LoopColor(badgeText, gallery::Theme::BACKGROUND, textFaded, true, 1.4);

    // One-shots: TweenPosition to the next mark, TweenLookAt toward it.
    Transform* hops = Lane(b, anchors, 5, "TweenPosition", "one-shots, chained; and TweenLookAt")->transform();
    auto* hopper = hops->gameObject()->AddComponent<Hopper>();
    for (int i = 0; i < 4; ++i) {
        // A disc facing the camera, behind the cube's path.
        GameObject* mark = b.MakeEmpty("Mark", {2.2f + 1.5f * static_cast<float>(i), -0.2f, 0}, hops);
        GameObject* disc = b.MakeShape(PrimitiveType::Cylinder, {0, 0, 0.6f}, {0.85f, 0.02f, 0.85f},
                                       gallery::Theme::PANEL_LINE, mark->transform());
        disc->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
        if (auto material = MaterialOf(disc)) material->SetUnlit(true);
        hopper->marks.emplace_back(mark->transform());
    }
    hopper->cube = b.MakeShape(PrimitiveType::Cube, {2.2f, -0.2f, 0}, {0.55f, 0.55f, 0.55f}, swatch[1], hops)->transform();
    GameObject* eye = b.MakeShape(PrimitiveType::Sphere, {0.6f, 0, 0}, {0.75f, 0.75f, 0.75f}, gallery::Theme::TEXT, hops);
    b.MakeShape(PrimitiveType::Cube, {0, 0, 0.45f}, {0.3f, 0.3f, 0.5f}, swatch[0], eye->transform());
    hopper->watcher = eye->transform();
    hopper->counter = PageBuilder::MakeLabel(anchors->area.get(), Box{{0, 0}, {0, 0}, {-150, -10}, {150, 10}}, "", 11,
                                             gallery::Theme::TEXT_DIM, TextAnchor::MiddleCenter);
    GameObject* counterAt = b.MakeEmpty("Counter", {4.45f, 0.52f, 0}, hops);
    anchors->entries.push_back({counterAt->transform(), hopper->counter->rectTransform(), true});
}

}  // namespace

GALLERY_PAGE("tweens", "Tweens",
             "TweenUtil's shortcuts on the update service: loops, yoyos and one-shots on transforms, materials and UI.",
             Build)
