#pragma once

#include <functional>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "ostrel/Navigator/ENavigator.h"

namespace Ostrel::Common::Navigator {

// One guide from a start transform toward a target given as one transform,
// the nearest of a list, or a function naming it each frame.
class NavigatorUnit : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(NavigatorUnit, Velmora::Util::BehaviourBase)
public:
    using TargetList = std::vector<engine::Ref<engine::Transform>>;
    using GetTarget = std::function<engine::Transform*()>;
    using CalcOffsetY = std::function<float()>;

    // Identifies one play; Stop() ends exactly that play, at most once per copy.
    class PlayInfo {
    public:
        PlayInfo() = default;
        PlayInfo(int playID, std::function<void(int)> onStop) : _playID(playID), _onStop(std::move(onStop)) {}
        int PlayID() const { return _playID; }
        void Stop();

    private:
        int _playID = 0;
        std::function<void(int)> _onStop;
    };

    ENavigator NavigatorType() const { return _navigatorType; }
    bool IsPlaying() const { return _isPlaying; }
    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool value) = 0;

    void Init(std::function<void(NavigatorUnit*)> onStopped);
    void Release();
    PlayInfo Play(engine::Transform* startTF, engine::Transform* targetTF, CalcOffsetY calcOffsetY = nullptr);
    // The unit keeps its own copy of the list until Stop() or Release().
    PlayInfo Play(engine::Transform* startTF, const TargetList& targetTFs, CalcOffsetY calcOffsetY = nullptr);
    PlayInfo Play(engine::Transform* startTF, GetTarget getTargetTF, CalcOffsetY calcOffsetY = nullptr);
    void Stop();
    void UpdateUnit();

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    engine::Transform* StartTF() const { return _startTF.get(); }

    virtual void OnInit() = 0;
    virtual void OnRelease() = 0;
    virtual void OnPlay() = 0;
    virtual void OnStop() = 0;
    virtual void Refresh(engine::Transform& targetTF, float offsetY) = 0;

    ENavigator _navigatorType = ENavigator::None;

private:
    void Stop(int playID);
    PlayInfo StartPlay(engine::Transform* startTF, CalcOffsetY calcOffsetY);

    std::function<void(NavigatorUnit*)> _onStopped;
    int _playID = -1;
    bool _isPlaying = false;
    engine::Ref<engine::Transform> _startTF;
    engine::Ref<engine::Transform> _targetTF;
    TargetList _targetTFs;
    GetTarget _getTargetTF;
    CalcOffsetY _calcOffsetY;
};

}  // namespace Ostrel::Common::Navigator
