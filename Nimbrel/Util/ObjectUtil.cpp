/*
 * Copies a template and gives the copy its local pose, and sets a layer through a whole object
 * hierarchy. The two log helpers serve the typed templates in the header.
 */
#include "Nimbrel/Util/ObjectUtil.h"

#include "engine/core/Debug.h"

namespace Velmora::Util {

engine::GameObject* ObjectUtil::Instantiate(engine::GameObject* prefab, engine::Transform* parent, const Vector3& pos,
                                            const Vector3& scale, const Quaternion& rot) {
    if (prefab == nullptr) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다.");
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(prefab, parent);
    if (copy == nullptr) {
        engine::Debug::LogError("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다.");
        return nullptr;
    }
    engine::Transform* tf = copy->transform();
    tf->SetLocalPosition(pos);
    tf->SetLocalScale(scale);
    tf->SetLocalRotation(rot);
    return copy;
}

// Depth first: an object takes the layer before its children do, and a null object ends the call
// quietly.
void ObjectUtil::ChangeLayerWithAllChilds(engine::GameObject* go, int layer) {
    if (go == nullptr) return;
    go->SetLayer(layer);
    for (engine::Transform* child : go->transform()->children()) ChangeLayerWithAllChilds(child->gameObject(), layer);
}

// A failed typed copy logs twice: the untyped Instantiate reports the cause, then this line adds
// the type.
void ObjectUtil::LogCopyFailed(const std::string& typeName) {
    engine::Debug::LogError("[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다. type: " + typeName);
}

void ObjectUtil::LogComponentMissing(const std::string& typeName) {
    engine::Debug::LogError("[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: " + typeName);
}

}  // namespace Velmora::Util
