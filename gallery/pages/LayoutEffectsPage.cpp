// Layout and effect widgets: safe-area fitting, mirrored sprites, a scrolling
// texture, scale pulsers, a parent-matching scaler and particles drawn as UI.

#include <memory>
#include <string>

#include "Nimbrel/UI/Util/FlowingRawImage.h"
#include "Nimbrel/UI/Util/SafeAreaFitter.h"
#include "Nimbrel/UI/Util/SpriteFlip.h"
#include "Nimbrel/UI/Util/UIParticle.h"
#include "Nimbrel/UI/v1/UISimpleRectMatchScaler.h"
#include "Nimbrel/UI/v1/UISimpleScaler.h"
#include "Nimbrel/UI/v1/UISimpleScalerWithInterval.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/AnimationCurve.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Velmora::UI::Util::SafeAreaFitter;

// Pretends the screen has a notch for as long as the page is open.
class PretendNotch : public Behaviour {
    ENGINE_CLASS(PretendNotch, Behaviour)
public:
    void Update() override {
        // The size is read again each frame, so the pretend notch follows a resized window. The
        // safe area starts at the origin and loses 6% of the height at the top: a screen 1000 high
        // gets a safe area 940 high and a notch of 60.
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        Screen::SetSafeArea(Rect(0.0f, 0.0f, w, h - 0.06f * h));
    }
    // The safe area belongs to Screen, not to this object, so it would stay cut after the page
    // closes if it were not reset here.
    void OnDestroy() override { Screen::ResetSafeArea(); }
};

// The caption serves as both the panel's name and its text. Its label is tied to the bottom edge
// and takes the strip from 4 to 24 units up, so what a caller puts in a tile of 150 should end
// above 126 from the top.
Image* Tile(RectTransform* parent, float x, float y, const std::string& caption, float width = 170, float height = 150) {
    Image* tile = PageBuilder::MakePanel(caption, parent, Box::TopLeft(x, y, width, height), gallery::Theme::PANEL);
    PageBuilder::MakeLabel(tile->rectTransform(), Box{{0, 0}, {1, 0}, {6, 4}, {-6, 24}}, caption, 12,
                           gallery::Theme::TEXT_DIM, TextAnchor::MiddleCenter);
    return tile;
}

