/*
 * Shows an amount that counts up as gains arrive. HUDs of one concrete type form a group in a
 * static registry; a change event reaches RefreshAll, which animates the newest HUD and sets the
 * others directly. OnRefresh compares the new value with the committed _value plus the pending
 * gains, then either applies the difference or queues it and starts Co_PlayFx. That routine plays
 * the effector, waits for the first arrival, advances its own entry and finally moves the gain
 * into _value. The label shows _value plus the progress of the pending entries, so code that drops
 * entries must stop their routines first.
 */
#include "Nimbrel/UI/CurrencyHUDCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Nimbrel/UI/CurrencyEffector.h"
#include "Nimbrel/UI/CurrencyHUDBase_BigInt.h"
#include "engine/animation/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace Velmora::UI {

namespace {

// Arithmetic of each amount type: the integer amounts saturate at their limits.
template <class T>
struct AmountMath;

template <class T>
    requires std::is_integral_v<T>
struct AmountMath<T> {
    // Sums and differences of two 64-bit values fit in 128 bits, so clamping comes after exact
    // arithmetic. For 32 bits, 2,000,000,000 + 500,000,000 becomes 2,147,483,647.
    static T Saturate(__int128 v) {
        return static_cast<T>(std::clamp<__int128>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    static T Add(T a, T b) { return Saturate(static_cast<__int128>(a) + b); }
    // False when a - b does not fit the amount type.
    static bool TrySub(T a, T b, T& out) {
        const __int128 d = static_cast<__int128>(a) - b;
        out = Saturate(d);
        // Equal only if nothing was clamped: in 32 bits, 2,000,000,000 minus -1,000,000,000 is
        // 3,000,000,000, which does not fit, so this is false.
        return d == out;
    }
    static bool Positive(T v) { return v > 0; }
    static bool Negative(T v) { return v < 0; }
    static std::string Text(T v) { return std::to_string(v); }
    // Needs a timeLength above 0, which Co_PlayFx ensures by calling it only while elapsed <
    // timeLength. The last frame may overshoot, hence the cap at 1.
    static float Ratio(float elapsed, float timeLength) { return std::min(elapsed / timeLength, 1.0f); }
    // Float rounding affects only the number shown on the way; the commit adds the exact target.
    static float Progress(float ratio, T target) { return ratio * static_cast<float>(target); }

    // value + the pending progress, rounded half to even as one sum, without
    // losing the integer part to floating point.
    static T CurrentValue(T value, double pending) {
        if (std::isnan(pending)) return value;
        const double whole = std::floor(pending);
        const double fraction = pending - whole;
        // Lies beyond the 64-bit range, yet keeps the cast to __int128 defined even when pending
        // is infinite.
        const double limit = 1.8e19;
        const __int128 base = static_cast<__int128>(value) + static_cast<__int128>(std::clamp(whole, -limit, limit));
        __int128 rounded = base;
        // Parity is tested on the sum. Value 3 with 2.5 pending has base 5, which is odd, and
        // gives 6; value 4 with 2.5 has base 6 and stays 6.
        if (fraction > 0.5 || (fraction == 0.5 && (base & 1) != 0)) rounded += 1;
        return Saturate(rounded);
    }

    // round half to even of count-per-value x target, in float; then the bounds.
    static int FxCount(float countPerValue, T target, int min, int max) {
        const float n = std::nearbyint(countPerValue * static_cast<float>(target));
        // NaN must be caught here, since it fails both comparisons and would reach the int cast.
        // Comparing in double keeps the int bounds exact.
        if (std::isnan(n) || static_cast<double>(n) < min) return min;
        return static_cast<double>(n) > max ? max : static_cast<int>(n);
    }
};

// These integers grow as needed, so nothing saturates and TrySub succeeds for any pair.
template <>
struct AmountMath<mpz_class> {
    static constexpr int BIG_INTEGER_CALC_FACTOR = CurrencyHUDBase_BigInt::BIG_INTEGER_CALC_FACTOR;

    static mpz_class Add(const mpz_class& a, const mpz_class& b) { return a + b; }
    static bool TrySub(const mpz_class& a, const mpz_class& b, mpz_class& out) {
        out = a - b;
        return true;
    }
    static bool Positive(const mpz_class& v) { return sgn(v) > 0; }
    static bool Negative(const mpz_class& v) { return sgn(v) < 0; }
    static std::string Text(const mpz_class& v) { return v.get_str(10); }
    static float Ratio(float elapsed, float timeLength) { return std::min(elapsed / timeLength, 1.0f); }

    // truncate(f x 10000) computed in float, as an integer factor.
    static long Factor(float f) {
        const float scaled = f * static_cast<float>(BIG_INTEGER_CALC_FACTOR);
        // NaN and infinity have no integer form and become factor 0. Otherwise 0.5 gives 5000, and
        // digits beyond the fourth decimal are dropped.
        if (!std::isfinite(scaled)) return 0;
        const float limit = static_cast<float>(std::numeric_limits<int>::max());
        return static_cast<long>(std::trunc(std::clamp(scaled, -limit, limit)));
    }
    static mpz_class Progress(float ratio, const mpz_class& target) {
        // Multiplies before dividing to keep small targets alive: 7 at ratio 0.5 is 35000 / 10000
        // = 3, while dividing first would give 0. Ratio 1 gives the whole target.
        return target * Factor(ratio) / BIG_INTEGER_CALC_FACTOR;
    }
    static mpz_class CurrentValue(const mpz_class& value, const mpz_class& pending) { return value + pending; }

    static int FxCount(float countPerValue, const mpz_class& target, int min, int max) {
        // A rate of 0.25 and a target of 90 give 225000 / 10000 = 22. A rate below 0.0001 has
        // factor 0, so the count no longer depends on the target.
        const mpz_class n = target * Factor(countPerValue) / BIG_INTEGER_CALC_FACTOR;
        if (n < min) return min;
        // The value lies between two int bounds here, so the narrowing loses nothing.
        if (n < max) return static_cast<int>(n.get_si());
        return max;
    }
};

template <class T>
constexpr const char* BaseName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "CurrencyHUDBase";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "CurrencyHUDBase_Long";
    else return "CurrencyHUDBase_BigInt";
}

// Waiting for the particles' absorb start: shared with the effector's callback,
// which only holds it weakly, so a finished routine's state is never written.
struct AbsorbWait {
    // Still true after the play has ended means that no report came.
    bool waiting = true;
    float waitTime = 0.0f;
    float timeLength = 0.25f;
};

}  // namespace

// The list exists from construction and is reset only in OnDestroy, so an empty optional marks a
// destroyed HUD.
template <class T>
CurrencyHUDCore<T>::CurrencyHUDCore() : _obtainInfos(std::in_place) {}

template <class T>
CurrencyHUDCore<T>::~CurrencyHUDCore() = default;

// Each amount type has its own registry. It stays null until the first OnEnable creates it, and
// lookups before that return null.
template <class T>
std::unique_ptr<typename CurrencyHUDCore<T>::Registry>& CurrencyHUDCore<T>::HudDict() {
    static std::unique_ptr<Registry> dict;
    return dict;
}

template <class T>
typename CurrencyHUDCore<T>::HUDInfos* CurrencyHUDCore<T>::GetGroup(std::type_index key) {
    std::unique_ptr<Registry>& dict = HudDict();
    if (!dict) return nullptr;
    // Looking up an unknown type creates an empty group, so callers test the list as well as the
    // pointer.
    return &(*dict)[key];
}

template <class T>
CurrencyHUDCore<T>* CurrencyHUDCore<T>::GetFocusedHUD(std::type_index key) {
    HUDInfos* group = GetGroup(key);
    if (group == nullptr || group->List.empty()) return nullptr;
    // OnEnable appends, so the last entry is the HUD enabled most recently.
    return group->List.back().get();
}

template <class T>
const std::vector<engine::Ref<CurrencyHUDCore<T>>>* CurrencyHUDCore<T>::GetHUDList(std::type_index key) {
    HUDInfos* group = GetGroup(key);
    if (group == nullptr || group->List.empty()) return nullptr;
    return &group->List;
}

template <class T>
void CurrencyHUDCore<T>::RefreshAll(std::type_index key, Amount value, bool force) {
    HUDInfos* group = GetGroup(key);
    if (group == nullptr) return;
    const int frame = engine::Time::frameCount();
    // Each enabled HUD subscribes to the change event, so three HUDs would bring three calls. The
    // first one in a frame updates the whole group and the rest stop here, unless forced.
    if (!force && frame == group->LastRefreshFrame) return;
    group->LastRefreshFrame = frame;
    // A copy: a refresh may enable or disable HUDs of this group.
    const std::vector<engine::Ref<CurrencyHUDCore>> list = group->List;
    bool focused = true;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CurrencyHUDCore* hud = it->get();
        if (hud == nullptr) continue;
        // Going from newest to oldest, the first live HUD gets the animation and the others skip
        // it. A dead entry does not use up the focus.
        hud->Refresh(value, !focused);
        focused = false;
    }
}

