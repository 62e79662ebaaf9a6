/*
 * Builds game objects, components and interface rectangles in code and writes them, with the
 * meshes and materials they name, as JSON. A builder makes an object with Obj or Ui, then Add
 * sends its fields through Set into the component's own VisitFields. R() both produces a reference
 * and records the object in a shared context, so it must run before the Set that uses the
 * reference, and ForgetObjects must empty that context once the objects die. The palette of
 * material names is a second shared state; it lasts for the whole run and so spans scenes.
 */
#include "tools/bake/SceneKit.h"

#include "tools/bake/Bake.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "engine/core/DocumentContext.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

using namespace engine;

namespace bake {

namespace {

// The objects R() has named, by instance id: what Set() resolves references against.
DocumentContext& Known() {
    static DocumentContext context = [] {
        DocumentContext c;
        c.file = "bake";
        return c;
    }();
    return context;
}

// Maps a material name to its colour and unlit flag. It outlives single scenes: a name repeated in
// a later scene is checked against this entry, and its file isn't written again.
std::map<std::string, std::pair<Color, bool>>& Palette() {
    static std::map<std::string, std::pair<Color, bool>> palette;
    return palette;
}

// Clamps each channel to 0..1 and rounds it to a byte: 0.5 gives 127.5, which becomes 128 and
// prints as 80. The text takes ten characters with its terminator, so the buffer of 16 has room.
std::string Hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

bool WriteJson(const json& doc, const std::filesystem::path& file, std::string& error) {
    return WriteBytes(file, doc.dump(1) + "\n", error);
}

json Mesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    json v = json::array();
    for (const Vector3& p : vertices) v.push_back(V(p));
    return {{"vertices", v}, {"triangles", triangles}};
}

// Flat-shaded faces: every triangle gets its own three vertices.
json FlatMesh(const std::vector<Vector3>& corners, const std::vector<int>& faces) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int i : faces) {
        triangles.push_back(static_cast<int>(vertices.size()));
        vertices.push_back(corners[static_cast<std::size_t>(i)]);
    }
    return Mesh(vertices, triangles);
}

// A gable roof: a prism over the unit square, ridge along x, height 1.
json RoofMesh() {
    // Corners 0 to 3 are the base, 4 and 5 the ends of the ridge. The eight triangles become 24
    // vertices.
    const std::vector<Vector3> c = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                                    {-0.5f, 1, 0},     {0.5f, 1, 0}};
    // Clockwise seen from outside (the engine's front faces, as the cube's).
    return FlatMesh(c, {0, 4, 5, 0, 5, 1,   // front slope (-z)
                        2, 5, 4, 2, 4, 3,   // back slope (+z)
                        0, 3, 4,            // left gable
                        1, 5, 2,            // right gable
                        0, 1, 2, 0, 2, 3});  // bottom
}

// A cone of 8 sides, base radius 0.5 at y = 0, apex at y = 1 (or pointing down for the pin).
json ConeMesh(bool down) {
    std::vector<Vector3> c;
    const int sides = 8;
    for (int i = 0; i < sides; ++i) {
        // The ring starts at +z and goes towards +x: i = 0 gives x = 0, z = 0.5, and i = 2, a
        // quarter turn, gives x = 0.5, z = 0.
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(sides);
        c.push_back({0.5f * std::sin(a), down ? 1.0f : 0.0f, 0.5f * std::cos(a)});
    }
    // The faces address the apex as index sides (8) and the base centre as sides + 1 (9), so these
    // two pushes must follow the ring in this order.
    c.push_back({0, down ? 0.0f : 1.0f, 0});  // apex
    c.push_back({0, down ? 1.0f : 0.0f, 0});  // base centre
    std::vector<int> faces;
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        if (!down) {
            faces.insert(faces.end(), {i, sides, j, j, sides + 1, i});
        } else {
            faces.insert(faces.end(), {j, sides, i, i, sides + 1, j});
        }
    }
    return FlatMesh(c, faces);
}

}  // namespace

void ForgetObjects() { Known().objectsById.clear(); }

// A null pointer becomes JSON null and isn't recorded. The const_cast is there because the context
// stores plain Object pointers; nothing here changes the object.
json R(const Object* object) {
    if (object == nullptr) return nullptr;
    Known().objectsById[object->GetInstanceID()] = const_cast<Object*>(object);
    return {{"ref", object->GetInstanceID()}};
}

json R(const Object& object) { return R(&object); }

json Refs(const std::vector<Object*>& objects) {
    json list = json::array();
    for (Object* o : objects) list.push_back(R(o));
    return list;
}

json V(const Vector3& v) { return {v.x, v.y, v.z}; }
json V(const Vector2& v) { return {v.x, v.y}; }
json C(const Color& c) { return Hex(c); }

// The failure test comes after Finish so that it covers what Finish reports as well. The exception
// names the object, and Fresh in Scenes.cpp turns it into the bake's error text.
void Set(Component* component, const json& fields) {
    JsonReadVisitor visitor(fields, "fields", Known());
    component->VisitFields(visitor);
    visitor.Finish();
    if (visitor.failed()) {
        throw std::runtime_error(component->gameObject()->name() + ": " + visitor.error());
    }
}

GameObject* Obj(const std::string& name, GameObject* parent, const Vector3& position, const Vector3& euler,
                const Vector3& scale) {
    GameObject* go = GameObject::Create(name);
    if (parent != nullptr) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(scale);
    return go;
}

