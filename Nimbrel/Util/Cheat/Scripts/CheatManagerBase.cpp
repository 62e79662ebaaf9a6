/*
 * Keeps the registry behind the cheat panel: groups in tab order with their cheat ids, items by
 * id, and statuses saved by group and cheat name. Registering wraps the caller's action in a
 * context, adding a save for the kinds that keep a value; listing a tab turns each context and its
 * status into a row. InitGroups has to run before any registration, since it creates the status
 * file and the groups. Saving callbacks hold the file weakly and the tabs hold the manager weakly,
 * so neither keeps its target alive.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatManagerBase.h"

#include <algorithm>

#include "Nimbrel/Util/Cheat/Scripts/Context/CheatButtonContext.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatCheckboxContext.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatInputFieldContext.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatLabelContext.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatSliderContext.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/core/Debug.h"
#include "engine/platform/Application.h"

namespace Velmora::Util::Cheat {

using MetaData::CheatMetaData;

namespace {

// Does the part common to the five kinds; the caller adds the kind's own callback before
// registering. The template parameter hides the Context namespace inside this function.
template <class Context>
std::unique_ptr<Context> MakeContext(const std::string& name, const std::string& description) {
    auto context = std::make_unique<Context>();
    context->SetName(name);
    context->SetDescription(description);
    return context;
}

// Saves a status through the file the manager had when the cheat was made, if it still exists.
void Save(const std::weak_ptr<CheatMetaData>& file, const std::string& group, const std::string& name,
          std::string status) {
    // The locked pointer keeps the file alive until SetStatus returns.
    if (auto metaData = file.lock()) metaData->SetStatus(group, name, std::move(status));
}

}  // namespace

// Leaves the panel alone: CheatManager::Release calls DestroyPanel before it drops the manager.
CheatManagerBase::~CheatManagerBase() = default;

void CheatManagerBase::InitGroups(const std::vector<std::string>& groupNames) {
    // The file and the groups come before the panel, which takes its tabs and its starting index
    // from them.
    _metaData = CheatMetaData::CreateMetaData();
    for (const std::string& name : groupNames) _cheatGroups.emplace_back(name, std::vector<int>{});
    CreatePanel();
    // The built-in labels need their group to exist, so groupNames must contain APP_INFO_NAME;
    // otherwise Register logs an error and refuses them.
    RegisterLabel_AppInfo("Product Id", "게임 이름입니다.",
                          [] { return std::optional<std::string>(engine::Application::productName()); });
    RegisterLabel_AppInfo("BuildVersion", "게임 빌드 버전 정보입니다.",
                          [] { return std::optional<std::string>(engine::Application::version()); });
}

void CheatManagerBase::CreatePanel() {
    engine::GameObject* host = engine::GameObject::Create("[CheatManager]");
    engine::Object::DontDestroyOnLoad(host);
    // Stored before the template is tried, so DestroyPanel can remove the host even when no view
    // was made.
    _host = host;
    CheatView* view = ObjectUtil::LoadAndInstantiate<CheatView>("CheatView", host->transform());
    if (view == nullptr) {
        engine::Debug::LogError(
            "[CheatManager.Init] No \"CheatView\" template in the resources: the cheat panel cannot be shown");
        return;
    }
    _cheatView = view;
    // The panel may outlive this manager (moved out of its object): a tab then only keeps its highlight.
    view->Init(
        GroupNames(),
        [self = std::weak_ptr<CheatManagerBase*>(_self)](int index) {
            // Members are destroyed in reverse order and _self is declared last, so the lock fails
            // before the groups and the file are gone.
            auto manager = self.lock();
            return manager ? (*manager)->OnClickGroup(index) : index;
        },
        _metaData->LastSelectGroupIndex());
}

void CheatManagerBase::DestroyPanel() {
    // Destroying the host alone would miss a view that has been moved out from under it.
    if (CheatView* view = _cheatView.get()) engine::Object::Destroy(view->gameObject());
    if (engine::GameObject* host = _host.get()) engine::Object::Destroy(host);
    _host.Reset();
    _cheatView.Reset();
}

// Returns a pointer into _cheatGroups, which stays valid only while no group is added or removed.
std::vector<int>* CheatManagerBase::Group(const std::string& groupName) {
    for (auto& [name, ids] : _cheatGroups) {
        if (name == groupName) return &ids;
    }
    return nullptr;
}

std::vector<std::string> CheatManagerBase::GroupNames() const {
    std::vector<std::string> names;
    names.reserve(_cheatGroups.size());
    for (const auto& group : _cheatGroups) names.push_back(group.first);
    return names;
}

// Gives a copy, so a caller's loop is not disturbed when a cheat is registered or removed
// meanwhile.
std::vector<int> CheatManagerBase::GroupIds(const std::string& groupName) const {
    for (const auto& [name, ids] : _cheatGroups) {
        if (name == groupName) return ids;
    }
    return {};
}

const CheatItem* CheatManagerBase::FindItem(int cheatItemId) const {
    auto it = _cheatItems.find(cheatItemId);
    // Nodes of a std::map do not move, so the pointer stays valid until this id is erased.
    return it == _cheatItems.end() ? nullptr : &it->second;
}

int CheatManagerBase::Register(const std::string& groupName, std::unique_ptr<Context::ICheatContext> context) {
    // Both checks come before an id is taken, so a refused cheat uses up no number, and its
    // context is destroyed on return.
    std::vector<int>* ids = Group(groupName);
    if (ids == nullptr) {
        engine::Debug::LogError("해당 그룹이 초기화되지 않았습니다.groupType(" + groupName + ")Name(" + context->Name() +
                                ")");
        return -1;
    }
    for (int id : *ids) {
        const CheatItem* item = FindItem(id);
        // Statuses are stored under group and name, so two cheats of one name in a group would
        // share a status. The same name in another group is accepted.
        if (item != nullptr && item->CheatContext()->Name() == context->Name()) {
            engine::Debug::LogError("해당 그룹에 동일한 이름의 치트가 존재합니다.groupType(" + groupName + ")Name(" +
                                    context->Name() + ")");
            return -1;
        }
    }
    // Ids start at 1 and are not reused after UnRegister: with the built-in labels holding 1 and
    // 2, the next cheat gets 3.
    const int id = _cheatAutoIndex++;
    _cheatItems[id].Init(id, std::move(context));
    ids->push_back(id);
    return id;
}

int CheatManagerBase::RegisterButton(const std::string& groupName, const std::string& name,
                                     const std::string& description, ButtonAction onCheatExecute) {
    auto context = MakeContext<Context::CheatButtonContext>(name, description);
    context->SetOnClick(std::move(onCheatExecute));
    return Register(groupName, std::move(context));
}

int CheatManagerBase::RegisterCheckBox(const std::string& groupName, const std::string& name,
                                       const std::string& description, ToggleAction onCheatExecute, bool isFirstCall) {
    if (isFirstCall) {
        bool saved = false;
        // Replays the saved value through the caller's bare action, not the wrapper below, so it
        // is not written again. A status that does not parse calls nothing.
        if (CheatMetaData::TryParseBool(_metaData->GetStatus(groupName, name), saved) && onCheatExecute) {
            onCheatExecute(saved);
        }
    }
    auto context = MakeContext<Context::CheatCheckboxContext>(name, description);
    // Group and name are captured by value, because the references passed in may be gone by the
    // time of a press. The action runs before the save, so one that throws leaves the old status
    // in place.
    context->SetOnToggle([file = std::weak_ptr(_metaData), groupName, name, onCheatExecute](bool value) {
        if (onCheatExecute) onCheatExecute(value);
        Save(file, groupName, name, value ? "True" : "False");
    });
    return Register(groupName, std::move(context));
}

int CheatManagerBase::RegisterInputField(const std::string& groupName, const std::string& name,
                                         const std::string& description, TextAction onCheatExecute,
                                         TextProvider onChangePlaceholder) {
    auto context = MakeContext<Context::CheatInputFieldContext>(name, description);
    // With a provider the placeholder text comes from the cheat itself, so typed text is not
    // saved. Without one it is saved and comes back as the row's status at the next listing. This
    // is worked out before onChangePlaceholder is moved from below.
    const bool stores = !onChangePlaceholder;
    context->SetOnClick([file = std::weak_ptr(_metaData), groupName, name, onCheatExecute,
                         stores](const std::string& text) {
        if (onCheatExecute) onCheatExecute(text);
        if (stores) Save(file, groupName, name, text);
    });
    context->SetOnChangePlaceholder(std::move(onChangePlaceholder));
    return Register(groupName, std::move(context));
}

int CheatManagerBase::RegisterSlider(const std::string& groupName, const std::string& name,
                                     const std::string& description, SliderAction onCheatExecute, bool isFirstCall) {
    if (isFirstCall) {
        float saved = 0.0f;
        // The same replay as for a checkbox: a saved 0.5 calls the action with 0.5, while text
        // that is not a number calls nothing.
        if (CheatMetaData::TryParseFloat(_metaData->GetStatus(groupName, name), saved) && onCheatExecute) {
            onCheatExecute(saved);
        }
    }
    auto context = MakeContext<Context::CheatSliderContext>(name, description);
    context->SetOnClick([file = std::weak_ptr(_metaData), groupName, name, onCheatExecute](float value) {
        if (onCheatExecute) onCheatExecute(value);
        // Statuses are text, so the number is stored in text form and parsed again by the replay
        // above and by the slider row.
        Save(file, groupName, name, CheatMetaData::FloatText(value));
    });
    return Register(groupName, std::move(context));
}

int CheatManagerBase::RegisterLabel(const std::string& groupName, const std::string& name,
                                    const std::string& description, LabelProvider onCheatExecute) {
    auto context = MakeContext<Context::CheatLabelContext>(name, description);
    // A missing provider and a nullopt both become "None", while an empty string is passed on as
    // it is.
    context->SetOnUpdate([onCheatExecute = std::move(onCheatExecute)]() -> std::string {
        if (!onCheatExecute) return "None";
        std::optional<std::string> text = onCheatExecute();
        return text ? *text : std::string("None");
    });
    return Register(groupName, std::move(context));
}

// The five _AppInfo methods only fix the group to the built-in tab; checks and results are those
// of the calls they forward to.
int CheatManagerBase::RegisterButton_AppInfo(const std::string& name, const std::string& description,
                                             ButtonAction onCheatExecute) {
    return RegisterButton(APP_INFO_NAME, name, description, std::move(onCheatExecute));
}

int CheatManagerBase::RegisterCheckBox_AppInfo(const std::string& name, const std::string& description,
                                               ToggleAction onCheatExecute, bool isFirstCall) {
    return RegisterCheckBox(APP_INFO_NAME, name, description, std::move(onCheatExecute), isFirstCall);
}

int CheatManagerBase::RegisterInputField_AppInfo(const std::string& name, const std::string& description,
                                                 TextAction onCheatExecute, TextProvider onChangePlaceholder) {
    return RegisterInputField(APP_INFO_NAME, name, description, std::move(onCheatExecute),
                              std::move(onChangePlaceholder));
}

int CheatManagerBase::RegisterSlider_AppInfo(const std::string& name, const std::string& description,
                                             SliderAction onCheatExecute, bool isFirstCall) {
    return RegisterSlider(APP_INFO_NAME, name, description, std::move(onCheatExecute), isFirstCall);
}

int CheatManagerBase::RegisterLabel_AppInfo(const std::string& name, const std::string& description,
                                            LabelProvider onCheatExecute) {
    return RegisterLabel(APP_INFO_NAME, name, description, std::move(onCheatExecute));
}

// An unknown id changes nothing, as neither erase finds a match. A row already on screen stays
// until the next listing.
void CheatManagerBase::UnRegister(int cheatItemId) {
    _cheatItems.erase(cheatItemId);
    for (auto& group : _cheatGroups) std::erase(group.second, cheatItemId);
}

void CheatManagerBase::UnRegisterAll() {
    for (auto& [name, ids] : _cheatGroups) {
        if (name == APP_INFO_NAME) continue;
        ids.clear();
    }
}

std::string CheatManagerBase::SelectedGroupName() const {
    const int count = static_cast<int>(_cheatGroups.size());
    // The saved index may not fit the present groups: with 4 groups, 7 becomes 3 and -1 becomes 0.
    // There must be at least one group, since std::clamp needs its low bound not above its high
    // one; ListSelectedGroup checks this first.
    const int index = std::clamp(_metaData->LastSelectGroupIndex(), 0, count - 1);
    return _cheatGroups[static_cast<std::size_t>(index)].first;
}

void CheatManagerBase::ListSelectedGroup() {
    CheatView* view = _cheatView.get();
    if (view == nullptr || _cheatGroups.empty()) return;
    // The old rows go first, so listing the same tab twice does not double them.
    view->RemoveCheatItemViews();
    const std::string group = SelectedGroupName();
    for (int id : GroupIds(group)) {
        const CheatItem* item = FindItem(id);
        if (item == nullptr) continue;
        const Context::ICheatContext* context = item->CheatContext();
        // Read at each listing, so a new row starts from the value last saved.
        const std::string status = _metaData->GetStatus(group, context->Name());
        view->CreateCheatItemView(*item, status, context->CheatType());
    }
}

int CheatManagerBase::OnClickGroup(int index) {
    // Stored before listing, because SelectedGroupName reads the index back from the file. The
    // panel is then given the index the file holds, which need not be the one passed in.
    _metaData->SetLastSelectGroupIndex(index);
    ListSelectedGroup();
    return _metaData->LastSelectGroupIndex();
}

void CheatManagerBase::Show() {
    CheatView* view = _cheatView.get();
    if (view == nullptr || _cheatGroups.empty()) return;
    view->Show();
    // Listed again on each opening, so cheats registered or removed while the panel was hidden are
    // taken into account.
    ListSelectedGroup();
}

void CheatManagerBase::Hide() {
    if (CheatView* view = _cheatView.get()) view->Hide();
}

}  // namespace Velmora::Util::Cheat
