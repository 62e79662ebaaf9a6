// The fade view over the town: the black fade (in and out in turn) and the
// iris, each in a frame of its own, over and over; under them the curve presets.

#include <cstdio>
#include <string>
#include <vector>

#include "Nimbrel/Game/Scripts/AnimationCurveHelper.h"
#include "Nimbrel/Game/Scripts/FadeView.h"
#include "Nimbrel/Game/Scripts/TemporaryViewHelper.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/CurvePlot.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Tarvick::Util::FadeView;

// Shorter than PERIOD, so a finished black fade rests for 0.5 s before the next one starts.
constexpr float FADE_TIME = 2.0f;
// A new black fade (in, then out) and a new iris every PERIOD seconds.
constexpr float PERIOD = 2.5f;
// The iris starts a little later, so that at 1 s (frame 60) the black cover is
// half on and the iris half shut.
constexpr float IRIS_DELAY = 0.5f;
// Behind the titles and the read-outs.
const Color PANEL(0.106f, 0.118f, 0.149f, 0.92f);

// Returns the first match in the order the engine lists the transforms, or null if no name fits;
// callers have to allow for null.
Transform* ChildNamed(Component* root, const std::string& name) {
    for (Transform* tf : root->GetComponentsInChildren<Transform>(true)) {
        if (tf->gameObject()->name() == name) return tf;
    }
    return nullptr;
}

// Starts the fades in turn and shows where they are.
class FadeLoop : public Behaviour {
    ENGINE_CLASS(FadeLoop, Behaviour)
public:
    // Any of these may stay empty when the template or one of its children is not found; Update
    // tests them before use, so one fade can run without the other.
    Ref<FadeView> black;
    Ref<FadeView> iris;
    Ref<Image> blackCover;
    Ref<Transform> irisMask;
    Ref<TextLabel> blackText;
    Ref<TextLabel> irisText;

    void Update() override {
        const float now = Time::time();
        if (black && now >= nextBlack_) {
            // Counted from the due time and not from now, so a late frame does not push back the
            // fades after it.
            nextBlack_ += PERIOD;
            // Flipped before it is used: it starts as false, so the first fade is a FadeIn, and
            // from then on the flag names the fade in progress for the read-out.
            fadingIn_ = !fadingIn_;
            if (fadingIn_) {
                black->FadeIn(FADE_TIME, nullptr);
            } else {
                black->FadeOut(FADE_TIME, nullptr);
            }
        }
        if (iris && now >= nextIris_) {
            nextIris_ += PERIOD;
            // Copied into both callbacks, so each run measures from its own start: begun at 3.0 s
            // and called back at 4.0 s, it shows 1.00 s.
            const float start = now;
            // The callbacks run later, when this component may be gone. They hold a Ref, which can
            // be tested, where a bare this could not be.
            Ref<FadeLoop> self(this);
            iris->FadeInOut(
                [self, start] {
                    if (self) self->onIn_ = Time::time() - start;
                },
                [self, start] {
                    if (self) self->onOut_ = Time::time() - start;
                });
        }
        // Shared by both read-outs; the first text is handed to its label before the second
        // overwrites the buffer. snprintf cuts off a text that is too long.
        char line[96];
        if (blackText && blackCover) {
            // The alpha is read from the cover itself, so the label shows what the view has really
            // done and not what the timing predicts.
            std::snprintf(line, sizeof line, "%s(%.0f s)   alpha %.2f", fadingIn_ ? "FadeIn" : "FadeOut", FADE_TIME,
                          blackCover->color().a);
            blackText->SetText(line);
        }
        if (irisText && irisMask) {
            // A dash stands until the first callback has come. After that the last run's times
            // stay up until the next run replaces them.
            char in[16] = "-", out[16] = "-";
            if (onIn_ >= 0) std::snprintf(in, sizeof in, "%.2f s", onIn_);
            if (onOut_ >= 0) std::snprintf(out, sizeof out, "%.2f s", onOut_);
            std::snprintf(line, sizeof line, "FadeInOut   mask x%.2f   onIn %s   onOut %s", irisMask->localScale().x, in,
                          out);
            irisText->SetText(line);
        }
    }

private:
    float nextBlack_ = 0.0f;
    float nextIris_ = IRIS_DELAY;
    bool fadingIn_ = false;
    // Negative means not called back yet; 0 would not do, since it is a possible elapsed time.
    float onIn_ = -1.0f;
    float onOut_ = -1.0f;
};

