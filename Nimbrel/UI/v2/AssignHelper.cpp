/*
 * Pairs the mounted view's pointer with a weak reference that is checked on each read; a view that
 * is not an engine object must be unmounted before it is deleted.
 */
#include "Nimbrel/UI/v2/AssignHelper.h"

#include "engine/core/Debug.h"

namespace Velmora::UIv2 {

bool AssignHelper::MountUI(IClickEventable* script) {
    if (script == nullptr) {
        engine::Debug::LogError("[Velmora.UIv2.AssignHelper.MountUI] UI 가 null 이거나 gameobject 가 null 입니다.");
        return false;
    }
    auto* object = dynamic_cast<engine::Object*>(script);
    _mountedScript = script;
    _isObject = object != nullptr;
    _mountedObject = engine::Ref<engine::Object>(object);
    return true;
}

void AssignHelper::UnmountUI(IClickEventable* script) {
    // A late unmount from a view already replaced must not clear its successor.
    if (script == nullptr || MountedScript() != script) return;
    _mountedScript = nullptr;
    _mountedObject.Reset();
    _isObject = false;
}

IClickEventable* AssignHelper::MountedScript() {
    if (_isObject && !_mountedObject) return nullptr;
    return _mountedScript;
}

}  // namespace Velmora::UIv2