std::shared_ptr<Texture2D> Stripes() {
    auto texture = Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Diagonal bands four pixels wide: x + y from 0 to 3 takes swatch 4, from 4 to 7
            // swatch 5, then it starts over. The period of 8 divides the size of 16, so repeated
            // copies of the texture join without a seam.
            texture->SetPixel(x, y, ((x + y) / 4) % 2 == 0 ? gallery::Theme::SWATCHES[4] : gallery::Theme::SWATCHES[5]);
        }
    }
    texture->Apply();
    return texture;
}

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50.0f, gallery::Theme::BACKGROUND);  // a UI page: only the backdrop
    RectTransform* content = b.Content();
    // The notch sits on the page's host, so it comes and goes with the page rather than with one
    // tile.
    b.Host()->gameObject()->AddComponent<PretendNotch>();

    // Safe area: an inner fitter keeps a bar below the pretend notch; an outer one fills the notch.
    RectTransform* canvas = PageBuilder::MakeCanvas("Safe area", 200);  // over the gallery's own UI
    // The colour is partly transparent, so the gallery's own UI still shows through the notch.
    Image* notch = PageBuilder::MakePanel("Notch", canvas, Box::Fill(), Color(0.95f, 0.4f, 0.33f, 0.55f));
    notch->gameObject()->AddComponent<SafeAreaFitter>()->Set(true, SafeAreaFitter::AreaType::Top);
    RectTransform* bar = PageBuilder::MakeRect("Safe", canvas, Box::Fill());
    bar->gameObject()->AddComponent<SafeAreaFitter>()->Set(false, SafeAreaFitter::AreaType::Top);
    // Tied to the top right corner of the bar, 350 wide and 20 high, hanging down from the edge.
    // Because its parent is the fitted bar and not the canvas, it moves down when the bar shrinks
    // below the notch.
    PageBuilder::MakeLabel(bar, Box{{1, 1}, {1, 1}, {-360, -20}, {-10, 0}},
                           "SafeAreaFitter: red notch (outer), this line (inner)", 12,
                           gallery::Theme::TEXT, TextAnchor::MiddleRight);

    // Loaded once and shared by the four images below, so whatever differs between them comes from
    // SpriteFlip.
    const std::shared_ptr<Sprite> arrow = Resources::Load<Sprite>("UI/Arrow");
    // Mirrored and laid arrows.
    Image* flips = Tile(content, 20, 30, "SpriteFlip: none, H, V, laid");
    // One row for each arrow, in the order the caption gives; the columns are passed to Set as
    // they stand. The first row turns nothing on and is there to compare with.
    const bool sets[4][3] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (int i = 0; i < 4; ++i) {
        // Steps of 39 with a width of 34 leave gaps of 5. The last arrow runs from 125 to 159,
        // inside the tile's 170.
        Image* a = PageBuilder::MakePanel("Arrow", flips->rectTransform(),
                                          Box::TopLeft(8 + 39.0f * static_cast<float>(i), 40, 34, 50), gallery::Theme::ACCENT);
        a->SetSprite(arrow);
        a->gameObject()->AddComponent<Velmora::UI::Util::SpriteFlip>()->Set(sets[i][0], sets[i][1], sets[i][2]);
    }

    // A scrolling texture.
    Image* flow = Tile(content, 205, 30, "FlowingRawImage");
    RectTransform* rawRect = PageBuilder::MakeRect("Raw", flow->rectTransform(), Box::TopLeft(15, 15, 140, 100));
    auto* raw = rawRect->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(Stripes());
    // Two copies of the texture across 140 units and one and a half down 100 give copies of about
    // 70 by 67, so the stripes keep close to 45 degrees. Values above 1 count on the texture
    // repeating.
    raw->SetUvRect(Rect(0, 0, 2, 1.5f));
    auto* flowing = rawRect->gameObject()->AddComponent<Velmora::UI::Util::FlowingRawImage>();
    flowing->SetRawImage(raw);
    // The stripes follow lines where u + v is constant, so only the sum of the two speeds shows as
    // movement. Here it is -0.15; with -0.4 and 0.4 the stripes would slide along themselves and
    // seem to stand still.
    flowing->SetSpeed(-0.4f, 0.25f);

    // Scale pulses.
    Image* pulse = Tile(content, 390, 30, "UISimpleScaler / ...WithInterval");
    Image* p1 = PageBuilder::MakePanel("Pulse", pulse->rectTransform(), Box::TopLeft(25, 40, 50, 50), gallery::Theme::SWATCHES[1]);
    auto* scaler = p1->gameObject()->AddComponent<Velmora::UI::UISimpleScaler>();
    scaler->SetMinScale(0.8f);
    scaler->SetMaxScale(1.3f);
    // The curve goes 0, 1, 0 with flat tangents. It ends on the value it began with, so one pulse
    // runs into the next without a jump.
    scaler->SetScaleCurve(AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(0.5f, 1, 0, 0), Keyframe(1, 0, 0, 0)}));
    Image* p2 = PageBuilder::MakePanel("Beat", pulse->rectTransform(), Box::TopLeft(95, 40, 50, 50), gallery::Theme::SWATCHES[7]);
    auto* beat = p2->gameObject()->AddComponent<Velmora::UI::UISimpleScalerWithInterval>();
    // No smallest or largest scale is set here, and the curve holds values around 1 instead of 0
    // to 1. It begins and ends at 1, so the panel has its own size between beats.
    beat->SetScaleCurve(AnimationCurve({Keyframe(0, 1, 0, 0), Keyframe(0.3f, 1.35f, 0, 0), Keyframe(1, 1, 0, 0)}));
    beat->SetScalingDuration(0.5f);
    beat->SetInterval(0.4f, 1.0f);

    // Scaled once to fit its parent.
    Image* match = Tile(content, 575, 30, "UISimpleRectMatchScaler");
    RectTransform* slot = PageBuilder::MakeRect("Slot", match->rectTransform(), Box::TopLeft(35, 25, 100, 90));
    // Made too big on purpose: 300 by 120, centred on a slot of 100 by 90. The width needs a
    // factor of 1/3 and the height only 0.75, so the width is the tighter limit.
    Image* big = PageBuilder::MakePanel("Big", slot, Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -60}, {150, 60}},
                                        gallery::Theme::SWATCHES[3]);
    PageBuilder::MakeLabel(big->rectTransform(), Box::Fill(), "300 x 120", 40, gallery::Theme::BACKGROUND,
                           TextAnchor::MiddleCenter);
    big->gameObject()->AddComponent<Velmora::UI::UISimpleRectMatchScaler>();

    // Particles drawn as UI quads.
    Image* sparks = Tile(content, 20, 200, "UIParticle: a ParticleSystem drawn as UI quads", 725, 250);
    // A tiny rect in the middle of the tile, 35 above its bottom edge and so just clear of the
    // caption; the sparks have the height above it to rise through.
    RectTransform* emitter = PageBuilder::MakeRect("Sparks", sparks->rectTransform(), Box::TopLeft(362, 215, 2, 2));
    auto* system = emitter->gameObject()->AddComponent<ParticleSystem>();
    // Taken by reference, so the lines below change the system itself and not a copy.
    auto& main = system->main();
    main.startLifetime = ParticleSystem::MinMaxCurve(1.0f, 1.4f);
    // Speeds and sizes are in UI units, hence the large numbers. Before gravity, a spark travels
    // between 80 (80 for 1.0 s) and 182 (130 for 1.4 s).
    main.startSpeed = ParticleSystem::MinMaxCurve(80.0f, 130.0f);
    main.startSize = ParticleSystem::MinMaxCurve(10.0f, 22.0f);
    main.startRotation = ParticleSystem::MinMaxCurve(0.0f, 90.0f);
    // A negative factor turns gravity round, so the sparks are drawn upwards as they age.
    main.gravityModifier = -8.0f;
    main.startColor.mode = ParticleSystemGradientMode::TwoColors;
    main.startColor.colorMin = gallery::Theme::SWATCHES[2];
    main.startColor.colorMax = gallery::Theme::SWATCHES[0];
    // With lifetimes from 1.0 to 1.4 s, 40 a second keeps about 40 to 56 sparks alive at a time.
    system->emission().rateOverTime = ParticleSystem::MinMaxCurve(40.0f);
    system->shape().shapeType = ParticleSystemShapeType::Cone;
    system->shape().angle = 35.0f;
    system->shape().radius = 10.0f;
    // The cone opens along z, which would be into the screen. Turning it by -90 degrees about x
    // stands it upright in the plane of the canvas.
    system->shape().rotation = {-90, 0, 0};
    auto* renderer = emitter->gameObject()->AddComponent<ParticleSystemRenderer>();
    auto material = Material::Create();
    // If the sprite can't be loaded, the material is still used, just without a texture.
    if (auto dot = Resources::Load<Sprite>("UI/Circle")) material->SetMainTexture(dot->texture());
    renderer->SetSharedMaterial(material);
    // Added last, so that the replay runs with the settings and the material given above.
    emitter->gameObject()->AddComponent<Velmora::UI::Util::UIParticle>()->Replay();
}

}  // namespace

GALLERY_PAGE("layout-effects", "Layout and effect widgets",
             "Safe-area fitting, SpriteFlip, FlowingRawImage, scale pulsers, the rect match scaler and UIParticle.",
             Build)
