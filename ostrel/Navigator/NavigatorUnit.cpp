/*
 * Holds the state of one guide unit: where it starts, what it points at and whether it is playing.
 * A target comes from a single transform, a list or a callback, and UpdateUnit resolves it on each
 * call and passes it to Refresh. Each play gets a new id, which ties the returned PlayInfo to that
 * play alone.
 */
#include "ostrel/Navigator/NavigatorUnit.h"

#include <limits>

#include "engine/core/FieldVisitor.h"

namespace Ostrel::Common::Navigator {

void NavigatorUnit::PlayInfo::Stop() {
    if (!_onStop) return;
    // The callback is moved out and cleared before it runs, so a second or nested Stop on this
    // handle does nothing.
    auto onStop = std::move(_onStop);
    _onStop = nullptr;
    onStop(_playID);
}

void NavigatorUnit::Init(std::function<void(NavigatorUnit*)> onStopped) {
    _onStopped = std::move(onStopped);
    OnInit();
}

void NavigatorUnit::Release() {
    OnRelease();
    _onStopped = nullptr;
    _startTF.Reset();
    _targetTF.Reset();
    _targetTFs = TargetList();
    _getTargetTF = nullptr;
    _calcOffsetY = nullptr;
}

NavigatorUnit::PlayInfo NavigatorUnit::StartPlay(engine::Transform* startTF, CalcOffsetY calcOffsetY) {
    _startTF = startTF;
    _calcOffsetY = std::move(calcOffsetY);
    // OnPlay runs with the start, target and offset already set, but before the playing flag and
    // the new id.
    OnPlay();
    _isPlaying = true;
    _playID += 1;
    engine::Ref<NavigatorUnit> self(this);
    return PlayInfo(_playID, [self](int playID) {
        if (NavigatorUnit* unit = self.get()) unit->Stop(playID);
    });
}

NavigatorUnit::PlayInfo NavigatorUnit::Play(engine::Transform* startTF, engine::Transform* targetTF,
                                            CalcOffsetY calcOffsetY) {
    // Each overload sets its own target source and clears the other two, since UpdateUnit takes
    // the first one it finds.
    _targetTF = targetTF;
    _targetTFs = TargetList();
    _getTargetTF = nullptr;
    return StartPlay(startTF, std::move(calcOffsetY));
}

NavigatorUnit::PlayInfo NavigatorUnit::Play(engine::Transform* startTF, const TargetList& targetTFs,
                                            CalcOffsetY calcOffsetY) {
    _targetTF.Reset();
    _targetTFs = targetTFs;
    _getTargetTF = nullptr;
    return StartPlay(startTF, std::move(calcOffsetY));
}

NavigatorUnit::PlayInfo NavigatorUnit::Play(engine::Transform* startTF, GetTarget getTargetTF,
                                            CalcOffsetY calcOffsetY) {
    _targetTF.Reset();
    _targetTFs = TargetList();
    _getTargetTF = std::move(getTargetTF);
    return StartPlay(startTF, std::move(calcOffsetY));
}

void NavigatorUnit::Stop() {
    if (!_isPlaying) return;
    _startTF.Reset();
    _targetTF.Reset();
    _targetTFs = TargetList();
    // OnStop runs after the start and target references are dropped. The owner is told last
    // because it checks IsPlaying to decide whether to shut down.
    OnStop();
    _isPlaying = false;
    if (_onStopped) _onStopped(this);
}

void NavigatorUnit::Stop(int playID) {
    // A handle from an earlier play is ignored: if a replay raised the id from 4 to 5, Stop(4)
    // leaves the unit running.
    if (_isPlaying && playID == _playID) Stop();
}

void NavigatorUnit::UpdateUnit() {
    if (!_isPlaying) return;
    const float offset = _calcOffsetY ? _calcOffsetY() : 0.0f;
    if (engine::Transform* target = _targetTF.get()) {
        Refresh(*target, offset);
    } else if (!_targetTFs.empty()) {
        engine::Transform* start = _startTF.get();
        if (start == nullptr) return;
        const engine::Vector3 from = start->position();
        engine::Transform* best = nullptr;
        // Starting at infinity lets the first live entry win; squared distances of 9, 4 and 4 end
        // with the third.
        float bestSqr = std::numeric_limits<float>::infinity();
        for (const auto& entry : _targetTFs) {
            engine::Transform* t = entry.get();
            if (t == nullptr) continue;
            const float d = (t->position() - from).sqrMagnitude();
            if (d <= bestSqr) {  // the last of equally near entries wins
                bestSqr = d;
                best = t;
            }
        }
        if (best != nullptr) Refresh(*best, offset);
    } else if (_getTargetTF) {
        if (engine::Transform* t = _getTargetTF()) Refresh(*t, offset);
    }
}

void NavigatorUnit::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_navigatorType", _navigatorType);
}

}  // namespace Ostrel::Common::Navigator
