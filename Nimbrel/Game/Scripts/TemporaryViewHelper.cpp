/*
 * Creates a fade view, starts the requested fade and hands it a completion step that notifies the
 * caller and then removes the view.
 */
#include "Nimbrel/Game/Scripts/TemporaryViewHelper.h"

#include <string>

#include "Nimbrel/Game/Scripts/FadeView.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Debug.h"

namespace Tarvick::Util {

void TemporaryViewHelper::ShowFade(bool fadeIn, float duration, std::function<void()> callback) {
    FadeView* view = Velmora::Util::ObjectUtil::LoadAndInstantiate<FadeView>(
        FADE_VIEW_PATH, nullptr, engine::Vector3::zero(), engine::Vector3::one(), engine::Quaternion::identity());
    if (view == nullptr) {
        engine::Debug::LogError(std::string("FadeView ") + FADE_VIEW_PATH + "에 프리팹이 없습니다.");
        return;
    }
    engine::Ref<engine::GameObject> self(view->gameObject());
    // Captures a Ref, not the raw view pointer, because the callback may destroy the view; get()
    // then returns null and Destroy is skipped.
    auto completion = [callback = std::move(callback), self] {
        if (callback) callback();
        if (engine::GameObject* go = self.get()) engine::Object::Destroy(go);
    };
    if (fadeIn) {
        view->FadeIn(duration, std::move(completion));
    } else {
        view->FadeOut(duration, std::move(completion));
    }
}

}  // namespace Tarvick::Util
