/*
 * Turns a JSON document into live game objects and back. Create goes over the document in passes:
 * objects with their components, then parents, then field values, validation and active flags. The
 * later passes rely on the ids that the first one put into context.objectsById. An activation
 * batch is open throughout, and the first error destroys what was made and clears the roots. Write
 * numbers each object and component before it writes any fields, and leaves out layer, tag and
 * active flag when they equal the defaults Create starts from.
 */
#include "engine/core/SceneDocument.h"

#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/JsonWriteVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Carries one object from the first pass to the later ones. The json pointers refer into the
// document passed to Create and own nothing, so that document must stay unchanged until Create
// returns.
struct Made {
    GameObject* go;
    const json* node;
    std::string path;
    std::vector<std::pair<Component*, std::pair<const json*, std::string>>> fields;  // component, (fields, path)
};

// Holds the error of one Create call. Set keeps the first message and ignores later ones, and it
// returns false whatever happens, so a helper can report and leave with a single return statement.
// The context is held by reference and must outlive this object.
class Failure {
public:
    explicit Failure(const DocumentContext& c) : context(c) {}
    bool Set(const std::string& path, const std::string& message) {
        if (error.empty()) error = JsonFile::Message(context.file, path, message);
        return false;
    }
    const DocumentContext& context;
    std::string error;
};

// Rejects a node that has a key outside the allowed list, so a misspelt key such as "layr" is
// reported with its path instead of being silently ignored. The node must already be known to be
// an object.
bool CheckKeys(const json& node, std::initializer_list<const char*> allowed, const std::string& path, Failure& f) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) return f.Set(JsonFile::Child(path, it.key()), "unknown key '" + JsonFile::Printable(it.key()) + "'");
    }
    return true;
}

// Reads a key that may be absent: a missing key succeeds and leaves out as the caller set it, so
// the caller's initial value is the default. The type test passed as `is` must match T, because
// get<T>() runs straight after it. A key that is present with null fails the test like any other
// wrong type.
template <class T>
bool Optional(const json& node, const char* key, T& out, const std::string& path, Failure& f, bool (json::*is)() const,
              const char* what) {
    auto it = node.find(key);
    if (it == node.end()) return true;
    if (!((*it).*is)()) return f.Set(path + "/" + key, std::string("expected ") + what + ", got " + JsonMath::TypeName(*it));
    out = it->get<T>();
    return true;
}

// Enters the object under its document id, if it has one. Game objects, transforms and components
// share one id space: emplace does not replace an existing entry, so a component with id 4
// collides with a game object with id 4. A node without an id is valid, but nothing can refer to
// it.
bool RegisterId(const json& node, Object* object, const std::string& path, DocumentContext& context, Failure& f) {
    auto it = node.find("id");
    if (it == node.end()) return true;
    if (!it->is_number_integer()) return f.Set(path + "/id", "an id must be an integer");
    auto id = it->get<std::int64_t>();
    if (!context.objectsById.emplace(id, object).second) return f.Set(path + "/id", "duplicate id " + it->dump());
    return true;
}

// Creates the component named by "type" and hands its ownership to the game object; the returned
// pointer is only borrowed. The `transform` flag tells which slot is being read, and a type that
// doesn't fit the slot is refused before the game object is touched. On null the reason is already
// in f.
Component* MakeComponent(const json& node, const std::string& path, Failure& f, GameObject& go, bool transform) {
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) {
        f.Set(path + "/type", "a component needs a \"type\" name");
        return nullptr;
    }
    const auto* info = TypeRegistry::Find(type->get<std::string>());
    if (info == nullptr || info->kind != TypeRegistry::Kind::Component) {
        f.Set(path + "/type", "unknown component type '" + JsonFile::Printable(type->get<std::string>()) + "'");
        return nullptr;
    }
    std::unique_ptr<Component> c = info->createComponent();
    // The cast also matches types derived from Transform, so they too are accepted only in the
    // "transform" slot.
    const bool isTransform = dynamic_cast<Transform*>(c.get()) != nullptr;
    if (isTransform != transform) {
        f.Set(path + "/type", transform ? "'" + info->fullName + "' is not a transform type"
                                        : "a transform type belongs in \"transform\", not in \"components\"");
        return nullptr;
    }
    return go.AddComponent(std::move(c));
}

}  // namespace

bool SceneDocument::ReadFile(const std::filesystem::path& file, json& out, std::string& error) {
    return JsonFile::Read(file, out, error);
}

