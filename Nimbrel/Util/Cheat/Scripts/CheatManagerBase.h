#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Nimbrel/Util/Cheat/Scripts/CheatItem.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatView.h"
#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatMetaData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Velmora::Util::Cheat {

// The registry of the cheat console, its saved statuses and its panel, with
// groups by name; CheatManager<T_Group> names the groups after an enumeration.
class CheatManagerBase {
public:
    static constexpr const char* APP_INFO_NAME = "AppInfo";

    using ButtonAction = std::function<void()>;
    using ToggleAction = std::function<void(bool)>;
    using TextAction = std::function<void(const std::string&)>;
    using SliderAction = std::function<void(float)>;
    using TextProvider = std::function<std::string()>;
    // A label's text; nullopt shows "None".
    using LabelProvider = std::function<std::optional<std::string>()>;

    virtual ~CheatManagerBase();
    CheatManagerBase(const CheatManagerBase&) = delete;
    CheatManagerBase& operator=(const CheatManagerBase&) = delete;

    // Each returns the new cheat's id, or -1 (logged) when its group does not
    // exist or already holds a cheat of that name.
    int RegisterButton_AppInfo(const std::string& name, const std::string& description, ButtonAction onCheatExecute);
    int RegisterCheckBox_AppInfo(const std::string& name, const std::string& description, ToggleAction onCheatExecute,
                                 bool isFirstCall);
    int RegisterInputField_AppInfo(const std::string& name, const std::string& description, TextAction onCheatExecute,
                                   TextProvider onChangePlaceholder = nullptr);
    int RegisterSlider_AppInfo(const std::string& name, const std::string& description, SliderAction onCheatExecute,
                               bool isFirstCall);
    int RegisterLabel_AppInfo(const std::string& name, const std::string& description, LabelProvider onCheatExecute);

    void UnRegister(int cheatItemId);
    // Empties every group but "AppInfo".
    void UnRegisterAll();

    // Without a panel (its template missing) these do nothing.
    void Show();
    void Hide();

    // The group names in tab order.
    std::vector<std::string> GroupNames() const;
    // The ids of a group in registration order (empty for an unknown group).
    std::vector<int> GroupIds(const std::string& groupName) const;
    const CheatItem* FindItem(int cheatItemId) const;
    CheatView* View() const { return _cheatView.get(); }
    MetaData::CheatMetaData& MetaDataFile() { return *_metaData; }
    // The panel's own object ("[CheatManager]"), which survives scene loads.
    engine::GameObject* Host() const { return _host.get(); }

protected:
    CheatManagerBase() = default;

    // Loads the statuses, makes the groups in this order, the panel and the built-in labels.
    void InitGroups(const std::vector<std::string>& groupNames);

    int RegisterButton(const std::string& groupName, const std::string& name, const std::string& description,
                       ButtonAction onCheatExecute);
    int RegisterCheckBox(const std::string& groupName, const std::string& name, const std::string& description,
                         ToggleAction onCheatExecute, bool isFirstCall);
    int RegisterInputField(const std::string& groupName, const std::string& name, const std::string& description,
                           TextAction onCheatExecute, TextProvider onChangePlaceholder);
    int RegisterSlider(const std::string& groupName, const std::string& name, const std::string& description,
                       SliderAction onCheatExecute, bool isFirstCall);
    int RegisterLabel(const std::string& groupName, const std::string& name, const std::string& description,
                      LabelProvider onCheatExecute);

    // Destroys the panel, wherever it has been moved, and its object.
    void DestroyPanel();

private:
    int Register(const std::string& groupName, std::unique_ptr<Context::ICheatContext> context);
    std::vector<int>* Group(const std::string& groupName);
    void CreatePanel();
    std::string SelectedGroupName() const;
    void ListSelectedGroup();
    int OnClickGroup(int index);

    // Shared with the callbacks of the rows, which may outlive the manager.
    std::shared_ptr<MetaData::CheatMetaData> _metaData;
    engine::Ref<CheatView> _cheatView;
    engine::Ref<engine::GameObject> _host;
    std::map<int, CheatItem> _cheatItems;
    // In tab order.
    std::vector<std::pair<std::string, std::vector<int>>> _cheatGroups;
    int _cheatAutoIndex = 1;
    // What the panel's tabs reach this manager through; gone with it.
    std::shared_ptr<CheatManagerBase*> _self = std::make_shared<CheatManagerBase*>(this);
};

}  // namespace Velmora::Util::Cheat
