#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animation;
class Camera;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
}  // namespace engine

namespace Velmora::UI {

class CurrencyEffector;

// What the three currency HUD bases share, by amount type (32-bit, 64-bit or
// big integer). A gain is queued and counts up while fly-to-counter particles
// land; a loss, or a refresh that skips animation, shows at once. HUDs of one
// concrete type form a group; only the last one enabled (the focused one)
// animates. Each amount type has its own registry.
template <class TAmount>
class CurrencyHUDCore : public Util::BehaviourBase {
    ENGINE_CLASS(CurrencyHUDCore, Util::BehaviourBase)
public:
    using Amount = TAmount;
    static constexpr bool IS_BIG = std::is_same_v<TAmount, mpz_class>;
    // Progress of a pending gain: fractional in the integer bases, exact for big integers.
    using Progress = std::conditional_t<IS_BIG, mpz_class, float>;
    using ValueCallback = std::function<void(Amount)>;
    // Returned by RegistEvent and handed back to UnregistEvent.
    using EventToken = std::uint64_t;

    struct ObtainInfo {
        Progress Current{};
        Amount Target{};
    };

    struct HUDInfos {
        int LastRefreshFrame = 0;
        std::vector<engine::Ref<CurrencyHUDCore>> List;
    };

    ~CurrencyHUDCore() override;

    // The last HUD enabled in the group of `key`, or none.
    static CurrencyHUDCore* GetFocusedHUD(std::type_index key);
    // Refreshes a group at most once per frame unless forced: the focused HUD
    // animates, the others show the value at once.
    static void RefreshAll(std::type_index key, Amount value, bool force);

    void Refresh(bool useSkipAnim);
    void Refresh(Amount value, bool useSkipAnim);

    Amount Calc_CurrentValue() const;
    Amount Calc_TargetValue() const;

    bool UseAbsorbFx() const { return _useAbsorbFx; }
    void SetUseAbsorbFx(bool value) { _useAbsorbFx = value; }

    void SetAbsorbPoint_FromUI(const engine::Vector3& worldPosition);
    void SetSpreadPoint_FromUI(const engine::Vector3& worldPosition);
    void SetFxInfo(std::shared_ptr<engine::Sprite> icon, engine::Vector2 size);
    void ClearFxInfo();

    // Gains still counting up, oldest first (empty once destroyed).
    std::size_t PendingCount() const { return _obtainInfos ? _obtainInfos->size() : 0; }

    void VisitOwnFields(engine::FieldVisitor& v);

    void Awake() final;
    void OnEnable() final;
    void Start() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    CurrencyHUDCore();

    virtual float Interval_Anim() const { return 0.1f; }
    virtual float Interval_Haptic() const { return 0.1f; }
    virtual void _Awake() {}
    virtual void _OnDestroy() = 0;
    virtual void _OnEnable() {}
    virtual void _OnDisable() {}
    virtual void _Start() = 0;
    // Every absorb feedback, not throttled.
    virtual void _OnAbsorbParticle() = 0;
    virtual void PlayIconAnim();
    virtual void PlayHaptic() = 0;
    // Subscribes `callback` to the currency's change notification.
    virtual EventToken RegistEvent(ValueCallback callback) = 0;
    virtual void UnregistEvent(EventToken token) = 0;
    // Told every value that is shown (never below 0).
    virtual void _ApplyValue_ForUI(const Amount& value) = 0;
    virtual Amount GetCurrencyValue_FromUserData() = 0;
    // Plain decimal digits, no grouping.
    virtual std::string ValueToString(const Amount& value);

    void RefreshAll_CurrentType(Amount value);

    // Offered by the integer bases only.
    void SetSpreadPoint_FromWorld(const engine::Vector3& worldPos, engine::Camera* worldCamera,
                                  engine::RectTransform* uiCanvasRect);
    void SetIcon(std::shared_ptr<engine::Sprite> icon);
    void SetFxCountInfo(int min, int max, float countPerValue);
    static const std::vector<engine::Ref<CurrencyHUDCore>>* GetHUDList(std::type_index key);

    // The particle count of a gain, before and after the count bounds.
    int Calc_FxCount(const Amount& target) const;

    bool _useAbsorbFx = true;
    int _minFxMaxCountPerObtain = 1;
    int _maxFxMaxCountPerObtain = 30;
    float _fxCountPerValue = 0.8f;
    engine::Ref<CurrencyEffector> _fx;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Animation> _iconAnim;
    engine::Ref<engine::TextLabel> _valueTMP;
    Amount _value{};
    float _lastAnimAt = 0.0f;
    float _lastHapticAt = 0.0f;
    std::shared_ptr<engine::Sprite> _fxIcon;
    engine::Vector2 _fxSize;

private:
    using Registry = std::unordered_map<std::type_index, HUDInfos>;
    using Node = typename std::list<ObtainInfo>::iterator;

    static std::unique_ptr<Registry>& HudDict();
    // The group of `key`, made when the registry exists; none before the first enable.
    static HUDInfos* GetGroup(std::type_index key);

    void OnRefresh(Amount value, bool useSkipAnim);
    void ApplyValue_ForUI();
    void OnAbsorbFeedback();
    engine::Routine Co_PlayFx(Node node);

    std::optional<std::list<ObtainInfo>> _obtainInfos;
    std::uint64_t _fxAbsorbToken = 0;
    EventToken _eventToken = 0;
    bool _eventRegistered = false;
};

extern template class CurrencyHUDCore<std::int32_t>;
extern template class CurrencyHUDCore<std::int64_t>;
extern template class CurrencyHUDCore<mpz_class>;

}  // namespace Velmora::UI
