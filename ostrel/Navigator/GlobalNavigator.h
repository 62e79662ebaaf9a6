#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "ostrel/ManagerBase.h"
#include "ostrel/Navigator/ENavigator.h"
#include "ostrel/Navigator/NavigatorUnit.h"

namespace Ostrel::Common::Navigator {

// Guide arrows toward targets: one unit per id, loaded from
// "Navigator/NavigatorUnit_<id>" and kept under one persistent root object.
// Playing units are refreshed once per frame by a routine hosted on the
// component given to SetMono.
class GlobalNavigator : public ManagerBase<GlobalNavigator> {
public:
    static constexpr std::string_view UNIT_PATH = "Navigator/NavigatorUnit_";

    GlobalNavigator() = default;

    static void SetMono(engine::Behaviour* mono);
    static void UnsetMono(engine::Behaviour* mono);
    static bool IsVisible();
    static void SetIsVisible(bool value);
    static NavigatorUnit* GetUnitStatic(ENavigator id);
    static NavigatorUnit::PlayInfo Play(ENavigator id, engine::Transform* startTF, engine::Transform* targetTF,
                                        NavigatorUnit::CalcOffsetY calcOffsetY = nullptr);
    static NavigatorUnit::PlayInfo Play(ENavigator id, engine::Transform* startTF,
                                        const NavigatorUnit::TargetList& targetTFs,
                                        NavigatorUnit::CalcOffsetY calcOffsetY = nullptr);
    static NavigatorUnit::PlayInfo Play(ENavigator id, engine::Transform* startTF, NavigatorUnit::GetTarget getTargetTF,
                                        NavigatorUnit::CalcOffsetY calcOffsetY = nullptr);
    static bool IsPlaying(ENavigator id);
    static void Stop(ENavigator id);
    static void Clear();

    // The root object, for diagnostics and tests (none before set-up).
    static engine::Transform* RootTF();

protected:
    bool OnInit() override;
    void OnRelease() override;

private:
    void SetVisible(bool visible);
    NavigatorUnit* GetUnit(ENavigator id);
    void ReportOnce(const std::string& line);
    template <class... Target>
    NavigatorUnit::PlayInfo StartPlay(ENavigator id, Target&&... target);
    void OnStoppedUnit(NavigatorUnit* unit);
    void CancelUpdate();
    engine::Routine Co_UpdateNavigator();

    bool _isVisible = false;
    int _lastStoppedFrame = 0;
    float _lastStoppedAt = 0.0f;
    engine::Ref<engine::Transform> _rootTF;
    std::unique_ptr<std::map<ENavigator, engine::Ref<NavigatorUnit>>> _navigators;
    std::vector<engine::Ref<NavigatorUnit>> _playingList;
    // What has been reported since the last release: a set-up that is tried
    // again at every use names a missing template or unit once.
    std::set<std::string> _reported;
    engine::Coroutine _coUpdateNavigator;
    engine::Ref<engine::Behaviour> _mono;
};

}  // namespace Ostrel::Common::Navigator
