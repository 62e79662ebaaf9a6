/*
 * Builds a small playable scene out of engine primitives, two behaviours and an optional canvas.
 * Build creates the camera, the light and the shapes, attaching Spinner to the cube and DragMover
 * to the capsule; from there the engine drives them, Spinner through coroutines and DragMover
 * through its per-frame Update. The canvas comes last and brings the EventSystem that DragMover
 * asks whether the pointer is on the UI, so that pressing the button does not also drag the
 * capsule.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace ringaway_app {

namespace {

// Turns its object at a steady rate and reports once per simulated second.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 90.0f;

    void Awake() override {
        // Turning and reporting run as two separate coroutines, so the one-second waits of the
        // report never hold up the rotation.
        StartCoroutine(Turn());
        StartCoroutine(Report());
    }

private:
    Routine Turn() {
        for (;;) {
            // Scaled by the frame time, so the speed does not depend on the frame rate: at 90
            // degrees per second a frame of 1/60 s turns 1.5 degrees. Without the yield that
            // follows, this loop would never return.
            transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0));
            co_yield nullptr;
        }
    }

    Routine Report() {
        for (;;) {
            co_yield WaitForSeconds(1.0f);
            Vector3 f = transform()->forward();
            std::printf("t=%5.2fs frame=%4d yaw=%6.1f forward=(%5.2f, %5.2f, %5.2f)\n", Time::time(),
                        Time::frameCount(), transform()->eulerAngles().y, f.x, f.y, f.z);
            // Flushed per line so that a reader on a pipe sees each report at once, not when the
            // buffer fills.
            std::fflush(stdout);
        }
    }
};

// Moves its object over the ground: a drag moves it to the point under the
// pointer; the arrow keys and WASD push it.
class DragMover : public Behaviour {
public:
    float speed = 4.0f;

    // Keys are applied first and a drag afterwards; the drag replaces the position outright, so it
    // wins when both are used in one frame. The limits come last and hold for either.
    void Update() override {
        Vector3 p = transform()->position();
        Vector3 push;
        if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) push.x -= 1;
        if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) push.x += 1;
        if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) push.z += 1;
        if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) push.z -= 1;
        // Normalized so that two keys at once, such as up and right with (1, 0, 1), move no faster
        // than one; opposite keys cancel out.
        p += push.normalized() * speed * Time::deltaTime();
        Camera* cam = Camera::main();
        EventSystem* events = EventSystem::current();
        // With no EventSystem, as in a scene built without UI, the pointer counts as off the UI
        // and drags still work.
        bool overUI = events && events->IsPointerOverGameObject();
        if (cam && Input::GetMouseButton(0) && !overUI) {
            Ray ray = cam->ScreenPointToRay(Input::mousePosition());
            // Where the ray meets the ground (y = 0.5, the object's centre height).
            if (std::fabs(ray.direction().y) > 1e-4f) {
                // Solves origin.y + t * direction.y = 0.5: from a height of 9 with a direction.y
                // of -0.5, t is 17. A negative t means the ground lies behind the ray, as when it
                // points upward, and the position is left alone.
                float t = (0.5f - ray.origin().y) / ray.direction().y;
                if (t > 0) p = ray.GetPoint(t);
            }
        }
        p.x = Mathf::Clamp(p.x, -4.5f, 4.5f);
        p.z = Mathf::Clamp(p.z, -4.5f, 4.5f);
        p.y = 0.5f;
        transform()->SetPosition(p);
    }
};

std::shared_ptr<Material> Paint(const Color& c) { return Material::Create(c); }

MeshRenderer* Shape(PrimitiveType type, const char* name, const Vector3& at, const Vector3& scale, const Color& c) {
    GameObject* go = Primitives::Create(type);
    go->SetName(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(Paint(c));
    return r;
}

RectTransform* UiObject(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    return rt;
}

void BuildUI() {
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(Vector2(720, 1280));
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<GraphicRaycaster>();
    Transform* canvas = canvasObject->transform();

    RectTransform* titleRt = UiObject("Title", canvas);
    // Anchored across the parent's full width, so the -40 is a margin: 680 wide in a canvas of
    // 720.
    titleRt->SetAnchorMin(Vector2(0, 1));
    titleRt->SetAnchorMax(Vector2(1, 1));
    titleRt->SetSizeDelta(Vector2(-40, 120));
    titleRt->SetAnchoredPosition(Vector2(0, -90));
    auto* title = titleRt->gameObject()->AddComponent<TextLabel>();
    title->SetText("Ringaway <color=#ffd24aff>engine demo</color>\n<size=60%>drag or use the arrow keys</size>");
    title->SetFontSize(52);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color::white());

    RectTransform* buttonRt = UiObject("Button", canvas);
    // Both anchors are one point, so here the size delta is the real size.
    buttonRt->SetAnchorMin(Vector2(0.5f, 0));
    buttonRt->SetAnchorMax(Vector2(0.5f, 0));
    buttonRt->SetSizeDelta(Vector2(360, 110));
    buttonRt->SetAnchoredPosition(Vector2(0, 120));
    auto* image = buttonRt->gameObject()->AddComponent<Image>();
    image->SetColor(Color(0.18f, 0.45f, 0.85f, 1.0f));
    auto* button = buttonRt->gameObject()->AddComponent<Button>();

    RectTransform* labelRt = UiObject("Label", buttonRt);
    labelRt->SetAnchorMin(Vector2(0, 0));
    labelRt->SetAnchorMax(Vector2(1, 1));
    labelRt->SetSizeDelta(Vector2(0, 0));
    auto* label = labelRt->gameObject()->AddComponent<TextLabel>();
    label->SetText("Ring the bell");
    label->SetFontSize(44);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Leaves the pointer to the button's image underneath.
    label->SetRaycastTarget(false);

    // The handler outlives this function: the counter is shared into it, and the label is looked
    // up through a Ref on each click and skipped once gone.
    Ref<TextLabel> labelRef(label);
    auto clicks = std::make_shared<int>(0);
    button->onClick().Add([labelRef, clicks] {
        ++*clicks;
        if (TextLabel* l = labelRef.get()) l->SetText("Rung " + std::to_string(*clicks) + (*clicks == 1 ? " time" : " times"));
    });
}

}  // namespace

void DemoScene::Build(float spinnerDegreesPerSecond, bool withUI) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.55f, 0.72f, 0.9f, 1.0f));
    cameraObject->transform()->SetPosition(Vector3(0, 9, -11));
    cameraObject->transform()->LookAt(Vector3(0, 0, 0.5f));

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->SetIntensity(0.9f);
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));

    Shape(PrimitiveType::Plane, "Ground", Vector3(0, 0, 0), Vector3::one(), Color(0.35f, 0.62f, 0.3f));
    // Turn reads the rate every frame, so it may be set after AddComponent, even if Awake has
    // already started the coroutine.
    Shape(PrimitiveType::Cube, "Red Cube", Vector3(0, 0.75f, 2), Vector3(1.5f, 1.5f, 1.5f), Color::red())
        ->gameObject()
        ->AddComponent<Spinner>()
        ->degreesPerSecond = spinnerDegreesPerSecond;
    const Color sphereColors[] = {Color(1.0f, 0.85f, 0.2f), Color(0.9f, 0.4f, 0.8f), Color(0.3f, 0.8f, 0.9f)};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -3, 0 and 3.
        Shape(PrimitiveType::Sphere, "Sphere", Vector3(-3.0f + 3.0f * static_cast<float>(i), 0.6f, 4.0f),
              Vector3(1.2f, 1.2f, 1.2f), sphereColors[i]);
    }
    // Starts at y = 0.5, the height DragMover holds it at.
    Shape(PrimitiveType::Capsule, "Player", Vector3(0, 0.5f, -2), Vector3(0.6f, 0.5f, 0.6f), Color(1, 1, 1))
        ->gameObject()
        ->AddComponent<DragMover>();
    if (withUI) BuildUI();
}

}  // namespace ringaway_app