void House(PageBuilder& b, Vector3 at, Color walls, Color roof) {
    GameObject* house = b.MakeEmpty("House", at);
    // The parts are children of the empty object, so their positions are relative to the house. A
    // height of 3 centred at 1.5 puts the walls on the ground.
    b.MakeShape(PrimitiveType::Cube, {0, 1.5f, 0}, {4, 3, 4}, walls, house->transform());
    // A square bar turned by 45 degrees makes the gable. Its diagonal is 2.9 * 1.414, about 4.1,
    // so it just covers the walls' width of 4 and peaks about 2.05 above their top; the lower half
    // is hidden inside the walls. The depth of 3.9 keeps its ends just behind the wall faces at 4.
    GameObject* top = b.MakeShape(PrimitiveType::Cube, {0, 3, 0}, {2.9f, 2.9f, 3.9f}, roof, house->transform());
    top->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    // The wall's front face is at z = -2. The door, 0.05 thick and centred at -2.01, stands out by
    // 0.035, so the two faces do not flicker against each other.
    b.MakeShape(PrimitiveType::Cube, {0, 0.9f, -2.01f}, {1.0f, 1.8f, 0.05f}, {0.38f, 0.24f, 0.16f, 1}, house->transform());
}

// A frame in the content holding a copy of the fade view template, clipped to it.
FadeView* Frame(RectTransform* content, const Box& box, const std::string& title, TextLabel*& status) {
    RectTransform* frame = PageBuilder::MakeRect(title, content, box);
    // A border of the panel colour round the window, which shows the town through.
    PageBuilder::MakePanel("Top", frame, Box{{0, 1}, {1, 1}, {0, -30}, {0, 0}}, PANEL);
    PageBuilder::MakePanel("Bottom", frame, Box{{0, 0}, {1, 0}, {0, 0}, {0, 30}}, PANEL);
    // The side strips stop 30 short of both ends, where the top and bottom strips are. PANEL is
    // slightly see-through, so overlapping corners would show darker.
    PageBuilder::MakePanel("Left", frame, Box{{0, 0}, {0, 1}, {0, 30}, {8, -30}}, PANEL);
    PageBuilder::MakePanel("Right", frame, Box{{1, 0}, {1, 1}, {-8, 30}, {0, -30}}, PANEL);
    // Inset by the widths of the strips, 8 at the sides and 30 above and below; change them
    // together or the window and its border no longer meet.
    RectTransform* window = PageBuilder::MakeRect("Window", frame, Box{{0, 0}, {1, 1}, {8, 30}, {-8, -30}});
    // Clips the fade view, which is put under this rectangle, so that the cover and the iris stay
    // inside the frame.
    window->gameObject()->AddComponent<RectMask2D>();
    PageBuilder::MakeLabel(frame, Box::Top(28, 10), title, 15, gallery::Theme::ACCENT)->SetFontStyle(FontStyle::Bold);
    // Set before the view is loaded, so the caller has its label even when null is returned.
    status = PageBuilder::MakeLabel(frame, Box{{0, 0}, {1, 0}, {10, 2}, {-10, 28}}, "", 13, gallery::Theme::TEXT);
    FadeView* view =
        Velmora::Util::ObjectUtil::LoadAndInstantiate<FadeView>(Tarvick::Util::TemporaryViewHelper::FADE_VIEW_PATH, window);
    if (view == nullptr) return nullptr;
    // The template covers a whole screen; here it covers the window.
    auto* rt = view->GetComponent<RectTransform>();
    // Anchors at the parent's corners with zero offsets stretch the view over the window, whatever
    // size that has.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return view;
}

