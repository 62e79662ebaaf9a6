#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Nimbrel/Util/Cheat/Scripts/CheatManagerBase.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"

namespace Velmora::Util::Cheat {

// The cheat console of a game: one tab "AppInfo" (product name and build
// version), then one per member of T_Group (a reflected enumeration), in
// ascending order of their values compared as unsigned numbers. Created and
// initialised on the first use of Instance(); lives until Release().
template <class T_Group>
    requires engine::ReflectedEnum<T_Group>
class CheatManager : public CheatManagerBase {
public:
    static CheatManager& Instance() {
        std::unique_ptr<CheatManager>& instance = Slot();
        if (!instance) {
            instance.reset(new CheatManager());
            instance->Init();
        }
        return *instance;
    }
    static bool HasInstance() { return Slot() != nullptr; }
    // Forgets the console and destroys its panel.
    static void Release() {
        if (Slot()) Slot()->DestroyPanel();
        Slot().reset();
        _isInit = false;
    }

    // Runs once per process (per Release); a second call only logs.
    void Init() {
        if (_isInit) {
            engine::Debug::LogError("CheatManager 싱글턴은 이미 Initialize 되었습니다.");
            return;
        }
        std::vector<std::string> names{APP_INFO_NAME};
        for (const engine::EnumMember& member : SortedMembers()) names.emplace_back(member.name);
        InitGroups(names);
        _isInit = true;
    }

    // The group of a value: its member name, or its number when it is not a member.
    static std::string GroupName(T_Group groupType) { return engine::EnumName(groupType); }

    int RegisterButton(T_Group groupType, const std::string& name, const std::string& description,
                       ButtonAction onCheatExecute) {
        return CheatManagerBase::RegisterButton(GroupName(groupType), name, description, std::move(onCheatExecute));
    }
    int RegisterCheckBox(T_Group groupType, const std::string& name, const std::string& description,
                         ToggleAction onCheatExecute, bool isFirstCall) {
        return CheatManagerBase::RegisterCheckBox(GroupName(groupType), name, description, std::move(onCheatExecute),
                                                  isFirstCall);
    }
    int RegisterInputField(T_Group groupType, const std::string& name, const std::string& description,
                           TextAction onCheatExecute, TextProvider onChangePlaceholder = nullptr) {
        return CheatManagerBase::RegisterInputField(GroupName(groupType), name, description,
                                                    std::move(onCheatExecute), std::move(onChangePlaceholder));
    }
    int RegisterSlider(T_Group groupType, const std::string& name, const std::string& description,
                       SliderAction onCheatExecute, bool isFirstCall) {
        return CheatManagerBase::RegisterSlider(GroupName(groupType), name, description, std::move(onCheatExecute),
                                                isFirstCall);
    }
    int RegisterLabel(T_Group groupType, const std::string& name, const std::string& description,
                      LabelProvider onCheatExecute) {
        return CheatManagerBase::RegisterLabel(GroupName(groupType), name, description, std::move(onCheatExecute));
    }

private:
    CheatManager() = default;

    static std::unique_ptr<CheatManager>& Slot() {
        static std::unique_ptr<CheatManager> instance;
        return instance;
    }

    static std::vector<engine::EnumMember> SortedMembers() {
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<T_Group>>;
        std::vector<engine::EnumMember> members = engine::EnumInfoOf<T_Group>().members;
        std::stable_sort(members.begin(), members.end(), [](const engine::EnumMember& a, const engine::EnumMember& b) {
            return static_cast<Unsigned>(a.value) < static_cast<Unsigned>(b.value);
        });
        return members;
    }

    static inline bool _isInit = false;
};

}  // namespace Velmora::Util::Cheat
