/*
 * Finds a descendant transform by path. FindChild logs a null start itself, while a path that
 * leads nowhere is reported by the FindComponent templates through LogNotFound.
 */
#include "Nimbrel/UI/v2/UIComponentUtil.h"

#include "engine/core/Debug.h"

namespace Velmora::UIv2 {

engine::Transform* UIComponentUtil::FindChild(engine::Transform* self, std::string_view path) {
    if (self == nullptr) {
        engine::Debug::LogError("[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다.");
        return nullptr;
    }
    return self->Find(path);
}

void UIComponentUtil::LogNotFound(const std::string& typeName, std::string_view path) {
    engine::Debug::LogError("[UIv2.UIComponentUtil.FindComponent<" + typeName + ">] 오브젝트를 찾지 못했습니다. path: " +
                            std::string(path));
}

}  // namespace Velmora::UIv2
