// The camera controller touring named poses, with rotation components on
// the props and on the UI.

#include <cstdio>
#include <string>
#include <vector>

#include "Nimbrel/UI/v1/UISimpleRotation.h"
#include "Nimbrel/Util/SimpleCC/CameraController.h"
#include "Nimbrel/Util/SimpleCC/CameraInfo.h"
#include "Nimbrel/Util/SimpleRotation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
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
using Velmora::Util::SimpleRotation;
using Velmora::Util::SimpleCC::CameraController;
using Velmora::Util::SimpleCC::CameraInfo;

// Builds a small town from primitive shapes and sends the main camera round it between named
// poses. Build turns each entry of POSES into a marker object and hands the markers, with a set of
// named easing curves, to a CameraController. CameraTour then asks for moves by key, either from
// the timed TOUR list or on a click on a panel row, and both ways go through Go. The index into
// POSES ties the tour legs, the panel rows and the highlight together, so reordering that table
// changes where the tour goes.
struct Pose {
    const char* key;
    Vector3 position;
    Vector3 target;
    float fieldOfView;  // 0: a bare transform, which keeps the camera's field of view
};

// Entry 0 is where the page opens and where the tour's last leg returns, so the round closes
// without a jump. On the tour "street" follows "close-up" and so keeps its narrow 30 degrees.
const Pose POSES[] = {
    {"overview", {0, 13, -17}, {0, 0, 2}, 52},
    {"street", {-11, 1.6f, -2.2f}, {4, 2, 1.5f}, 0},
    {"close-up", {-1, 4.5f, -6}, {5.5f, 3.8f, 5}, 30},
    {"top", {0, 27, -0.5f}, {0, 0, 0}, 58},
};

struct Leg {
    // An index into POSES: the first leg's 2 is "close-up".
    int pose;
    // Must match a name given to SetCurveInfos in Build.
    const char* curve;
    float duration;
};

// The tour: where to, along which curve, how long; then a pause.
const Leg TOUR[] = {
    {2, "ease-in-out", 2.0f}, {1, "overshoot", 2.5f}, {3, "linear", 2.0f}, {0, "ease-in-out", 2.5f},
};
constexpr float PAUSE = 1.0f;

// Drives the controller through the tour and shows where it goes.
class CameraTour : public Behaviour {
    ENGINE_CLASS(CameraTour, Behaviour)
public:
    Ref<CameraController> controller;
    // rows[i] belongs to POSES[i]; Go compares the two indices to find the row to highlight.
    std::vector<Ref<Image>> rows;
    Ref<TextLabel> status;
    Ref<TextLabel> fieldOfView;
    Ref<GameObject> spinner;

    // Shared by the tour and the row buttons. It restarts wait_ but leaves next_ alone, so a click
    // only delays the tour: after a 1.5 s move and the pause, 2.5 s in all, the leg that was due
    // next follows.
    void Go(int pose, const char* curve, float duration) {
        controller->CameraMoveTo(POSES[pose].key, curve, duration);
        char line[96];
        std::snprintf(line, sizeof line, "to <b>%s</b>   %s, %.1f s", POSES[pose].key, curve, duration);
        if (status) status->SetText(line);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]) rows[i]->SetColor(static_cast<int>(i) == pose ? gallery::Theme::SELECTED : gallery::Theme::PANEL);
        }
        wait_ = duration + PAUSE;
    }

    // Places the camera without a curve and sets the same readouts as Go, then waits only the
    // pause, as there is no move to sit out.
    void Start() override {
        controller->CameraMoveToImmediate(POSES[0].key);
        if (status) status->SetText(std::string("at <b>") + POSES[0].key + "</b>, at once");
        if (!rows.empty() && rows[0]) rows[0]->SetColor(gallery::Theme::SELECTED);
        wait_ = PAUSE;
    }

    void Update() override {
        if (!controller) return;
        wait_ -= Time::deltaTime();
        if (wait_ <= 0.0f) {
            const Leg& leg = TOUR[next_];
            // Wraps after the last leg: with four legs next_ runs 0, 1, 2, 3, 0.
            next_ = (next_ + 1) % static_cast<int>(std::size(TOUR));
            Go(leg.pose, leg.curve, leg.duration);
        }
        if (spinner) spinner->SetActive(controller->IsMoving());
        if (fieldOfView) {
            // Read from the camera itself on each update, so the label follows the value while a
            // move changes it.
            if (Camera* camera = Camera::main()) {
                char line[48];
                std::snprintf(line, sizeof line, "field of view %.1f\xC2\xB0", camera->fieldOfView());
                fieldOfView->SetText(line);
            }
        }
    }