template <class T>
void CurrencyHUDCore<T>::RefreshAll_CurrentType(Amount value) {
    // typeid of *this gives the most derived class, so each concrete HUD class refreshes its own
    // group.
    RefreshAll(std::type_index(typeid(*this)), std::move(value), false);
}

template <class T>
void CurrencyHUDCore<T>::Refresh(bool useSkipAnim) {
    OnRefresh(GetCurrencyValue_FromUserData(), useSkipAnim);
}

template <class T>
void CurrencyHUDCore<T>::Refresh(Amount value, bool useSkipAnim) {
    OnRefresh(std::move(value), useSkipAnim);
}

// The amount the counter will reach once all pending gains have landed.
template <class T>
T CurrencyHUDCore<T>::Calc_TargetValue() const {
    if (!_obtainInfos) return T{};
    T sum = _value;
    for (const ObtainInfo& info : *_obtainInfos) sum = AmountMath<T>::Add(sum, info.Target);
    return sum;
}

template <class T>
T CurrencyHUDCore<T>::Calc_CurrentValue() const {
    if (!_obtainInfos) return T{};
    if constexpr (IS_BIG) {
        mpz_class pending;
        for (const ObtainInfo& info : *_obtainInfos) pending += info.Current;
        return AmountMath<T>::CurrentValue(_value, pending);
    } else {
        // Fractions are added before the single rounding: two gains at 0.4 make 0.8 and show as 1,
        // whereas rounding each would show 0.
        double pending = 0.0;
        for (const ObtainInfo& info : *_obtainInfos) pending += static_cast<double>(info.Current);
        return AmountMath<T>::CurrentValue(_value, pending);
    }
}

