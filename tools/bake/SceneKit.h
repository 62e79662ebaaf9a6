#pragma once

// Small helpers for building scenes in code before writing them out as
// documents: objects with a pose, components with fields given as JSON, meshes
// and materials by resource path, and interface rectangles.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace bake {

using json = nlohmann::json;

// {"ref": id} for an object or component made here; Set() resolves it until
// ForgetObjects, called once those objects are gone.
json R(const engine::Object* object);
json R(const engine::Object& object);
json Refs(const std::vector<engine::Object*>& objects);
json V(const engine::Vector3& v);
json V(const engine::Vector2& v);
json C(const engine::Color& c);
void ForgetObjects();

// Assigns fields through the same reader the scene loader uses; throws on a bad field.
void Set(engine::Component* component, const json& fields);

template <class T>
T* Add(engine::GameObject* go, const json& fields = json::object()) {
    T* c = go->AddComponent<T>();
    if (!fields.empty()) Set(c, fields);
    return c;
}

engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr,
                        const engine::Vector3& position = {}, const engine::Vector3& euler = {},
                        const engine::Vector3& scale = engine::Vector3::one());

// A mesh ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Roof", "Cone", "Pin")
// painted with a palette colour (see Paint).
engine::GameObject* Shape(const std::string& name, engine::GameObject* parent, const std::string& mesh,
                          const std::string& material, const engine::Vector3& position,
                          const engine::Vector3& scale, const engine::Vector3& euler = {});

// A palette colour as a material: writes Materials/<name>.json under the
// resource root the first time, returns its resource path.
std::string Paint(const std::string& name, const engine::Color& color, bool unlit = false);
bool WriteMeshes(const std::filesystem::path& assets, std::string& error);

// An interface rectangle under `parent`.
struct Rt {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
};
Rt Centered(engine::Vector2 position, engine::Vector2 size);
Rt Stretch(float inset = 0.0f);
Rt Anchored(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
            engine::Vector2 pivot = {0.5f, 0.5f});

engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, const Rt& rt);
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, const Rt& rt,
                          const engine::Color& color, const std::string& sprite = "UI/Rounded");
engine::GameObject* Label(const std::string& name, engine::GameObject* parent, const Rt& rt, const std::string& text,
                          float size, const engine::Color& color, const std::string& alignment = "MiddleCenter",
                          bool bold = true);

// An overlay canvas scaled from 720 x 1280.
engine::GameObject* OverlayCanvas(const std::string& name, int sortingOrder);

bool WriteDocument(const std::vector<engine::GameObject*>& roots, const std::filesystem::path& file,
                   std::string& error);

}  // namespace bake
