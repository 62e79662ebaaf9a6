// The keyed transformers: an object stepping through named presets
// (SimpleTransformer), a quadratic Bézier move along its drawn path and a
// shake that comes home to its origin (SimpleTransformer2).

#include <cstdio>
#include <string>
#include <vector>

#include "Nimbrel/Util/SimpleTF/SimpleTransformInfo.h"
#include "Nimbrel/Util/SimpleTF/SimpleTransformer.h"
#include "Nimbrel/Util/SimpleTF/SimpleTransformer2.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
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
using Velmora::Util::SimpleTF::SimpleTransformer;
using Velmora::Util::SimpleTF::SimpleTransformer2;
using Velmora::Util::SimpleTF::SimpleTransformInfo;
namespace Theme = gallery::Theme;

// Plain data for one preset. The key is the name the stepper is asked for, and the angles are
// Euler angles in degrees.
struct Preset {
    const char* key;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The stepper's presets, visited in turn.
const Preset STEPS[] = {
    {"home", {-7.0f, 0.6f, 0.0f}, {0, 0, 0}, {1.2f, 1.2f, 1.2f}},
    {"high", {-7.0f, 3.4f, 1.0f}, {0, 45, 30}, {0.8f, 0.8f, 0.8f}},
    {"wide", {-4.6f, 0.45f, -1.0f}, {0, 90, 0}, {2.2f, 0.9f, 0.9f}},
    {"tall", {-4.8f, 1.6f, 2.0f}, {0, 20, 0}, {0.7f, 3.2f, 0.7f}},
};
// Entry i is the curve for the move towards STEPS[i], so both arrays need the same length. Each
// name must be one of the keys in the curve list that Build hands over.
const char* const STEP_CURVES[] = {"ease-in-out", "overshoot", "linear", "ease-in-out"};
constexpr float STEP_TIME = 1.1f;
// Rest between two moves; added to STEP_TIME it makes a step every 1.6 s.
constexpr float STEP_PAUSE = 0.5f;

// Used twice, for the presets the mover flies by and for the dots that draw the path, so the
// drawing and the flight agree.
const Vector3 BEZIER_START{-2.0f, 0.4f, 0.0f};
const Vector3 BEZIER_MIDDLE{0.3f, 6.5f, 1.0f};
const Vector3 BEZIER_END{2.4f, 0.4f, -1.0f};
constexpr float BEZIER_TIME = 1.8f;
// Counts the gaps between dots, so 29 dots are made.
constexpr int PATH_DOTS = 28;

// The bell is created here, and its distance on the card is measured from this same point.
const Vector3 SHAKE_ORIGIN{6.0f, 0.9f, 0.0f};
// One dot moves up per frame, so the trail holds the last 40 frames and not a fixed time.
constexpr int TRAIL = 40;

// Stores a preset as an empty object: its transform carries the values, and the info component
// carries the key they are found by. The defaults serve the Bézier points, for which only the
// position matters.
SimpleTransformInfo* MakePreset(PageBuilder& b, const std::string& key, const Vector3& position,
                                const Vector3& euler = Vector3::zero(), const Vector3& scale = Vector3::one()) {
    GameObject* go = b.MakeEmpty("Preset " + key, position);
    go->transform()->SetRotation(Quaternion::Euler(euler));
    go->transform()->SetLocalScale(scale);
    auto* info = go->AddComponent<SimpleTransformInfo>();
    info->Key = key;
    return info;
}

// Drives the three stations and tells what each one is doing.
class TransformerShow : public Behaviour {
    ENGINE_CLASS(TransformerShow, Behaviour)
public:
    // Build sets these before Start runs. Start and the private methods use `stepper` and `mover`
    // without a check, so both are required, whereas the labels may be missing.
    Ref<SimpleTransformer> stepper;
    Ref<SimpleTransformer2> mover;
    Ref<Transform> ball;
    Ref<Transform> bell;
    // Ordered by age: the front is the oldest position, the back the newest.
    std::vector<Ref<Transform>> trail;
    Ref<TextLabel> stepLine;
    Ref<TextLabel> bezierLine;
    Ref<TextLabel> shakeLine;

