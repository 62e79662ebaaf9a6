/*
 * Measures the time between updates and turns it into a frame rate held in static state, which the
 * component writes and the static getters read. Init stores the settings, fetches the printer and
 * creates the component; from then on Update does the work, calling Average when a window is set
 * and then writing the log line. Listeners hear of changes in the average only after the window
 * has filled once.
 */
#include "Nimbrel/Util/FrameHelper.h"

#include <charconv>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::FrameHelper::_Comp)

namespace Velmora::Util {

void FrameHelper::Init(bool useAvg, int avgCount) {
    _useAvg = useAvg;
    _avgCount = avgCount;
    // The settings are stored before this exit, so a later Init can change them without making a
    // second object. After a failed creation _comp is still empty, and the next call tries again.
    if (_comp) return;
    _printer = &ScreenLogPrinter::Instance().GetPrinterHandler("FPS");
    engine::GameObject* go = engine::GameObject::Create("[FrameHelper]");
    if (go == nullptr) {
        engine::Debug::LogError("[FrameHelper.Init] 프레임 헬퍼 오브젝트를 생성하지 못했습니다.");
        return;
    }
    engine::Object::DontDestroyOnLoad(go);
    _comp = go->AddComponent<_Comp>();
    if (!_comp) engine::Debug::LogError("[FrameHelper.Init] 프레임 헬퍼 컴포넌트를 생성하지 못했습니다.");
}

void FrameHelper::Clear() {
    _fps = 0.0f;
    _maxFps = 0.0f;
    _minFps = 300.0f;
}

void FrameHelper::Reset() {
    // The whole game object is destroyed, not just the component, because Init made it for this
    // purpose. Listeners stay registered through a reset.
    if (_Comp* comp = _comp.get()) engine::Object::Destroy(comp->gameObject());
    _comp.Reset();
    _useAvg = false;
    _avgCount = 0;
    _printer = nullptr;
    _visible = true;
    _fps = 0.0f;
    _minFps = std::numeric_limits<float>::max();
    _maxFps = 0.0f;
    _oldAvgFps = 0.0f;
    _avgFps = 0.0f;
    _validAvgFps = false;
}

FrameHelper::OnChangeFrameAction::Token FrameHelper::AddOnChangeFrameListener(std::function<void(float)> listener) {
    return _onChangeFrameAction.Add(std::move(listener));
}

void FrameHelper::RemoveOnChangeFrameListener(OnChangeFrameAction::Token token) { _onChangeFrameAction.Remove(token); }

void FrameHelper::RemoveallOnChangeFrameListeners() { _onChangeFrameAction.Clear(); }

std::string FrameHelper::Number(float value) {
    // Scaling by 10 lets the rounding to an integer act on the first decimal: 0.25 becomes 2.5,
    // then 2, then 0.2.
    const double rounded = std::nearbyint(static_cast<double>(value) * 10.0) / 10.0;
    char buf[32];
    // A small negative such as -0.04 rounds to negative zero, which would print as "-0"; the test
    // replaces it with plain zero. The shortest form of a double fits well within 32 characters.
    const auto res = std::to_chars(buf, buf + sizeof(buf), rounded == 0.0 ? 0.0 : rounded);
    return std::string(buf, res.ptr);
}

std::string FrameHelper::Text(bool average, float min, float max, float value) {
    return "MIN: " + Number(min) + ",  MAX: " + Number(max) + (average ? ",  AVG: " : ",  FPS: ") + Number(value);
}

void FrameHelper::_Comp::Update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const double elapsed = now - _prevRealtimeSinceStartup;
    if (!(elapsed > 0.0)) return;  // the clock stood still (or went back): no rate to measure
    _prevRealtimeSinceStartup = now;
    _temp = static_cast<float>(elapsed);
    _fps = static_cast<float>(1.0 / elapsed);
    if (_fps > _maxFps) _maxFps = _fps;
    if (_fps < _minFps) _minFps = _fps;

    // A count of 0 or less turns averaging off, which keeps Average from dividing by zero or
    // indexing an empty ring.
    _useAvg = FrameHelper::_useAvg && FrameHelper::_avgCount > 0;
    if (_useAvg) Average();

    if (_printer == nullptr) return;
    if (!_visible) {
        // Hiding only empties the line; measuring and events go on.
        _printer->SetLog("");
    } else {
        _printer->SetLog(Text(_useAvg, _minFps, _maxFps, _useAvg ? _avgFps : _fps));
    }
}

// The ring is made, and made again when the window's size changes, here.
void FrameHelper::_Comp::Average() {
    const auto count = static_cast<std::size_t>(FrameHelper::_avgCount);
    if (_avgFpsList.size() != count) {
        _avgFpsList.assign(count, 0.0f);
        _avgIndex = 0;
        _sumFps = 0.0;
        _wrapped = false;
        _validAvgFps = false;
    }
    float& slot = _avgFpsList[static_cast<std::size_t>(_avgIndex)];
    // The running sum gains the new rate and loses the one it replaces, so the cost does not grow
    // with the window. Empty slots hold 0 and take nothing away.
    _sumFps += static_cast<double>(_fps) - static_cast<double>(slot);
    slot = _fps;
    // The divisor is the full window even while it fills: with a count of 4, a first frame at 60
    // gives 15. Hence the average is not valid until the first lap ends.
    _avgFps = static_cast<float>(_sumFps / static_cast<double>(count));
    _avgIndex = (_avgIndex + 1) % static_cast<int>(count);
    // On the first full lap the lowest and highest rates start afresh. The old average is set to
    // the current one, so becoming valid raises no event by itself.
    if (_avgIndex == 0 && !_wrapped) {
        _wrapped = true;
        FrameHelper::Clear();
        _validAvgFps = true;
        _oldAvgFps = _avgFps;
    }
    // The comparison is with the last reported average, not the last frame's, so slow drift adds
    // up: after 60, 60.5 is silent and 61 is reported.
    if (_validAvgFps && std::fabs(_oldAvgFps - _avgFps) >= 1.0f) {
        _oldAvgFps = _avgFps;
        _onChangeFrameAction.Invoke(_avgFps);
    }
}

}  // namespace Velmora::Util