bool SceneDocument::Create(const json& document, DocumentContext& context, std::vector<GameObject*>& roots,
                           std::string& error) {
    Failure f(context);
    Engine& engine = Engine::Current();
    std::vector<Made> made;
    std::vector<Ref<GameObject>> created;

    // Every error path after this point returns through here. Objects go in reverse order of
    // creation, and the Ref yields null for one that was already destroyed along with an earlier
    // one.
    auto fail = [&]() {
        // Nothing half made stays; none of it was awake.
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            if (GameObject* go = it->get()) Object::DestroyImmediate(go);
        }
        roots.clear();
        error = f.error;
        return false;
    };

    engine.lifecycle().BeginActivationBatch();
    // Ends the batch on every way out. With `return fail()` the call runs before this destructor,
    // so the objects are destroyed while the batch is still open and activation is still held
    // back.
    struct Close {
        Engine& e;
        ~Close() { e.lifecycle().EndActivationBatch(); }
    } close{engine};

    if (!document.is_object()) {
        f.Set("", "a document must be an object with \"objects\"");
        return fail();
    }
    if (!CheckKeys(document, {"objects", "format"}, "", f)) return fail();
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        f.Set("/objects", "expected an array of objects");
        return fail();
    }

    // 1. Objects and components.
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const json& node = (*objects)[i];
        std::string path = "/objects/" + std::to_string(i);
        if (!node.is_object()) {
            f.Set(path, "expected an object, got " + JsonMath::TypeName(node));
            return fail();
        }
        if (!CheckKeys(node, {"id", "name", "layer", "tag", "active", "parent", "transform", "components"}, path, f))
            return fail();
        std::string name = "GameObject";
        int layer = 0;
        std::string tag = "Untagged";
        if (!Optional(node, "name", name, path, f, &json::is_string, "a string") ||
            !Optional(node, "tag", tag, path, f, &json::is_string, "a string"))
            return fail();
        if (auto l = node.find("layer"); l != node.end()) {
            // Read into 64 bits and range checked before narrowing: 4294967296 is refused here,
            // whereas cast straight to int it would become 0 and pass as a valid layer.
            std::int64_t wide = -1;
            if (!l->is_number_integer() || !JsonMath::Read(*l, wide) || wide < 0 || wide > 31) {
                f.Set(path + "/layer", "a layer is an integer in 0..31, got " + l->dump());
                return fail();
            }
            layer = static_cast<int>(wide);
        }
        GameObject* go = GameObject::Create(name);
        // Recorded at once, so that any failure from here on also destroys this object.
        created.emplace_back(go);
        go->SetLayer(layer);
        go->SetTag(tag);
        if (!RegisterId(node, go, path, context, f)) return fail();
        Made m{go, &node, path, {}};

        if (auto t = node.find("transform"); t != node.end()) {
            std::string tpath = path + "/transform";
            if (!t->is_object()) {
                f.Set(tpath, "expected an object, got " + JsonMath::TypeName(*t));
                return fail();
            }
            if (!CheckKeys(*t, {"id", "type", "fields"}, tpath, f)) return fail();
            if (t->contains("type") && !MakeComponent(*t, tpath, f, *go, true)) return fail();
            // The transform is fetched after MakeComponent has run, so the id and the fields go to
            // the one the object holds by then.
            if (!RegisterId(*t, go->transform(), tpath, context, f)) return fail();
            if (auto fl = t->find("fields"); fl != t->end()) m.fields.push_back({go->transform(), {&*fl, tpath + "/fields"}});
        }
        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array()) {
                f.Set(path + "/components", "expected an array, got " + JsonMath::TypeName(*comps));
                return fail();
            }
            for (std::size_t c = 0; c < comps->size(); ++c) {
                const json& cn = (*comps)[c];
                std::string cpath = path + "/components/" + std::to_string(c);
                if (!cn.is_object()) {
                    f.Set(cpath, "expected an object, got " + JsonMath::TypeName(cn));
                    return fail();
                }
                if (!CheckKeys(cn, {"id", "type", "enabled", "fields"}, cpath, f)) return fail();
                Component* comp = MakeComponent(cn, cpath, f, *go, false);
                if (!comp || !RegisterId(cn, comp, cpath, context, f)) return fail();
                if (auto en = cn.find("enabled"); en != cn.end()) {
                    if (!en->is_boolean()) {
                        f.Set(cpath + "/enabled", "expected true or false, got " + JsonMath::TypeName(*en));
                        return fail();
                    }
                    // The flag's type is checked for every component, but the value has an effect
                    // only on a Behaviour; other components accept and ignore it.
                    if (auto* b = dynamic_cast<Behaviour*>(comp)) b->SetEnabled(en->get<bool>());
                }
                if (auto fl = cn.find("fields"); fl != cn.end()) m.fields.push_back({comp, {&*fl, cpath + "/fields"}});
            }
        }
        made.push_back(std::move(m));
    }

    // 2. Hierarchy, in document order so siblings keep it.
    for (const Made& m : made) {
        // All ids are registered by now, so a parent may stand later in the document than its
        // child. A missing or null "parent" makes the object a root.
        auto p = m.node->find("parent");
        if (p == m.node->end() || p->is_null()) {
            roots.push_back(m.go);
            continue;
        }
        if (!p->is_number_integer()) {
            f.Set(m.path + "/parent", "a parent must be an object id");
            return fail();
        }
        auto it = context.objectsById.find(p->get<std::int64_t>());
        // An id can also belong to a transform or another component. The cast turns that case into
        // null, so it gives the same error as an unknown id.
        GameObject* parent = it == context.objectsById.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        if (parent == nullptr) {
            f.Set(m.path + "/parent", "parent " + p->dump() + " is not an object of this document");
            return fail();
        }
        // Links are made one at a time, so a loop shows up at the link that would close it. If A
        // names B as parent and B names A, A is placed under B first; then B's turn finds its
        // parent A already below B and fails.
        if (parent->transform()->IsChildOf(m.go->transform())) {
            f.Set(m.path + "/parent", "parent " + p->dump() + " makes a cycle");
            return fail();
        }
        m.go->transform()->SetParent(parent->transform(), false);
    }

    // 3. Field values (references can point anywhere in the document).
    for (const Made& m : made) {
        for (const auto& [comp, fields] : m.fields) {
            JsonReadVisitor reader(*fields.first, fields.second, context);
            comp->VisitFields(reader);
            reader.Finish();
            if (reader.failed()) {
                f.error = reader.error();
                return fail();
            }
        }
    }
    // A separate loop, so that OnValidate sees the field values of all objects in the document and
    // not just those read so far.
    for (const Made& m : made) {
        for (Component* c : m.go->components()) c->OnValidate();
    }

    // 4. Active flags last, so children of inactive parents are placed first.
    for (const Made& m : made) {
        bool active = true;
        if (!Optional(*m.node, "active", active, m.path, f, &json::is_boolean, "true or false")) return fail();
        if (!active) m.go->SetActive(false);
    }
    return true;
}