    // Puts the cube on the first preset without a move. As next_ is still 0, the first Step, half
    // a second later, goes on to the second preset.
    void Start() override {
        stepper->ChangePositionImmediate(STEPS[0].key);
        stepper->ChangeRotationImmediate(STEPS[0].key);
        stepper->ChangeLocalScaleImmediate(STEPS[0].key);
        stepWait_ = STEP_PAUSE;
        StartBezier();
        shakeWait_ = 0.3f;
    }

    void Update() override {
        const float dt = Time::deltaTime();
        stepWait_ -= dt;
        if (stepWait_ <= 0.0f) Step();
        shakeWait_ -= dt;
        if (shakeWait_ <= 0.0f) Shake();
        // Positive only between a landing and the next start. Zero means that the ball is flying,
        // so nothing may be started then; this is why the test differs from the two countdowns
        // above.
        if (bezierWait_ > 0.0f) {
            bezierWait_ -= dt;
            if (bezierWait_ <= 0.0f) StartBezier();
        }
        // The last positions of the shaken bell, oldest first.
        if (bell && !trail.empty()) {
            // Runs from the oldest dot up, so each one copies its newer neighbour before that
            // neighbour is overwritten; the other direction would spread a single position over
            // the whole trail. Writing i + 1 < size also avoids wrapping below zero.
            for (std::size_t i = 0; i + 1 < trail.size(); ++i) {
                if (trail[i] && trail[i + 1]) trail[i]->SetPosition(trail[i + 1]->position());
            }
            // The lift of 0.95 is the one Build uses for the starting positions of the dots.
            if (trail.back()) trail.back()->SetPosition(bell->position() + Vector3(0, 0.95f, 0));
        }
        if (ball && bezierLine) {
            char line[96];
            const Vector3 p = ball->position();
            // Limited to the buffer's size, so a long line would be cut and not run over.
            std::snprintf(line, sizeof line, "ball at (%.2f, %.2f, %.2f)%s", p.x, p.y, p.z,
                          bezierWait_ > 0.0f ? ", landed" : "");
            bezierLine->SetText(line);
        }
        if (bell && shakeLine) {
            char line[96];
            const Vector3 off = bell->position() - SHAKE_ORIGIN;
            std::snprintf(line, sizeof line, "bell %.2f from its origin", off.magnitude());
            shakeLine->SetText(line);
        }
    }

private:
    // Advances first, then moves to the new preset, going back to "home" after "tall". Position,
    // rotation and scale are given the same curve and time so that they arrive together.
    void Step() {
        next_ = (next_ + 1) % static_cast<int>(std::size(STEPS));
        const char* key = STEPS[next_].key;
        const char* curve = STEP_CURVES[next_];
        stepper->ChangePosition(key, curve, 0.0f, STEP_TIME);
        stepper->ChangeRotation(key, curve, 0.0f, STEP_TIME);
        stepper->ChangeLocalScale(key, curve, 0.0f, STEP_TIME);
        char line[96];
        std::snprintf(line, sizeof line, "to <b>%s</b>   %s, %.1f s", key, curve, STEP_TIME);
        if (stepLine) stepLine->SetText(line);
        // Counts from the start of the move, hence the sum: 1.1 s of motion, then 0.5 s of rest.
        stepWait_ = STEP_TIME + STEP_PAUSE;
    }

    // The last flight left the ball on the end point, so it is put back on the start first. On
    // landing the callback only sets the wait; Update counts it down and calls this again, which
    // makes a round of about 1.8 + 0.8 = 2.6 s.
    void StartBezier() {
        mover->ChangeImmediate(ball, SimpleTransformer2::EOption::Position, "start");
        mover->ChangePositionBezier(ball, SimpleTransformer2::EUpdateOption::Update, BEZIER_TIME, "middle", "end",
                                    "ease-in-out", [this] { bezierWait_ = 0.8f; });
    }

    void Shake() {
        mover->Shake(bell, 1.2f, 7, 0.9f, 0.75f, true);
        // Measured from the start of this shake, not from its end.
        shakeWait_ = 2.0f;
    }