template <class T>
void CurrencyHUDCore<T>::OnRefresh(Amount value, bool useSkipAnim) {
    if (!_obtainInfos) return;
    if (useSkipAnim) {
        // Routines hold nodes of this list, so they must end before clear() invalidates those
        // nodes.
        StopAllCoroutines();
        if (CurrencyEffector* fx = _fx.get()) fx->HideAllParticle();
        _obtainInfos->clear();
        _value = std::move(value);
        ApplyValue_ForUI();
        return;
    }
    T d{};
    // Compares with the final target, not the number on screen. With _value 100, a pending gain of
    // 50 and a new value of 180, the difference is 30; the 50 is not counted again.
    if (!AmountMath<T>::TrySub(value, Calc_TargetValue(), d)) {
        // A change too large for the amount type to count: show it at once.
        OnRefresh(std::move(value), true);
        return;
    }
    engine::GameObject* go = gameObject();
    // Only a routine that really runs ever commits its gain; otherwise the gain shows at once.
    const bool canAnimate = go != nullptr && go->activeSelf() && go->activeInHierarchy() &&
                            !go->isBeingDestroyed() && !IsDestroyPending();
    if (AmountMath<T>::Positive(d) && canAnimate) {
        // The entry goes in first because the routine reads it through the node. Several routines
        // can overlap, so a node has to stay valid while other entries come and go. If no routine
        // starts, the entry is removed and the gain committed below.
        const Node node = _obtainInfos->insert(_obtainInfos->end(), ObtainInfo{Progress{}, d});
        if (StartCoroutine(Co_PlayFx(node))) return;
        _obtainInfos->erase(node);
    }
    // Losses also land here while pending gains keep counting. With _value 100, 50 pending and a
    // new value of 120, _value becomes 70 and the target 120.
    _value = AmountMath<T>::Add(_value, d);
    ApplyValue_ForUI();
}

