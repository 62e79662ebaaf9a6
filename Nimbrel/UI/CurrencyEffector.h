#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

namespace Velmora::UI {

class CurrencyParticle;

// The fly-to-counter effect of a currency gain: icons burst from the spread
// point in a ring, pause, then fly into the absorb point, each arrival raising
// OnAbsorbParticle. Particles come from a pool that grows on demand up to a cap.
// Positions are anchored positions in the effector's own rectangle.
class CurrencyEffector : public engine::Behaviour {
    ENGINE_CLASS(CurrencyEffector, engine::Behaviour)
public:
    // Seconds until the first and the last particle reach the counter.
    using OnPlayAbsorb = std::function<void(float minAbsorbTime, float maxAbsorbTime)>;
    using Action = std::function<void()>;
    using Sprite = std::shared_ptr<engine::Sprite>;

    struct SpreadInfo {
        engine::Ref<CurrencyParticle> Partial;
        engine::Vector2 SpreadEndPoint;
        float SpraedTimeLength = 0.0f;
        float AbsorbDist = 0.0f;
        engine::Vector2 AbosrbEndPoint;
    };

    struct PlayInfos {
        std::vector<SpreadInfo> infos;
        float maxSpreadTime = 0.0f;
        float minAbsorbDist = 0.0f;
        float maxAbsorbDist = 0.0f;
    };

    CurrencyEffector();

    void Start() override;

    void Init();
    // Stops every play, scatter and flight and parks every particle; no callback
    // of an interrupted play is called.
    void HideAllParticle();
    void SetSpreadPoint_FromUI(const engine::Vector3& worldPosition);
    void SetAbsorbPoint_FromUI(const engine::Vector3& worldPosition);

    // A count of 0 or less does nothing and calls no callback. Otherwise
    // onPlayAbsorb is called once when the flight starts, or with (0, 0) when no
    // particle could be launched. Returns the handle of the play's routine
    // (empty when none started), which ends with the play or when it is stopped.
    engine::Coroutine Play(int count, OnPlayAbsorb onPlayAbsorb, engine::Transform* spreadPoint);
    engine::Coroutine Play(int count, OnPlayAbsorb onPlayAbsorb, Action onFinishAbsorb,
                           engine::Transform* spreadPoint);
    engine::Coroutine Play(Sprite iconSprite, engine::Vector2 iconSize, int count, OnPlayAbsorb onPlayAbsorb,
                           engine::Transform* spreadPoint);
    engine::Coroutine Play(Sprite iconSprite, engine::Vector2 iconSize, int count, OnPlayAbsorb onPlayAbsorb,
                           Action onFinishAbsorb, engine::Transform* spreadPoint);

    engine::Event<>& OnAbsorbParticle() { return _onAbsorbPartial; }

    // The pool, in order (missing entries included).
    const std::vector<engine::Ref<CurrencyParticle>>& ParticleList() const { return _particleList; }
    int LastUsedPartialIndex() const { return _lastUsedPartialIndex; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    // Editor-set values.
    bool _autoInitOnStart = false;
    int _particleCount = 100;
    bool _autoGenerate = true;
    int _autoGenerateCount = 50;
    int _autoGenerateMaxCount = 300;
    engine::Ref<CurrencyParticle> _particleOrigin;
    float _spread_MinDistance = 30.0f;
    float _spread_MaxDistance = 130.0f;
    float _spread_MinTimeLength = 0.2f;
    float _spread_MaxTimeLength = 0.45f;
    float _spread_StartScale = 0.7f;
    float _spread_EndScale = 0.7f;
    float _spread_FinishWaitTime = 0.0f;
    engine::AnimationCurve _spread_MoveCurve;
    engine::AnimationCurve _spread_ScaleCurve;
    engine::Ref<engine::RectTransform> _spread_CenterPoint;
    float _absorb_MinTimeLength = 0.3f;
    float _absorb_MaxTimeLength = 0.7f;
    float _absorb_EndScale = 1.0f;
    engine::AnimationCurve _absorb_MoveCurve;
    engine::AnimationCurve _absorb_ScaleCurve;
    engine::Ref<engine::RectTransform> _absorb_CenterPoint;

    engine::Vector2 Calc_WorldToAnchoredPos(engine::RectTransform* targetRTF);
    PlayInfos Calc_PlayInfos(const Sprite& iconSprite, engine::Vector2 iconSize, int count);
    // Places free particles of list indices [first, first + examineCount), wrapping.
    void PlaceFree(PlayInfos& result, std::size_t first, std::size_t examineCount, std::size_t count,
                   engine::Vector2 center, engine::Vector2 absorbPoint, float& angle, const Sprite& iconSprite,
                   engine::Vector2 iconSize);
    // A parked copy of the template under the effector, appended to the pool.
    bool AddParticle();
    engine::Routine CoroutinePlay(Sprite iconSprite, engine::Vector2 iconSize, int count, OnPlayAbsorb onPlayAbsorb,
                                  Action onFinishAbsorb);
    engine::Routine CoroutineSpread(SpreadInfo info);
    engine::Routine CoroutineAbsorb(engine::Ref<CurrencyParticle> partial, engine::Vector2 endPoint,
                                    float timeLength);

    std::vector<engine::Ref<CurrencyParticle>> _particleList;
    int _lastUsedPartialIndex = 0;
    engine::Ref<engine::RectTransform> _rtf;
    engine::Ref<engine::RectTransform> _calcSupportRTF;
    engine::Event<> _onAbsorbPartial;
};

}  // namespace Velmora::UI
