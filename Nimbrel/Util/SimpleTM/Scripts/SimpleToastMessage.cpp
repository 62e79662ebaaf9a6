/*
 * Gives static access to a single toast view that is loaded on demand. Show and SetFont both go
 * through View and Init, which keep the settings and the view in a service of the current engine.
 */
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessage.h"

#include <utility>

#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace Velmora::Util::STM {

// The settings and view of one engine (a new engine starts afresh).
class SimpleToastMessage::State : public engine::EngineService {
public:
    std::shared_ptr<SimpleToastMessageSettings> settings;
    engine::Ref<SimpleToastMessageView> view;
};

SimpleToastMessage::State& SimpleToastMessage::Init() {
    State& state = engine::Engine::Current().GetService<State>();
    // Loaded settings mark the setup as done, even if the view then failed to load. Without them,
    // the next call tries again.
    if (state.settings) return state;
    state.settings = engine::Resources::Load<SimpleToastMessageSettings>(SETTINGS_PATH);
    if (!state.settings) {
        engine::Debug::LogError("[SimpleToastMessage.Init] 셋팅 파일을 로드하지 못했습니다.");
        return state;
    }
    SimpleToastMessageView* view = ObjectUtil::LoadAndInstantiate<SimpleToastMessageView>(VIEW_TEMPLATE);
    if (view == nullptr) {
        engine::Debug::LogError("[SimpleToastMessage.Init] 토스트 팝업 프리팹을 로드하지 못했습니다.");
        return state;
    }
    engine::Object::DontDestroyOnLoad(view->gameObject());
    // Stored before it is set up; View reads it through this reference on each call.
    state.view = engine::Ref<SimpleToastMessageView>(view);
    const SimpleToastMessageSettings& s = *state.settings;
    view->Init(s.PositionOffset(), s.BgSprite(), s.BgColor(), s.FontAsset(), s.FontMaterial());
    view->SetSortingOrder(s.SortingOrder());
    return state;
}

SimpleToastMessageView* SimpleToastMessage::View() { return Init().view.get(); }

void SimpleToastMessage::Show(const std::string& message, SimpleToastMessageItemView::Action doneCallback) {
    if (message.empty()) return;
    // Without a view the message is dropped and its callback is not called.
    if (SimpleToastMessageView* view = View()) view->Show(message, std::move(doneCallback));
}

void SimpleToastMessage::SetFont(const std::shared_ptr<engine::Font>& fontAsset,
                                 const std::shared_ptr<engine::Material>& fontMaterial) {
    // Changes the live view only; the settings keep their own font.
    if (SimpleToastMessageView* view = View()) view->SetFont(fontAsset, fontMaterial);
}

}  // namespace Velmora::Util::STM