    // Index of the preset the cube rests on or is moving to.
    int next_ = 0;
    float stepWait_ = 0.0f;
    float bezierWait_ = 0.0f;
    float shakeWait_ = 0.0f;
};

void Build(PageBuilder& b) {
    // Looking left of the middle, so that the scene sits in the page's area right of the list.
    b.MakeCamera({-2.3f, 6.5f, -17.0f}, {-2.3f, 2.2f, 0.5f}, 46);
    b.MakeSun({50, -30, 0});
    b.MakeShape(PrimitiveType::Plane, {0, 0, 0}, {4, 1, 3}, {0.50f, 0.76f, 0.42f, 1});

    const std::vector<SimpleTransformer::CurveInfo> curves1 = {
        {"linear", AnimationCurve::Linear(0, 0, 1, 1)},
        {"ease-in-out", AnimationCurve::EaseInOut(0, 0, 1, 1)},
        {"overshoot", AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(0.7f, 1.15f, 0, 0), Keyframe(1, 1, 0, 0)})},
    };

    // The stepper: a cube moved, turned and scaled to each preset in turn; a
    // ghost of each preset marks where it goes.
    std::vector<Ref<SimpleTransformInfo>> steps;
    // The swatch table is read with the same index, so it needs at least as many colours as there
    // are presets.
    for (std::size_t i = 0; i < std::size(STEPS); ++i) {
        const Preset& p = STEPS[i];
        steps.emplace_back(MakePreset(b, p.key, p.position, p.euler, p.scale));
        Color ghost = Theme::SWATCHES[i];
        ghost.a = 0.35f;
        // Slightly larger than the preset, so that the ghost's faces do not coincide with the
        // cube's and flicker when it rests there.
        GameObject* mark = b.MakeShape(PrimitiveType::Cube, p.position, p.scale * 1.02f, ghost);
        mark->transform()->SetRotation(Quaternion::Euler(p.euler));
        b.MakeShape(PrimitiveType::Cylinder, {p.position.x, 0.02f, p.position.z}, {0.6f, 0.02f, 0.6f},
                    Theme::SWATCHES[i]);
    }
    GameObject* cube = b.MakeShape(PrimitiveType::Cube, STEPS[0].position, STEPS[0].scale, Theme::ACCENT);
    GameObject* rig1 = GameObject::Create("SimpleTransformer");
    auto* stepper = rig1->AddComponent<SimpleTransformer>();
    // This transformer works on one fixed target, while the mover below is given its target with
    // each call.
    stepper->SetTarget(cube->transform());
    stepper->SetInfos(steps);
    stepper->SetCurves(curves1);

    // The Bézier move: from the start preset towards the middle one, landing on the end one.
    GameObject* rig2 = GameObject::Create("SimpleTransformer2");
    auto* mover = rig2->AddComponent<SimpleTransformer2>();
    // StartBezier asks for these three keys by name, so they must be spelled the same there.
    mover->SetInfos({MakePreset(b, "start", BEZIER_START), MakePreset(b, "middle", BEZIER_MIDDLE),
                     MakePreset(b, "end", BEZIER_END)});
    std::vector<SimpleTransformer2::CurveInfo> curves2;
    // Each transformer class has its own CurveInfo type, so the entries are rebuilt field by
    // field.
    for (const auto& c : curves1) curves2.push_back({c.Key, c.Curve});
    mover->SetCurves(std::move(curves2));
    // Includes both ends, t 0 and t 1. The curve is drawn towards the middle point without
    // touching it: at t 0.5 its height is 0.25 * 0.4 + 0.5 * 6.5 + 0.25 * 0.4 = 3.45, well under
    // 6.5.
    for (int i = 0; i <= PATH_DOTS; ++i) {
        const float t = static_cast<float>(i) / PATH_DOTS;
        b.MakeShape(PrimitiveType::Sphere, SimpleTransformer2::LerpBezier(BEZIER_START, BEZIER_MIDDLE, BEZIER_END, t),
                    {0.12f, 0.12f, 0.12f}, Theme::SWATCHES[4]);
    }
    // The control polygon, fainter, and the three points.
    for (int i = 1; i < 12; ++i) {
        const float t = static_cast<float>(i) / 12;
        b.MakeShape(PrimitiveType::Sphere, Vector3::Lerp(BEZIER_START, BEZIER_MIDDLE, t), {0.06f, 0.06f, 0.06f},
                    Theme::PANEL_LINE);
        b.MakeShape(PrimitiveType::Sphere, Vector3::Lerp(BEZIER_MIDDLE, BEZIER_END, t), {0.06f, 0.06f, 0.06f},
                    Theme::PANEL_LINE);
    }
    for (const Vector3& p : {BEZIER_START, BEZIER_MIDDLE, BEZIER_END}) {
        b.MakeShape(PrimitiveType::Cube, p, {0.3f, 0.3f, 0.3f}, Theme::SWATCHES[5]);
    }
    GameObject* ball = b.MakeShape(PrimitiveType::Sphere, BEZIER_START, {0.7f, 0.7f, 0.7f}, Theme::SWATCHES[0]);

    // The shake: a bell on its origin disc, with a trail of where it has been.
    b.MakeShape(PrimitiveType::Cylinder, {SHAKE_ORIGIN.x, 0.02f, SHAKE_ORIGIN.z}, {1.6f, 0.02f, 1.6f},
                Theme::SWATCHES[2]);
    GameObject* bell = b.MakeShape(PrimitiveType::Cylinder, SHAKE_ORIGIN, {0.9f, 0.9f, 0.9f}, Theme::SWATCHES[6]);
    auto* show = b.Host()->gameObject()->AddComponent<TransformerShow>();
    // All the dots start on one spot above the resting bell and spread out once it shakes.
    for (int i = 0; i < TRAIL; ++i) {
        show->trail.emplace_back(b.MakeShape(PrimitiveType::Sphere, SHAKE_ORIGIN + Vector3(0, 0.95f, 0),
                                             {0.1f, 0.1f, 0.1f}, Theme::ACCENT)
                                     ->transform());
    }
    show->stepper = stepper;
    show->mover = mover;
    show->ball = ball->transform();
    show->bell = bell->transform();

    // Under each station, what it does now.
    RectTransform* content = b.Content();
    constexpr float W = 240, H = 70, GAP = 14;
    // Builds one card and returns its third label, which is empty, for TransformerShow to write
    // to. Both anchors are at the bottom left, so the cards keep to that corner; column 1 starts
    // at x 16 + 254 = 270.
    auto card = [&](int column, const char* title, const char* about) {
        const float x = 16 + column * (W + GAP);
        Image* panel = PageBuilder::MakePanel(title, content, Box{{0, 0}, {0, 0}, {x, 16}, {x + W, 16 + H}},
                                              Color(0.106f, 0.118f, 0.149f, 0.88f));
        RectTransform* rect = panel->rectTransform();
        PageBuilder::MakeLabel(rect, Box::TopLeft(12, 6, W - 24, 20), title, 14, Theme::ACCENT)
            ->SetFontStyle(FontStyle::Bold);
        PageBuilder::MakeLabel(rect, Box::TopLeft(12, 27, W - 24, 18), about, 12, Theme::TEXT_DIM);
        return PageBuilder::MakeLabel(rect, Box::TopLeft(12, 46, W - 24, 18), "", 12, Theme::TEXT);
    };
    // The 4 is written by hand and has to follow the length of STEPS.
    show->stepLine = card(0, "SimpleTransformer", "steps through 4 presets");
    // The escape for the accented letter ends at the "z", which is not a hex digit.
    show->bezierLine = card(1, "SimpleTransformer2", "B\xC3\xA9zier: start \xE2\x86\x92 middle \xE2\x86\x92 end");
    // The 7 repeats the count passed to Shake.
    show->shakeLine = card(2, "SimpleTransformer2", "shake: 7 legs, ends on its origin");
}

}  // namespace

// Placed outside the unnamed namespace, after Build has been defined.
GALLERY_PAGE("transformers", "Keyed transformers",
             "SimpleTransformer steps a cube through presets; SimpleTransformer2 flies a B\xC3\xA9zier path and shakes.",
             Build)