void Presets(RectTransform* content, const Box& box) {
    const auto& preset = Tarvick::Util::AnimationCurveHelper::Preset();
    RectTransform* strip = PageBuilder::MakePanel("Curve presets", content, box, PANEL)->rectTransform();
    PageBuilder::MakeLabel(strip, Box::Top(24, 10), std::string("AnimationCurvePreset (") +
                                                    Tarvick::Util::AnimationCurveHelper::PATH_PRESET + ")",
                           14, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    // Without the preset asset the strip keeps its title and has no charts.
    if (!preset) return;
    // Points at the curves inside the preset and copies none. COUNT follows the array's size, so a
    // new pair here gets its chart with no other change.
    const std::pair<const char*, const AnimationCurve*> curves[] = {
        {"Linear", &preset->Linear},           {"Linear_Reverse", &preset->Linear_Reverse},
        {"EaseIn", &preset->EaseIn},           {"EaseOut", &preset->EaseOut},
        {"EaseInOut", &preset->EaseInOut},     {"EaseOutIn", &preset->EaseOutIn},
        {"EaseInBack", &preset->EaseInBack},   {"EaseOutBack", &preset->EaseOutBack},
        {"EaseInOutBack", &preset->EaseInOutBack}, {"EaseOutInBack", &preset->EaseOutInBack},
        {"EaseCycle", &preset->EaseCycle},
    };
    constexpr int COUNT = static_cast<int>(std::size(curves));
    constexpr float GAP = 4.0f;
    for (int i = 0; i < COUNT; ++i) {
        // Cells are fractions of the strip's width: of the 11 curves, number 3 runs from 0.273 to
        // 0.364. The float cast keeps the division from giving 0.
        const float from = static_cast<float>(i) / COUNT, to = static_cast<float>(i + 1) / COUNT;
        Image* cell = PageBuilder::MakePanel(curves[i].first, strip, Box{{from, 0}, {to, 1}, {GAP / 2 + 4, 6}, {-GAP / 2 - 4, -26}},
                                             gallery::Theme::PANEL);
        RectTransform* area = PageBuilder::MakeRect("Plot", cell->rectTransform(), Box{{0, 0}, {1, 1}, {6, 22}, {-6, -8}});
        // The 0 and 1 lines.
        for (float level : {0.0f, 1.0f}) {
            // Maps a value in -0.25..1.25 to a height in 0..1: level 0 lands at 0.167 and level 1
            // at 0.833. It has to agree with the SetRange call below, or the lines no longer mark
            // the curve's 0 and 1.
            const float at = (level + 0.25f) / 1.5f;
            PageBuilder::MakePanel("Level", area, Box{{0, at}, {1, at}, {0, -0.5f}, {0, 0.5f}}, gallery::Theme::PANEL_LINE);
        }
        auto* plot = area->gameObject()->AddComponent<gallery::CurvePlot>();
        // 61 samples make 60 steps, so both t = 0 and t = 1 are evaluated.
        std::vector<float> samples(61);
        for (std::size_t k = 0; k < samples.size(); ++k) {
            samples[k] = curves[i].second->Evaluate(static_cast<float>(k) / static_cast<float>(samples.size() - 1));
        }
        // A quarter of room on either side of 0..1, for the curves that overshoot.
        plot->SetRange(-0.25f, 1.25f);
        plot->SetSamples(std::move(samples));
        plot->SetColor(gallery::Theme::SWATCHES[i % gallery::Theme::SWATCH_COUNT]);
        PageBuilder::MakeLabel(cell->rectTransform(), Box{{0, 0}, {1, 0}, {2, 2}, {-2, 20}}, curves[i].first, 9,
                               gallery::Theme::TEXT_DIM, TextAnchor::MiddleCenter);
    }
}

void Build(PageBuilder& b) {
    b.MakeCamera({0, 9, -16}, {0, 1.5f, 2}, 48);
    b.MakeSun({50, -30, 0});
    b.MakeShape(PrimitiveType::Plane, {0, 0, 0}, {4, 1, 4}, {0.50f, 0.76f, 0.42f, 1});
    // The slab's top is at 0.02, just above the ground plane at 0, so that the two do not flicker.
    b.MakeShape(PrimitiveType::Cube, {0, 0.01f, -2}, {40, 0.02f, 4}, {0.62f, 0.62f, 0.66f, 1});
    const Color walls[] = {{0.96f, 0.90f, 0.78f, 1}, {0.80f, 0.88f, 0.96f, 1}, {0.98f, 0.85f, 0.62f, 1},
                           {0.90f, 0.80f, 0.92f, 1}};
    // House centres are at x = -9, -3, 3 and 9; with walls 4 wide that leaves gaps of 2. The count
    // has to match the wall colours above.
    for (int i = 0; i < 4; ++i) {
        House(b, {-9.0f + 6.0f * static_cast<float>(i), 0, 4}, walls[i],
              gallery::Theme::SWATCHES[(2 * i) % gallery::Theme::SWATCH_COUNT]);
    }

    RectTransform* content = b.Content();
    TextLabel* blackText = nullptr;
    TextLabel* irisText = nullptr;
    FadeView* black = Frame(content, Box{{0, 0.3f}, {0.5f, 1}, {16, 8}, {-8, -12}}, "Black fade", blackText);
    FadeView* iris = Frame(content, Box{{0.5f, 0.3f}, {1, 1}, {8, 8}, {-16, -12}}, "Iris", irisText);
    Presets(content, Box{{0, 0}, {1, 0.3f}, {16, 12}, {-16, -4}});

    auto* loop = b.Host()->gameObject()->AddComponent<FadeLoop>();
    loop->black = black;
    loop->iris = iris;
    loop->blackText = blackText;
    loop->irisText = irisText;
    // The children are looked up by their names in the template. If the view or the child is
    // absent, the Ref stays empty and that read-out stays blank.
    if (black != nullptr) {
        if (Transform* cover = ChildNamed(black, "Fade")) loop->blackCover = cover->GetComponent<Image>();
    }
    if (iris != nullptr) loop->irisMask = ChildNamed(iris, "Mask");
}

}  // namespace

GALLERY_PAGE("fade", "Fade view",
             "FadeView's black fade and iris from the Util/FadeView template, and the curve presets.", Build)