template <class T>
void CurrencyHUDCore<T>::ApplyValue_ForUI() {
    T value = Calc_CurrentValue();
    // A loss during a count-up can push the sum below zero for a while: _value -10 with 5 of
    // progress would be -5, and 0 is shown instead.
    if (AmountMath<T>::Negative(value)) value = T{};
    if (engine::TextLabel* label = _valueTMP.get()) label->SetText(ValueToString(value));
    _ApplyValue_ForUI(value);
}

template <class T>
std::string CurrencyHUDCore<T>::ValueToString(const Amount& value) {
    return AmountMath<T>::Text(value);
}

template <class T>
int CurrencyHUDCore<T>::Calc_FxCount(const Amount& target) const {
    return AmountMath<T>::FxCount(_fxCountPerValue, target, _minFxMaxCountPerObtain, _maxFxMaxCountPerObtain);
}

// Animates one gain from queueing to commit. While it runs, its entry stays in the list: other
// code clears the list only after stopping the routines, and this routine erases its own node at
// the end.
template <class T>
engine::Routine CurrencyHUDCore<T>::Co_PlayFx(Node node) {
    ObtainInfo info = *node;
    float timeLength = 0.25f;

    if (_useAbsorbFx && _fx) {
        CurrencyEffector* fx = _fx.get();
        std::shared_ptr<engine::Sprite> icon;
        engine::Vector2 size = engine::Vector2::zero();
        // The icon set through SetFxInfo wins, then the HUD's own image with its rectangle size.
        // With neither, the particles keep the look they have.
        if (_fxIcon) {
            icon = _fxIcon;
            size = _fxSize;
        } else if (engine::Image* image = _icon.get()) {
            icon = image->sprite();
            const engine::Rect rect = image->rectTransform()->rect();
            size = engine::Vector2(rect.width, rect.height);
        }
        const int count = Calc_FxCount(info.Target);

        auto wait = std::make_shared<AbsorbWait>();
        engine::Coroutine play;
        // An effector that cannot play never reports: count up as if no particle flew.
        if (count > 0 && fx->gameObject()->activeInHierarchy() && !fx->gameObject()->isBeingDestroyed()) {
            std::weak_ptr<AbsorbWait> weak = wait;
            play = fx->Play(
                icon, size, count,
                [weak](float minAbsorbTime, float maxAbsorbTime) {
                    if (auto w = weak.lock()) {
                        w->waiting = false;
                        w->waitTime = minAbsorbTime;
                        // The count-up spans first to last arrival, but at least 0.25 seconds.
                        // Times 0.3 and 0.7 give a wait of 0.3 and a length of 0.4; 0.3 and 0.35
                        // give 0.25, not 0.05.
                        w->timeLength = std::max(0.25f, maxAbsorbTime - minAbsorbTime);
                    }
                },
                nullptr, nullptr);
        }
        // The play ending (finished, hidden, destroyed) without a report ends the wait too.
        while (wait->waiting && play.IsRunning()) co_yield nullptr;
        // Reached with waiting still set when the play never started or ended early; the count-up
        // then begins without delay.
        if (wait->waiting) {
            wait->waiting = false;
            wait->waitTime = 0.0f;
            wait->timeLength = 0.25f;
        }
        timeLength = wait->timeLength;
        // Holds the number still until the first particle is due at the counter.
        if (wait->waitTime > 0.0f) {
            const double until = engine::Time::timeAsDouble() + static_cast<double>(wait->waitTime);
            while (engine::Time::timeAsDouble() < until) co_yield nullptr;
        }
    }

    float elapsed = 0.0f;
    while (elapsed < timeLength) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        info.Current = AmountMath<T>::Progress(AmountMath<T>::Ratio(elapsed, timeLength), info.Target);
        *node = info;
        ApplyValue_ForUI();
        // Without an effector no arrival event comes, so the frames of the count-up trigger the
        // feedback instead, limited by its intervals.
        if (_useAbsorbFx && !_fx) OnAbsorbFeedback();
    }
    // Commit and removal happen with no yield between them, so the shown sum neither drops the
    // gain nor counts it twice.
    _value = AmountMath<T>::Add(_value, info.Target);
    _obtainInfos->erase(node);
    ApplyValue_ForUI();
}