private:
    int next_ = 0;
    float wait_ = 0.0f;
};

// The parts are children of an empty object, so their coordinates are local and one turn moves the
// whole house. The walls are 3 high with their centre at 1.5, which puts their foot on the ground.
void House(PageBuilder& b, Vector3 at, Color walls, Color roof, float turn) {
    GameObject* house = b.MakeEmpty("House", at);
    house->transform()->SetRotation(Quaternion::Euler(0, turn, 0));
    b.MakeShape(PrimitiveType::Cube, {0, 1.5f, 0}, {4, 3, 4}, walls, house->transform());
    // A cube on its edge makes the gable. Its diagonal is 2.9 x 1.414, about 4.1, just wider than
    // the 4 of the walls, and its lower half sinks into them; the depth of 3.9 keeps that half's
    // ends hidden inside.
    GameObject* top = b.MakeShape(PrimitiveType::Cube, {0, 3, 0}, {2.9f, 2.9f, 3.9f}, roof, house->transform());
    top->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    // The door's centre lies just beyond the wall face at z = -2, so it stands out instead of
    // flickering in the same plane.
    b.MakeShape(PrimitiveType::Cube, {0, 0.9f, -2.01f}, {1.0f, 1.8f, 0.05f}, {0.38f, 0.24f, 0.16f, 1}, house->transform());
}

// The trunk's centre height equals its y scale, which stands a cylinder two units tall on the
// ground. At size 1 it ends at 1.6, while the crown spans 1.2 to 3.2, so the two overlap without a
// gap.
void Tree(PageBuilder& b, Vector3 at, float size) {
    b.MakeShape(PrimitiveType::Cylinder, at + Vector3(0, 0.8f * size, 0), Vector3(0.35f, 0.8f, 0.35f) * size,
                {0.45f, 0.30f, 0.18f, 1});
    b.MakeShape(PrimitiveType::Sphere, at + Vector3(0, 2.2f * size, 0), Vector3(2, 2, 2) * size,
                {0.30f, 0.62f, 0.32f, 1});
}

SimpleRotation* Spin(GameObject* go, bool x, bool y, bool z, Vector3 speeds) {
    auto* r = go->AddComponent<SimpleRotation>();
    r->SetEnableX(x);
    r->SetEnableY(y);
    r->SetEnableZ(z);
    r->SetSpeedX(speeds.x);
    r->SetSpeedY(speeds.y);
    r->SetSpeedZ(speeds.z);
    return r;
}