// Flattens each tree with parents before their children, assigns ids, then writes one node per
// object. The ids are left in context.idsByInstance.
json SceneDocument::Write(const std::vector<GameObject*>& roots, DocumentContext& context) {
    std::vector<GameObject*> order;
    for (GameObject* root : roots) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            order.push_back(go);
            const auto& kids = go->transform()->children();
            // Pushed in reverse because the stack hands back the last entry first. A root with
            // children A and B pushes B, then A, and so yields root, A, A's descendants, B, which
            // keeps sibling order when Create reads the list back.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
        }
    }
    // Ids run through objects and components together: an object with two components takes 1, 2
    // and 3, and the next object takes 4. All are given out before any fields are written, so a
    // reference to an object further down the list already has its id.
    std::int64_t next = 1;
    for (GameObject* go : order) {
        for (Object* o : std::initializer_list<Object*>{go}) context.idsByInstance[o->GetInstanceID()] = next++;
        for (Component* c : go->components()) context.idsByInstance[c->GetInstanceID()] = next++;
    }
    std::unordered_set<const GameObject*> inDocument(order.begin(), order.end());

    json objects = json::array();
    for (GameObject* go : order) {
        json node;
        node["id"] = context.idsByInstance[go->GetInstanceID()];
        node["name"] = go->name();
        if (go->layer() != 0) node["layer"] = go->layer();
        if (go->tag() != "Untagged") node["tag"] = go->tag();
        if (!go->activeSelf()) node["active"] = false;
        Transform* parent = go->transform()->parent();
        // A parent that isn't part of what is being written has no id here, so the key is left out
        // and the object reads back as a root.
        if (parent != nullptr && inDocument.count(parent->gameObject()) != 0) {
            node["parent"] = context.idsByInstance[parent->gameObject()->GetInstanceID()];
        }
        json components = json::array();
        for (Component* c : go->components()) {
            const std::string& type = c->typeName();
            json cn;
            cn["id"] = context.idsByInstance[c->GetInstanceID()];
            // Without a registered type name Create could not make the component again. Its id has
            // already been used up, which leaves a harmless gap in the numbering.
            if (type.empty()) {
                context.warnings.push_back("'" + go->name() + "' has an unregistered component; it is left out");
                continue;
            }
            cn["type"] = type;
            JsonWriteVisitor writer(context);
            c->VisitFields(writer);
            json fields = writer.Take();
            if (!fields.empty()) cn["fields"] = std::move(fields);
            // The transform is found among the ordinary components but goes under its own key,
            // because Create refuses transform types inside "components".
            if (c == go->transform()) {
                node["transform"] = std::move(cn);
                continue;
            }
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) cn["enabled"] = false;
            components.push_back(std::move(cn));
        }
        if (!components.empty()) node["components"] = std::move(components);
        objects.push_back(std::move(node));
    }
    return json{{"objects", std::move(objects)}};
}

}  // namespace engine