// Runs on each arrival, but many particles can land close together, so the animation and the
// haptic each wait for their own interval. The _OnAbsorbParticle hook is not limited.
template <class T>
void CurrencyHUDCore<T>::OnAbsorbFeedback() {
    const float t = engine::Time::time();
    if (Interval_Anim() < t - _lastAnimAt) {
        PlayIconAnim();
        _lastAnimAt = t;
    }
    if (Interval_Haptic() < t - _lastHapticAt) {
        PlayHaptic();
        _lastHapticAt = t;
    }
    _OnAbsorbParticle();
}

template <class T>
void CurrencyHUDCore<T>::PlayIconAnim() {
    engine::Animation* anim = _iconAnim.get();
    if (anim == nullptr) return;
    anim->Stop();
    anim->Play();
}

template <class T>
void CurrencyHUDCore<T>::SetAbsorbPoint_FromUI(const engine::Vector3& worldPosition) {
    if (CurrencyEffector* fx = _fx.get()) fx->SetAbsorbPoint_FromUI(worldPosition);
}

template <class T>
void CurrencyHUDCore<T>::SetSpreadPoint_FromUI(const engine::Vector3& worldPosition) {
    if (CurrencyEffector* fx = _fx.get()) fx->SetSpreadPoint_FromUI(worldPosition);
}

// Maps a world point to the screen, then to the canvas plane. On a screen 1000 wide and a canvas
// 2000 wide, screen x 750 gives 1500 - 1000 = 500 units right of centre, times the scale. This
// takes the canvas position as its centre and its x scale as valid for y too.
template <class T>
void CurrencyHUDCore<T>::SetSpreadPoint_FromWorld(const engine::Vector3& worldPos, engine::Camera* worldCamera,
                                                  engine::RectTransform* uiCanvasRect) {
    if (worldCamera == nullptr || uiCanvasRect == nullptr) return;
    const engine::Vector3 screen = worldCamera->WorldToScreenPoint(worldPos);
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const engine::Rect rect = uiCanvasRect->rect();
    const float w = rect.width;
    const float h = rect.height;
    const engine::Vector3 P = uiCanvasRect->position();
    const float s = uiCanvasRect->localScale().x;
    SetSpreadPoint_FromUI(engine::Vector3(P.x + (screen.x / W * w - w * 0.5f) * s,
                                          P.y + (screen.y / H * h - h * 0.5f) * s, P.z));
}

template <class T>
void CurrencyHUDCore<T>::SetIcon(std::shared_ptr<engine::Sprite> icon) {
    if (engine::Image* image = _icon.get()) image->SetSprite(std::move(icon));
}

// Overrides the HUD's image for later plays until ClearFxInfo is called.
template <class T>
void CurrencyHUDCore<T>::SetFxInfo(std::shared_ptr<engine::Sprite> icon, engine::Vector2 size) {
    _fxIcon = std::move(icon);
    _fxSize = size;
}

template <class T>
void CurrencyHUDCore<T>::ClearFxInfo() {
    _fxIcon.reset();
    _fxSize = engine::Vector2::zero();
}

template <class T>
void CurrencyHUDCore<T>::SetFxCountInfo(int min, int max, float countPerValue) {
    _minFxMaxCountPerObtain = min;
    _maxFxMaxCountPerObtain = max;
    _fxCountPerValue = countPerValue;
}