GameObject* Shape(const std::string& name, GameObject* parent, const std::string& mesh, const std::string& material,
                  const Vector3& position, const Vector3& scale, const Vector3& euler) {
    GameObject* go = Obj(name, parent, position, euler, scale);
    Add<MeshFilter>(go, {{"mesh", "Meshes/" + mesh}});
    Add<MeshRenderer>(go, {{"materials", json::array({material})}});
    return go;
}

std::string Paint(const std::string& name, const Color& color, bool unlit) {
    auto [it, added] = Palette().try_emplace(name, color, unlit);
    // Colours are compared as text, so a difference too small to change a byte counts as the same
    // colour. Reusing a name with another colour or unlit flag throws, since both would share one
    // file.
    if (!added && (Hex(it->second.first) != Hex(color) || it->second.second != unlit)) {
        throw std::runtime_error("two colours named " + name);
    }
    if (added) {
        json doc = {{"color", Hex(color)}};
        if (unlit) doc["unlit"] = true;
        std::string error;
        if (!WriteJson(doc, Resources::Root() / "resources" / "Materials" / (name + ".json"), error)) {
            throw std::runtime_error(error);
        }
    }
    return "Materials/" + name;
}

bool WriteMeshes(const std::filesystem::path& assets, std::string& error) {
    const std::filesystem::path dir = assets / "resources" / "Meshes";
    for (const char* p : {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"}) {
        if (!WriteJson({{"primitive", p}}, dir / (std::string(p) + ".mesh.json"), error)) return false;
    }
    return WriteJson(RoofMesh(), dir / "Roof.mesh.json", error) &&
           WriteJson(ConeMesh(false), dir / "Cone.mesh.json", error) &&
           WriteJson(ConeMesh(true), dir / "Pin.mesh.json", error);
}

Rt Centered(Vector2 position, Vector2 size) {
    Rt rt;
    rt.position = position;
    rt.size = size;
    return rt;
}

// With the anchors on the parent's corners, size is the difference from the parent's own: an inset
// of 10 gives -20, which is 10 less at each edge.
Rt Stretch(float inset) {
    Rt rt;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.size = {-2.0f * inset, -2.0f * inset};
    return rt;
}

// Both anchors share one point, so size is absolute. Anchor and pivot {1, 1} with position {-20,
// -20} put the rectangle's top right corner 20 in from the parent's.
Rt Anchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    Rt rt;
    rt.anchorMin = rt.anchorMax = anchor;
    rt.position = position;
    rt.size = size;
    rt.pivot = pivot;
    return rt;
}

// Size and position go in last because they are measured against the anchors and the pivot.
GameObject* Ui(const std::string& name, GameObject* parent, const Rt& rt) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<RectTransform>();
    if (parent != nullptr) r->SetParent(parent->transform(), false);
    r->SetAnchorMin(rt.anchorMin);
    r->SetAnchorMax(rt.anchorMax);
    r->SetPivot(rt.pivot);
    r->SetSizeDelta(rt.size);
    r->SetAnchoredPosition(rt.position);
    return go;
}

GameObject* Panel(const std::string& name, GameObject* parent, const Rt& rt, const Color& color,
                  const std::string& sprite) {
    GameObject* go = Ui(name, parent, rt);
    // Panels let pointer hits through by default; one used as a button has to turn raycastTarget
    // back on.
    json fields = {{"color", C(color)}, {"raycastTarget", false}};
    if (!sprite.empty()) {
        // Pictures with 9-slice borders stretch by their borders.
        std::shared_ptr<Sprite> picture = Resources::Load<Sprite>(sprite);
        if (!picture) throw std::runtime_error(name + ": no sprite at " + sprite);
        fields["sprite"] = sprite;
        fields["type"] = picture->border().sqrMagnitude() > 0.0f ? "Sliced" : "Simple";
    }
    Add<Image>(go, fields);
    return go;
}

GameObject* Label(const std::string& name, GameObject* parent, const Rt& rt, const std::string& text, float size,
                  const Color& color, const std::string& alignment, bool bold) {
    GameObject* go = Ui(name, parent, rt);
    Add<TextLabel>(go, {{"text", text},
                        {"fontSize", size},
                        {"color", C(color)},
                        {"alignment", alignment},
                        {"fontStyle", bold ? "Bold" : "Normal"},
                        {"enableWordWrapping", false},
                        {"raycastTarget", false}});
    return go;
}

// A match of 0.5 weighs width and height equally. At 1440 x 2560 both are twice the reference, so
// everything is drawn at double size.
GameObject* OverlayCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    Add<Canvas>(go, {{"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", sortingOrder}});
    Add<CanvasScaler>(go, {{"uiScaleMode", "ScaleWithScreenSize"},
                           {"referenceResolution", V(Vector2(720, 1280))},
                           {"matchWidthOrHeight", 0.5f}});
    go->AddComponent<GraphicRaycaster>();
    return go;
}

bool WriteDocument(const std::vector<GameObject*>& roots, const std::filesystem::path& file, std::string& error) {
    DocumentContext context;
    json doc = SceneDocument::Write(roots, context);
    // The first warning counts as a failure and nothing is written; the comma expression stores
    // the message and then yields false.
    if (!context.warnings.empty()) return error = file.string() + ": " + context.warnings.front(), false;
    return WriteJson(doc, file, error);
}

}  // namespace bake
