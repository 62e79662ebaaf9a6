/*
 * Runs the guide units from one shared instance: set-up copies a template per id, Play starts a
 * unit and lists it, and a coroutine refreshes the listed units until none is playing. The static
 * calls that go through _Instance() set the service up on first use, while IsVisible and RootTF
 * only peek at it. A unit reports its own stop through the callback given at Init, and that
 * callback takes it off the list and shuts down the root and the coroutine once nothing plays.
 * SetMono has to supply an active host before a Play for the refreshes to start.
 */
#include "ostrel/Navigator/GlobalNavigator.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace Ostrel::Common::Navigator {

namespace {

// Set-up walks this list, so an id added to the enum gets a unit only if it is added here too.
constexpr ENavigator kAllIds[] = {ENavigator::FakePlayer1, ENavigator::FakePlayer2, ENavigator::FakePlayer3,
                                  ENavigator::FakePlayer4};

}  // namespace

void GlobalNavigator::SetMono(engine::Behaviour* mono) { _Instance()._mono = mono; }

// Clears the host only if it is still the current one, so a component that signs off late does not
// remove its successor.
void GlobalNavigator::UnsetMono(engine::Behaviour* mono) {
    GlobalNavigator& self = _Instance();
    if (self._mono.get() != nullptr && self._mono.get() == mono) self._mono.Reset();
}

bool GlobalNavigator::IsVisible() {
    GlobalNavigator* self = PeekInstance();
    return self != nullptr && self->_isVisible;
}

void GlobalNavigator::SetIsVisible(bool value) { _Instance().SetVisible(value); }

NavigatorUnit* GlobalNavigator::GetUnitStatic(ENavigator id) { return _Instance().GetUnit(id); }

NavigatorUnit::PlayInfo GlobalNavigator::Play(ENavigator id, engine::Transform* startTF, engine::Transform* targetTF,
                                              NavigatorUnit::CalcOffsetY calcOffsetY) {
    return _Instance().StartPlay(id, startTF, targetTF, std::move(calcOffsetY));
}

NavigatorUnit::PlayInfo GlobalNavigator::Play(ENavigator id, engine::Transform* startTF,
                                              const NavigatorUnit::TargetList& targetTFs,
                                              NavigatorUnit::CalcOffsetY calcOffsetY) {
    return _Instance().StartPlay(id, startTF, targetTFs, std::move(calcOffsetY));
}

NavigatorUnit::PlayInfo GlobalNavigator::Play(ENavigator id, engine::Transform* startTF,
                                              NavigatorUnit::GetTarget getTargetTF,
                                              NavigatorUnit::CalcOffsetY calcOffsetY) {
    return _Instance().StartPlay(id, startTF, std::move(getTargetTF), std::move(calcOffsetY));
}

bool GlobalNavigator::IsPlaying(ENavigator id) {
    NavigatorUnit* unit = _Instance().GetUnit(id);
    return unit != nullptr && unit->IsPlaying();
}

void GlobalNavigator::Stop(ENavigator id) {
    if (NavigatorUnit* unit = _Instance().GetUnit(id)) unit->Stop();
}

// Ids are gathered first and stopped afterwards, so stop callbacks do not run while the map is
// being walked. Stop looks each unit up again by its own NavigatorType(), which therefore has to
// equal its key in the map.
void GlobalNavigator::Clear() {
    GlobalNavigator& self = _Instance();
    if (!self._navigators) return;
    std::vector<ENavigator> playing;
    for (const auto& [id, unit] : *self._navigators) {
        if (unit && unit->IsPlaying()) playing.push_back(unit->NavigatorType());
    }
    for (ENavigator id : playing) Stop(id);
}

engine::Transform* GlobalNavigator::RootTF() {
    GlobalNavigator* self = PeekInstance();
    return self != nullptr ? self->_rootTF.get() : nullptr;
}

// Succeeds if at least one unit could be made; missing ones are reported or skipped. With none it
// returns false, and the next use through _Instance() runs it again.
bool GlobalNavigator::OnInit() {
    // A failed set-up is tried again: keep using the root made by an earlier attempt.
    if (!_rootTF) {
        engine::GameObject* root = engine::GameObject::Create("GlobalNavigator");
        // The root stays inactive while idle: StartPlay switches it on and OnStoppedUnit switches
        // it off.
        root->SetActive(false);
        engine::Object::DontDestroyOnLoad(root);
        _rootTF = root->transform();
    }
    // A retry only follows an attempt that made no units, so replacing the map loses none.
    _navigators = std::make_unique<std::map<ENavigator, engine::Ref<NavigatorUnit>>>();
    _playingList.clear();

    for (ENavigator id : kAllIds) {
        // FakePlayer1, for example, gives "Navigator/NavigatorUnit_FakePlayer1", so template names
        // must follow the enum names.
        const std::string path = std::string(UNIT_PATH) + engine::EnumName(id);
        engine::GameObject* tpl = engine::Resources::LoadTemplate(path);
        if (tpl == nullptr || tpl->GetComponent<NavigatorUnit>() == nullptr) {
            ReportOnce("[GlobalNavigator - TryGenerateNavigators] " + path + " is not exist !");
            continue;
        }
        engine::GameObject* copy = engine::Object::Instantiate(tpl, _rootTF.get());
        NavigatorUnit* unit = copy != nullptr ? copy->GetComponent<NavigatorUnit>() : nullptr;
        if (unit == nullptr) continue;
        unit->Init([this](NavigatorUnit* stopped) { OnStoppedUnit(stopped); });
        (*_navigators)[id] = unit;
    }

    const bool ok = !_navigators->empty();
    if (ok) SetVisible(true);
    return ok;
}

