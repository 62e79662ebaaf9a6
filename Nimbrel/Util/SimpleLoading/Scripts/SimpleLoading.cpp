/*
 * Static front for a loading screen whose settings and view are created on first use and kept as a
 * service of the current engine. The public calls go through View, which runs Init, so even a
 * visibility query may load the template and build the view. If no view can be made, queries
 * answer false and the show and hide calls still run their done callback.
 */
#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoading.h"

#include <string>
#include <utility>

#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace Velmora::Util {

// The settings and view of one engine (a new engine starts afresh).
class SimpleLoading::State : public engine::EngineService {
public:
    std::shared_ptr<SimpleLoadingSettings> settings;
    engine::Ref<SimpleLoadingView> view;
};

// Settings come first because InitView hands them to the new view.
SimpleLoading::State& SimpleLoading::Init() {
    State& state = engine::Engine::Current().GetService<State>();
    InitSettings(state);
    InitView(state);
    return state;
}

// Falls back to default-constructed settings when the asset does not load, and keeps them for
// later calls, so the load is not tried again.
void SimpleLoading::InitSettings(State& state) {
    if (state.settings) return;
    const std::string path = std::string(FOLDER_SETTINGS) + "/" + FILE_SETTINGS;
    state.settings = engine::Resources::Load<SimpleLoadingSettings>(path);
    if (!state.settings) state.settings = std::make_shared<SimpleLoadingSettings>();
    if (!state.settings) engine::Debug::LogError("[SimpleLoading.InitSettings] 셋팅 파일을 로드하지 못했습니다.");
}

// Runs on each access but returns early while a view exists. After a failure state.view stays
// empty, so the next call tries again and logs again.
void SimpleLoading::InitView(State& state) {
    if (state.view) return;
    engine::GameObject* tpl = engine::Resources::LoadTemplate(VIEW_TEMPLATE);
    if (tpl == nullptr) {
        engine::Debug::LogError("[SimpleLoading.InitView] 뷰 프리팹을 로드하지 못했습니다.");
        return;
    }
    SimpleLoadingView* view = ObjectUtil::Instantiate<SimpleLoadingView>(tpl);
    if (view == nullptr) {
        engine::Debug::LogError("[SimpleLoading.InitView] 뷰 생성에 실패했습니다.");
        return;
    }
    // The view must outlive scene changes, since a loading screen is shown across them.
    engine::Object::DontDestroyOnLoad(view->gameObject());
    // Stored before the view's Init, so a call back into this class from there would find this
    // view and not build a second one.
    state.view = engine::Ref<SimpleLoadingView>(view);
    view->Init(state.settings);
}

SimpleLoadingView* SimpleLoading::View() { return Init().view.get(); }

bool SimpleLoading::IsVisibleFullOfScreen() {
    SimpleLoadingView* view = View();
    return view != nullptr && view->IsVisibleFullOfScreen();
}

bool SimpleLoading::IsVisiblePartsOfScreen() {
    SimpleLoadingView* view = View();
    return view != nullptr && view->IsVisiblePartsOfScreen();
}

void SimpleLoading::ShowFullOfScreen(SimpleLoadingView::Action doneCallback) {
    if (SimpleLoadingView* view = View()) return view->ShowFullOfScreen(std::move(doneCallback));
    // Without a view there is nothing to wait for, so the callback runs at once and a caller that
    // continues from it is not left hanging.
    if (doneCallback) doneCallback();
}

void SimpleLoading::HideFullOfScreen(SimpleLoadingView::Action doneCallback) {
    if (SimpleLoadingView* view = View()) return view->HideFullOfScreen(std::move(doneCallback));
    // Same rule as for showing: the callback still runs when there is no view to hide.
    if (doneCallback) doneCallback();
}

void SimpleLoading::ShowPartsOfScreen() {
    // No callback is involved here, so a missing view makes the call do nothing beyond the errors
    // already logged.
    if (SimpleLoadingView* view = View()) view->ShowPartsOfScreen();
}

void SimpleLoading::HidePartsOfScreen() {
    if (SimpleLoadingView* view = View()) view->HidePartsOfScreen();
}

}  // namespace Velmora::Util