void Build(PageBuilder& b) {
    b.MakeCamera(POSES[0].position, POSES[0].target, POSES[0].fieldOfView);
    b.MakeSun({48, -35, 0});

    // The town.
    b.MakeShape(PrimitiveType::Plane, {0, 0, 0}, {4, 1, 4}, {0.50f, 0.76f, 0.42f, 1});
    // Thin slabs at stepped heights keep the surfaces from fighting for the same depth: the road's
    // top is at 0.02, that of the dashes at 0.035.
    b.MakeShape(PrimitiveType::Cube, {0, 0.01f, -1}, {40, 0.02f, 4}, {0.62f, 0.62f, 0.66f, 1});
    for (int i = -4; i <= 4; ++i) {
        b.MakeShape(PrimitiveType::Cube, {i * 4.0f, 0.025f, -1}, {1.6f, 0.02f, 0.18f}, {0.96f, 0.96f, 0.92f, 1});
    }
    House(b, {-7, 0, 5}, {0.96f, 0.90f, 0.78f, 1}, {0.85f, 0.33f, 0.30f, 1}, 0);
    House(b, {-1, 0, 6}, {0.80f, 0.88f, 0.96f, 1}, {0.33f, 0.45f, 0.72f, 1}, 0);
    House(b, {11.5f, 0, 8}, {0.98f, 0.85f, 0.62f, 1}, {0.55f, 0.38f, 0.26f, 1}, -20);
    Tree(b, {3, 0, 9}, 1.0f);
    Tree(b, {-11, 0, 9}, 1.2f);
    Tree(b, {1, 0, -6.5f}, 0.9f);
    Tree(b, {9, 0, -7}, 1.1f);

    // A windmill whose sails turn about their local z, and a spinning beacon.
    b.MakeShape(PrimitiveType::Cylinder, {5.5f, 2.5f, 5.5f}, {0.8f, 2.5f, 0.8f}, {0.93f, 0.93f, 0.90f, 1});
    GameObject* hub = b.MakeShape(PrimitiveType::Sphere, {5.5f, 4.6f, 4.9f}, {0.5f, 0.5f, 0.5f}, {0.4f, 0.4f, 0.45f, 1});
    for (int i = 0; i < 2; ++i) {
        // Two bars crossing at 45 and 135 degrees give four arms. As children of the hub they turn
        // with it and take on its scale of 0.5, so the length of 9 shows as 4.5.
        GameObject* sail = b.MakeShape(PrimitiveType::Cube, {0, 0, -0.3f}, {0.7f, 9.0f, 0.1f},
                                       {0.98f, 0.72f, 0.30f, 1}, hub->transform());
        sail->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45.0f + 90.0f * i));
    }
    Spin(hub, false, false, true, {0, 0, 60});
    b.MakeShape(PrimitiveType::Cylinder, {8, 0.4f, 1.8f}, {1.2f, 0.4f, 1.2f}, {0.35f, 0.36f, 0.42f, 1});
    GameObject* beacon = b.MakeShape(PrimitiveType::Cube, {8, 1.7f, 1.8f}, {1.1f, 1.1f, 1.1f}, gallery::Theme::SWATCHES[6]);
    beacon->transform()->SetRotation(Quaternion::Euler(35, 0, 45));
    Spin(beacon, true, true, false, {40, 90, 0});

    // The poses: a CameraInfo carries a field of view, a bare transform keeps the camera's.
    std::vector<CameraController::CameraData> poses;
    for (const Pose& pose : POSES) {
        GameObject* mark = b.MakeEmpty(std::string("Pose ") + pose.key, pose.position);
        // The target must differ from the position to give a direction. "top" stands half a unit
        // off the vertical, because a view straight along the up axis would leave the roll
        // undefined.
        mark->transform()->SetRotation(Quaternion::LookRotation(pose.target - pose.position));
        CameraController::CameraData data;
        data.Key = pose.key;
        if (pose.fieldOfView > 0) {
            auto* info = mark->AddComponent<CameraInfo>();
            info->SetFieldOfView(pose.fieldOfView);
            data.InfoCollector = info;
        } else {
            data.Transform = mark->transform();
        }
        poses.push_back(data);
        // A little camera a step behind the pose, seen from the other poses.
        GameObject* body = b.MakeShape(PrimitiveType::Cube, {0, 0, -1.2f}, {0.7f, 0.5f, 0.9f}, {0.18f, 0.19f, 0.23f, 1},
                                       mark->transform());
        // Turned about x so that the cylinder's long axis points along the view, like a lens on
        // the front of the body.
        b.MakeShape(PrimitiveType::Cylinder, {0, 0, 0.6f}, {0.4f, 0.25f, 0.4f}, gallery::Theme::ACCENT, body->transform())
            ->transform()
            ->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    }

    GameObject* rig = GameObject::Create("Camera Controller");
    // Inactive until the poses and curves are in place, so that the controller does not start up
    // without them.
    rig->SetActive(false);
    auto* controller = rig->AddComponent<CameraController>();
    controller->SetCameraInfos(std::move(poses));
    // Each curve starts at 0 and ends at 1, the full way to the pose. "overshoot" reaches 1.12 at
    // 0.7 of the time, 12% past the target, and then settles back.
    controller->SetCurveInfos({
        {"linear", AnimationCurve::Linear(0, 0, 1, 1)},
        {"ease-in-out", AnimationCurve::EaseInOut(0, 0, 1, 1)},
        {"overshoot", AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(0.7f, 1.12f, 0, 0), Keyframe(1, 1, 0, 0)})},
    });
    rig->SetActive(true);
    auto* tour = rig->AddComponent<CameraTour>();
    // CameraTour's Start uses the controller straight away, so this must be set before Start runs.
    tour->controller = controller;

    // The panel: the poses (click one to go there), the move, the field of view.
    RectTransform* content = b.Content();
    constexpr float W = 250, ROW = 26;
    // With four poses this is 58 + 104 + 40 = 202; another pose makes the panel one row taller.
    const float height = 58 + ROW * static_cast<float>(std::size(POSES)) + 40;
    Image* panel = PageBuilder::MakePanel("Poses", content, Box{{0, 0}, {0, 0}, {16, 16}, {16 + W, 16 + height}},
                                          Color(0.106f, 0.118f, 0.149f, 0.88f));
    auto* rect = panel->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(14, 8, W - 60, 24), "CameraController", 15, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    // Turns while a move runs (UISimpleRotation).
    Image* spinner = PageBuilder::MakePanel("Spinner", rect, Box::TopLeft(W - 34, 12, 16, 16), gallery::Theme::ACCENT);
    spinner->gameObject()->AddComponent<Velmora::UI::UISimpleRotation>()->SetRotationSpeed(-270.0f);
    tour->spinner = spinner->gameObject();
    for (std::size_t i = 0; i < std::size(POSES); ++i) {
        const Pose& pose = POSES[i];
        Image* row = PageBuilder::MakePanel(pose.key, rect, Box::TopLeft(8, 36 + ROW * static_cast<float>(i), W - 16, ROW - 3),
                                            gallery::Theme::PANEL);
        row->SetRaycastTarget(true);
        auto* button = row->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(row);
        // Copied for the lambda, which runs on a later click, when the loop counter is gone.
        const int index = static_cast<int>(i);
        button->onClick().Add([tour, index] { tour->Go(index, "ease-in-out", 1.5f); });
        char info[48];
        if (pose.fieldOfView > 0) {
            std::snprintf(info, sizeof info, "CameraInfo %.0f\xC2\xB0", pose.fieldOfView);
        } else {
            std::snprintf(info, sizeof info, "Transform");
        }
        // Both labels fill the row with the same margins; the key keeps to the left and the info
        // is aligned right, so they share one line.
        PageBuilder::MakeLabel(row->rectTransform(), Box{{0, 0}, {1, 1}, {10, 0}, {-10, 0}}, pose.key, 14,
                               gallery::Theme::TEXT);
        PageBuilder::MakeLabel(row->rectTransform(), Box{{0, 0}, {1, 1}, {10, 0}, {-10, 0}}, info, 12,
                               gallery::Theme::TEXT_DIM, TextAnchor::MiddleRight);
        tour->rows.emplace_back(row);
    }
    // The first line under the rows: 36 + 104 + 4 = 144. The two labels end at 184, inside the
    // panel's 202.
    const float below = 36 + ROW * static_cast<float>(std::size(POSES)) + 4;
    tour->status = PageBuilder::MakeLabel(rect, Box::TopLeft(14, below, W - 28, 20), "", 13, gallery::Theme::TEXT);
    tour->fieldOfView = PageBuilder::MakeLabel(rect, Box::TopLeft(14, below + 20, W - 28, 20), "", 13,
                                               gallery::Theme::TEXT_DIM);
}

}  // namespace

GALLERY_PAGE("camera", "Camera controller",
             "CameraController eases the main camera between named poses; SimpleRotation spins the props.",
             Build)