// The coroutine is cancelled first so that it no longer walks units being released. The host in
// _mono is kept, so a later set-up can use it again.
void GlobalNavigator::OnRelease() {
    CancelUpdate();
    if (_navigators) {
        for (auto& [id, unit] : *_navigators) {
            if (unit) unit->Release();
        }
        _navigators.reset();
    }
    _playingList.clear();
    _reported.clear();
    if (engine::Transform* root = _rootTF.get()) engine::Object::Destroy(root->gameObject());
    _rootTF.Reset();
}

void GlobalNavigator::SetVisible(bool visible) {
    _isVisible = visible;
    if (!_navigators) return;
    for (auto& [id, unit] : *_navigators) {
        if (unit) unit->SetIsVisible(visible);
    }
}

// The insert succeeds only for a line not seen before, so repeated failures log once until
// OnRelease empties the set.
void GlobalNavigator::ReportOnce(const std::string& line) {
    if (_reported.insert(line).second) engine::Debug::LogError(line);
}

NavigatorUnit* GlobalNavigator::GetUnit(ENavigator id) {
    if (!_navigators) {
        ReportOnce("[GlobalNavigator - GetUnit] Navigators is null !");
        return nullptr;
    }
    if (_navigators->empty()) {
        ReportOnce("[GlobalNavigator - GetUnit] Navigators is empty !");
        return nullptr;
    }
    auto it = _navigators->find(id);
    if (it == _navigators->end() || !it->second) {
        ReportOnce("[GlobalNavigator - GetUnit] " + engine::EnumName(id) + "'s Unit is not exist !");
        return nullptr;
    }
    return it->second.get();
}

// The parameter pack carries whichever target form the caller had, and overload resolution then
// picks the matching NavigatorUnit::Play.
template <class... Target>
NavigatorUnit::PlayInfo GlobalNavigator::StartPlay(ENavigator id, Target&&... target) {
    NavigatorUnit* unit = GetUnit(id);
    if (unit == nullptr) return {};
    if (engine::Transform* root = _rootTF.get()) root->gameObject()->SetActive(true);
    // This must be tested before unit->Play, which sets the playing flag. A unit that is already
    // playing is restarted in its existing place in the list.
    if (!unit->IsPlaying()) {
        const bool listed = std::any_of(_playingList.begin(), _playingList.end(),
                                        [unit](const engine::Ref<NavigatorUnit>& u) { return u.get() == unit; });
        if (!listed) _playingList.emplace_back(unit);
    }
    NavigatorUnit::PlayInfo info = unit->Play(std::forward<Target>(target)...);
    engine::Behaviour* mono = _mono.get();
    // One coroutine serves all units. Without an active host the play is still recorded, but
    // refreshing waits for a later StartPlay that finds one.
    if (!_coUpdateNavigator.IsRunning() && mono != nullptr && mono->isActiveAndEnabled()) {
        _coUpdateNavigator = mono->StartCoroutine(Co_UpdateNavigator());
    }
    return info;
}

// Called by NavigatorUnit::Stop after the playing flag is cleared, so the stopped unit does not
// count as active below.
void GlobalNavigator::OnStoppedUnit(NavigatorUnit* unit) {
    if (unit == nullptr) return;
    auto it = std::find_if(_playingList.begin(), _playingList.end(),
                           [unit](const engine::Ref<NavigatorUnit>& u) { return u.get() == unit; });
    if (it != _playingList.end()) {
        _playingList.erase(it);
        _lastStoppedFrame = engine::Time::frameCount();
        _lastStoppedAt = engine::Time::time();
    }
    for (const auto& u : _playingList) {
        if (u && u->IsPlaying()) return;
    }
    if (engine::Transform* root = _rootTF.get()) root->gameObject()->SetActive(false);
    CancelUpdate();
}

// If the host is gone there is nothing to stop it on, and only the handle is dropped, which lets
// StartPlay begin a new coroutine.
void GlobalNavigator::CancelUpdate() {
    if (_coUpdateNavigator.IsRunning()) {
        if (engine::Behaviour* mono = _mono.get()) mono->StopCoroutine(_coUpdateNavigator);
    }
    _coUpdateNavigator = engine::Coroutine();
}

engine::Routine GlobalNavigator::Co_UpdateNavigator() {
    for (;;) {
        const std::size_t cachedCnt = _playingList.size();
        if (cachedCnt == 0) break;
        bool updated = false;
        // The bound is read anew on each turn because UpdateUnit can run callbacks that start or
        // stop units. If the list shrinks from 3 to 2 during n = 0, the turn for n = 1 logs
        // cachedCnt 3 and currentCnt 2, and the index stays within the list.
        for (std::size_t n = 0; n < _playingList.size(); ++n) {
            if (_playingList.size() != cachedCnt) {
                std::ostringstream msg;
                msg << "[GlobalNavigator][" << engine::Time::frameCount() << "][" << engine::Time::time()
                    << "] Collection is Changed! (n: " << n << ", cachedCnt: " << cachedCnt
                    << ", currentCnt: " << _playingList.size() << ") \n\n[Info] last stopped Frame: "
                    << _lastStoppedFrame << ", last stopped At: " << _lastStoppedAt;
                engine::Debug::LogError(msg.str());
            }
            // A copy of the reference, so erasing the list entry during UpdateUnit does not leave
            // this one dangling.
            engine::Ref<NavigatorUnit> unit = _playingList[n];
            if (unit && unit->IsPlaying()) {
                unit->UpdateUnit();
                updated = true;
            }
        }
        if (!updated) break;
        co_yield nullptr;
    }
    // Clears the handle on a normal finish, so the next StartPlay sees no running coroutine.
    _coUpdateNavigator = engine::Coroutine();
}

}  // namespace Ostrel::Common::Navigator