template <class T>
void CurrencyHUDCore<T>::Awake() {
    if (CurrencyEffector* fx = _fx.get()) {
        // Prepares the effector's pool and helper rectangle before any gain can start a play.
        fx->Init();
        // Weak: a destroyed HUD is never called.
        engine::Ref<CurrencyHUDCore> self(this);
        _fxAbsorbToken = fx->OnAbsorbParticle().Add([self] {
            if (CurrencyHUDCore* hud = self.get()) hud->OnAbsorbFeedback();
        });
    }
    _Awake();
}

template <class T>
void CurrencyHUDCore<T>::OnEnable() {
    std::unique_ptr<Registry>& dict = HudDict();
    if (!dict) dict = std::make_unique<Registry>();
    HUDInfos* group = GetGroup(std::type_index(typeid(*this)));
    if (group == nullptr) {
        engine::Debug::LogWarning(std::string("[") + BaseName<T>() + " - OnEnable] " + name() +
                                  "이 비정상적인 상태입니다.");
        return;
    }
    // A group with no live HUD left guards nothing: forget its last refresh frame.
    if (std::none_of(group->List.begin(), group->List.end(), [](const auto& h) { return static_cast<bool>(h); })) {
        group->LastRefreshFrame = -1;
    }
    // Joining at the end makes this HUD the focused one of its group.
    group->List.emplace_back(this);
    engine::Ref<CurrencyHUDCore> self(this);
    _eventToken = RegistEvent([self](Amount value) {
        if (CurrencyHUDCore* hud = self.get()) hud->RefreshAll_CurrentType(std::move(value));
    });
    // Lets OnDisable unregister only a token that was really obtained, for example not after the
    // early return above.
    _eventRegistered = true;
    // Skips the animation, so a HUD that opens shows the current amount at once instead of
    // counting up to it.
    Refresh(GetCurrencyValue_FromUserData(), true);
    _OnEnable();
}

template <class T>
void CurrencyHUDCore<T>::Start() {
    _Start();
}

template <class T>
void CurrencyHUDCore<T>::OnDisable() {
    _OnDisable();
    // The count-up routines end here; their gains are committed whole.
    StopAllCoroutines();
    if (_obtainInfos) {
        // Adds whole targets, not progress: _value 100 with a gain of 50 that has reached 20
        // becomes 150.
        for (const ObtainInfo& info : *_obtainInfos) _value = AmountMath<T>::Add(_value, info.Target);
        _obtainInfos->clear();
    }
    if (HUDInfos* group = GetGroup(std::type_index(typeid(*this)))) {
        auto it = std::find_if(group->List.begin(), group->List.end(),
                               [this](const engine::Ref<CurrencyHUDCore>& h) { return h.get() == this; });
        if (it != group->List.end()) group->List.erase(it);
    }
    if (_eventRegistered) {
        _eventRegistered = false;
        UnregistEvent(_eventToken);
    }
}

template <class T>
void CurrencyHUDCore<T>::OnDestroy() {
    // The effector may outlive this HUD, so the subscription is taken back.
    if (CurrencyEffector* fx = _fx.get()) fx->OnAbsorbParticle().Remove(_fxAbsorbToken);
    if (_obtainInfos) _obtainInfos->clear();
    // From here on OnRefresh returns at once and the value getters give zero.
    _obtainInfos.reset();
    _OnDestroy();
}

// The icon and size from SetFxInfo are runtime overrides and are not visited.
template <class T>
void CurrencyHUDCore<T>::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_useAbsorbFx", _useAbsorbFx);
    engine::Field(v, "_minFxMaxCountPerObtain", _minFxMaxCountPerObtain);
    engine::Field(v, "_maxFxMaxCountPerObtain", _maxFxMaxCountPerObtain);
    engine::Field(v, "_fxCountPerValue", _fxCountPerValue);
    engine::Field(v, "_fx", _fx);
    engine::Field(v, "_icon", _icon);
    engine::Field(v, "_iconAnim", _iconAnim);
    engine::Field(v, "_valueTMP", _valueTMP);
}

// The member bodies live in this source file, so an amount type without a line here would fail to
// link.
template class CurrencyHUDCore<std::int32_t>;
template class CurrencyHUDCore<std::int64_t>;
template class CurrencyHUDCore<mpz_class>;

}  // namespace Velmora::UI
