/*
 * Copies an object tree by writing it to an in-memory document and creating new objects from that
 * document. Both Instantiate overloads reject null and then call Clone, which sets the creation
 * scene, builds the copy, places it under its parent and restores the scene.
 */
#include "engine/core/ObjectCloner.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneDocument.h"

namespace engine {

GameObject* ObjectCloner::Clone(GameObject& original, Transform* parent, bool worldSpace, std::optional<Pose> pose) {
    DocumentContext out;
    out.inMemory = true;
    nlohmann::json doc = SceneDocument::Write({&original}, out);
    for (const std::string& w : out.warnings) Debug::LogWarning("Instantiate '" + original.name() + "': " + w);
    doc["objects"][0]["name"] = original.name() + "(Clone)";
    // Without a parent entry the copy is created as a root; the code below attaches it.
    doc["objects"][0].erase("parent");

    DocumentContext in;
    in.inMemory = true;
    in.file = "copy of '" + original.name() + "'";
    // What the write collected is handed to the read, so the document's references to it can be
    // resolved.
    in.externals = std::move(out.externals);
    in.assets = std::move(out.assets);

    Engine& engine = Engine::Current();
    // A copy belongs to the scene being filled, else the active one; never to the templates.
    int previous = engine.scenes().SetCreationScene(0);
    engine.scenes().SetCreationScene(previous == engine.scenes().TemplateHandle() ? 0 : previous);
    // The batch stays open until the copy is parented and posed.
    engine.lifecycle().BeginActivationBatch();
    std::vector<GameObject*> roots;
    std::string error;
    bool ok = SceneDocument::Create(doc, in, roots, error);
    GameObject* copy = ok && !roots.empty() ? roots.front() : nullptr;
    if (copy != nullptr) {
        Transform* t = copy->transform();
        // Parenting comes first, so the requested pose is applied last and the parent cannot shift
        // it.
        if (pose) {
            t->SetParent(parent, false);
            t->SetPositionAndRotation(pose->position, pose->rotation);
        } else if (parent != nullptr) {
            // The original's world pose is taken on before SetParent is told to keep it.
            if (worldSpace) t->SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
            t->SetParent(parent, worldSpace);
        }
    }
    engine.lifecycle().EndActivationBatch();
    engine.scenes().SetCreationScene(previous);
    if (!ok) Debug::LogError("Instantiate failed: " + error);
    return copy;
}

GameObject* Object::Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    if (original == nullptr) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    return ObjectCloner::Clone(*original, parent, instantiateInWorldSpace, std::nullopt);
}

GameObject* Object::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (original == nullptr) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    return ObjectCloner::Clone(*original, parent, true, ObjectCloner::Pose{position, rotation});
}

}  // namespace engine
