/*
 * Runs a burst of pooled particles as coroutines that share the particle list. Init builds the
 * helper rectangle used for position conversion and fills the pool, so it has to run before the
 * first play. Play hands over to CoroutinePlay, which lets Calc_PlayInfos claim particles and draw
 * their targets, then starts one CoroutineSpread and later one CoroutineAbsorb for each claimed
 * particle. CoroutinePlay keeps the time and calls the callbacks, while the other two move the
 * particles. A particle's used state links them: Use claims it, and Init releases it on arrival or
 * when everything is hidden.
 */
#include "Nimbrel/UI/CurrencyEffector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Nimbrel/UI/CurrencyParticle.h"
#include "Nimbrel/Util/CoroutineUtil.h"
#include "Nimbrel/Util/MathUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI {

using engine::Vector2;
using engine::Vector3;
using Velmora::Util::MathUtil;

namespace {

// Limits curve output, so a curve that overshoots to 1.2 cannot carry a particle past its end
// point or end scale.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Each curve starts as the straight line from (0, 0) to (1, 1), so until another curve is set,
// progress 0.3 stays 0.3.
CurrencyEffector::CurrencyEffector()
    : _spread_MoveCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      _spread_ScaleCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      _absorb_MoveCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)),
      _absorb_ScaleCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

// The flag is off by default; CurrencyHUDCore::Awake already calls Init on the effector it holds.
void CurrencyEffector::Start() {
    if (_autoInitOnStart) Init();
}

// Creates the helper rectangle even when there is no particle template, because the position
// conversion needs it. The pool is then topped up rather than rebuilt: with 20 live entries in the
// list and a _particleCount of 100, 80 copies are added.
void CurrencyEffector::Init() {
    engine::GameObject* support = engine::GameObject::Create("CalcSupport");
    auto* rtf = support->AddComponent<engine::RectTransform>();
    rtf->SetParent(transform(), true);
    // With anchors and pivot in the middle, the helper's anchored position is an offset from the
    // centre of the effector's rectangle.
    rtf->SetAnchorMin(Vector2(0.5f, 0.5f));
    rtf->SetAnchorMax(Vector2(0.5f, 0.5f));
    rtf->SetPivot(Vector2(0.5f, 0.5f));
    rtf->SetLocalRotation(engine::Quaternion::identity());
    rtf->SetLocalScale(Vector3::one());
    // The helper is used for its transform alone, so it can stay inactive.
    support->SetActive(false);
    _calcSupportRTF = rtf;

    if (!_particleOrigin) return;
    // Dead references go first; otherwise they would count towards the size and leave the pool
    // short of live particles.
    std::erase_if(_particleList, [](const engine::Ref<CurrencyParticle>& p) { return !p; });
    while (static_cast<int>(_particleList.size()) < _particleCount) {
        // A failed copy leaves the size unchanged, so without this break the loop would never end.
        if (!AddParticle()) break;
    }
}

// Returns false when there is no template or the copy fails, and both callers stop growing the
// pool at that point. The copy is parked before it joins the list, so a search for free particles
// can pick it at once.
bool CurrencyEffector::AddParticle() {
    CurrencyParticle* origin = _particleOrigin.get();
    if (origin == nullptr) return false;
    CurrencyParticle* copy = engine::Object::Instantiate(origin, transform());
    if (copy == nullptr) return false;
    copy->Init();
    _particleList.emplace_back(copy);
    return true;
}

// Coroutines are stopped before the particles are parked, so no movement step can touch a particle
// afterwards. Missing entries are logged and left in place.
void CurrencyEffector::HideAllParticle() {
    StopAllCoroutines();
    for (std::size_t i = 0; i < _particleList.size(); ++i) {
        if (CurrencyParticle* p = _particleList[i].get()) {
            p->Init();
        } else {
            engine::Debug::LogWarning("[CurrencyEffector - HideAllParticle] " + name() + "'s ParticleList[" +
                                      std::to_string(i) + "] is null !");
        }
    }
}

void CurrencyEffector::SetSpreadPoint_FromUI(const Vector3& worldPosition) {
    engine::RectTransform* point = _spread_CenterPoint.get();
    if (point == nullptr) return;
    point->SetPosition(worldPosition);
    const Vector2 anchored = point->anchoredPosition();
    // Setting a world position can leave the point at some depth relative to its parent. Writing
    // the anchored position back with z = 0 puts it in the parent's plane and keeps x and y.
    point->SetAnchoredPosition3D(Vector3(anchored.x, anchored.y, 0.0f));
}

void CurrencyEffector::SetAbsorbPoint_FromUI(const Vector3& worldPosition) {
    engine::RectTransform* point = _absorb_CenterPoint.get();
    if (point == nullptr) return;
    point->SetPosition(worldPosition);
    const Vector2 anchored = point->anchoredPosition();
    // Flattened to z = 0 in the same way as the spread point.
    point->SetAnchoredPosition3D(Vector3(anchored.x, anchored.y, 0.0f));
}

// With a null sprite, PlaceFree leaves each particle's icon and size alone, so the zero size
// passed here is not applied.
engine::Coroutine CurrencyEffector::Play(int count, OnPlayAbsorb onPlayAbsorb, engine::Transform* spreadPoint) {
    return Play(nullptr, Vector2::zero(), count, std::move(onPlayAbsorb), nullptr, spreadPoint);
}

engine::Coroutine CurrencyEffector::Play(int count, OnPlayAbsorb onPlayAbsorb, Action onFinishAbsorb,
                                         engine::Transform* spreadPoint) {
    return Play(nullptr, Vector2::zero(), count, std::move(onPlayAbsorb), std::move(onFinishAbsorb), spreadPoint);
}

engine::Coroutine CurrencyEffector::Play(Sprite iconSprite, Vector2 iconSize, int count, OnPlayAbsorb onPlayAbsorb,
                                         engine::Transform* spreadPoint) {
    return Play(std::move(iconSprite), iconSize, count, std::move(onPlayAbsorb), nullptr, spreadPoint);
}

engine::Coroutine CurrencyEffector::Play(Sprite iconSprite, Vector2 iconSize, int count, OnPlayAbsorb onPlayAbsorb,
                                         Action onFinishAbsorb, engine::Transform* spreadPoint) {
    if (count <= 0) return {};
    // A null spreadPoint keeps the centre where it was last put. CurrencyHUDCore relies on this:
    // it moves the point through SetSpreadPoint_FromUI and then plays with null.
    if (spreadPoint != nullptr) SetSpreadPoint_FromUI(spreadPoint->position());
    return StartCoroutine(
        CoroutinePlay(std::move(iconSprite), iconSize, count, std::move(onPlayAbsorb), std::move(onFinishAbsorb)));
}

// Converts the centre of a target rectangle into an anchored position under the effector by moving
// the helper onto it. When the helper or the target is missing, it logs a warning and returns
// zero, so the play still runs, from or to the effector's own anchor point.
Vector2 CurrencyEffector::Calc_WorldToAnchoredPos(engine::RectTransform* targetRTF) {
    engine::RectTransform* support = _calcSupportRTF.get();
    if (support == nullptr) {
        engine::Debug::LogWarning("[CurrencyEffector - Calc_WorldToAnchoredPos] _calcSupportRTF is null!");
        return Vector2::zero();
    }
    if (targetRTF == nullptr) {
        engine::Debug::LogWarning("[CurrencyEffector - Calc_WorldToAnchoredPos] target is null!");
        return Vector2::zero();
    }
    support->SetPosition(targetRTF->position());
    const engine::Rect rect = targetRTF->rect();
    const Vector2 pivot = targetRTF->pivot();
    // The position belongs to the target's pivot, so this adds the way from pivot to centre. For a
    // width of 100, pivot x 0 gives +50, 0.5 gives 0 and 1 gives -50.
    const Vector2 toCentre(rect.width * 0.5f - rect.width * pivot.x, rect.height * 0.5f - rect.height * pivot.y);
    support->SetAnchoredPosition(support->anchoredPosition() + toCentre);
    return support->anchoredPosition();
}

// Claims free particles until the result holds count entries in total. The result, its running
// minimum and maximum, and the angle carry over from call to call, so a second pass over new
// particles continues the same ring.
void CurrencyEffector::PlaceFree(PlayInfos& result, std::size_t first, std::size_t examineCount, std::size_t count,
                                 Vector2 center, Vector2 absorbPoint, float& angle, const Sprite& iconSprite,
                                 Vector2 iconSize) {
    const std::size_t size = _particleList.size();
    for (std::size_t n = 0; n < examineCount && result.infos.size() < count; ++n) {
        const std::size_t index = (first + n) % size;
        // Stored before the check, so busy and missing entries advance it too, and the next play
        // begins after the last index examined.
        _lastUsedPartialIndex = static_cast<int>(index);
        CurrencyParticle* particle = _particleList[index].get();
        if (particle == nullptr || particle->IsUsed()) continue;

        // The step is 18 to 40.5 degrees in radians, so one turn takes roughly 9 to 20 particles
        // and further ones overlap it at other distances.
        angle += engine::Random::Range(0.3141593f, 0.7068583f);
        const float distance = engine::Random::Range(_spread_MinDistance, _spread_MaxDistance);
        const Vector2 end = center + Vector2(std::cos(angle), std::sin(angle)) * distance;
        const float spreadTime = MathUtil::Lerp_Percent_Between_A_and_B(
            _spread_MinDistance, _spread_MaxDistance, distance, _spread_MinTimeLength, _spread_MaxTimeLength);
        result.maxSpreadTime = std::max(result.maxSpreadTime, spreadTime);
        // Measured from the end of the spread, where the flight begins. The range over the whole
        // play later decides how long each particle flies.
        const float absorbDist = (end - absorbPoint).magnitude();
        result.minAbsorbDist = std::min(result.minAbsorbDist, absorbDist);
        result.maxAbsorbDist = std::max(result.maxAbsorbDist, absorbDist);

        if (iconSprite) {
            particle->SetIconSprite(iconSprite);
            particle->SetSizeDelta(iconSize);
        }
        // The particle waits at the centre with no size and no opacity until CoroutineSpread gives
        // it the start scale and full alpha.
        particle->SetAnchoredPosition(center);
        particle->SetLocalScale(Vector3::zero());
        particle->SetAlpha(0.0f);
        // Claiming it here keeps an overlapping play from taking the same particle.
        particle->Use();
        result.infos.push_back({particle, end, spreadTime, absorbDist, absorbPoint});
    }
}

// Tries the existing pool first and grows it only for the shortfall. The result can still hold
// fewer than count entries, or none, when the pool is at its cap or cannot grow.
CurrencyEffector::PlayInfos CurrencyEffector::Calc_PlayInfos(const Sprite& iconSprite, Vector2 iconSize, int count) {
    PlayInfos result;
    // These extremes let the first particle replace them. With no particle they remain, and
    // CoroutinePlay returns before reading them.
    result.maxSpreadTime = std::numeric_limits<float>::lowest();
    result.minAbsorbDist = std::numeric_limits<float>::max();
    result.maxAbsorbDist = std::numeric_limits<float>::lowest();
    // Play has already turned away counts of 0 or less, which this cast would turn into huge
    // values.
    const std::size_t wanted = static_cast<std::size_t>(count);
    result.infos.reserve(std::min(wanted, _particleList.size()));

    // Both points are converted once per play, so moving them later does not redirect particles
    // already claimed.
    const Vector2 center = Calc_WorldToAnchoredPos(_spread_CenterPoint.get());
    const Vector2 absorbPoint = Calc_WorldToAnchoredPos(_absorb_CenterPoint.get());
    float angle = engine::Random::Range(0.0f, 360.0f);

    const std::size_t size = _particleList.size();
    if (size > 0) {
        // The entry after the last one used; the pool may have lost entries since.
        const std::size_t last = static_cast<std::size_t>(std::max(_lastUsedPartialIndex, 0));
        // The modulo wraps the start: with 100 entries and last index 99 the search begins at 0,
        // and with 40 entries and last index 70 it begins at 31.
        PlaceFree(result, (last + 1) % size, size, wanted, center, absorbPoint, angle, iconSprite, iconSize);
    }

    const std::size_t missing = wanted - result.infos.size();
    const int poolSize = static_cast<int>(_particleList.size());
    if (missing > 0 && _autoGenerate && _particleOrigin && _autoGenerateCount > 0 &&
        poolSize < _autoGenerateMaxCount) {
        const std::int64_t step = _autoGenerateCount;
        // Rounds the shortfall up to whole steps, then cuts it at the cap. With a step of 50, 120
        // missing particles ask for 150; a pool of 280 with a cap of 300 gets 20. The 64-bit type
        // keeps the product from overflowing an int.
        const std::int64_t steps = (static_cast<std::int64_t>(missing) + step - 1) / step;
        const std::int64_t grow =
            std::min<std::int64_t>(step * steps, static_cast<std::int64_t>(_autoGenerateMaxCount) - poolSize);
        const std::size_t firstNew = _particleList.size();
        for (std::int64_t i = 0; i < grow; ++i) {
            if (!AddParticle()) break;
        }
        const std::size_t added = _particleList.size() - firstNew;
        if (added > 0) {
            // Only the new entries are examined, since the first pass has already been through the
            // whole old pool.
            PlaceFree(result, firstNew, added, wanted, center, absorbPoint, angle, iconSprite, iconSize);
        }
    }
    return result;
}

engine::Routine CurrencyEffector::CoroutinePlay(Sprite iconSprite, Vector2 iconSize, int count,
                                                OnPlayAbsorb onPlayAbsorb, Action onFinishAbsorb) {
    if (!_rtf) _rtf = dynamic_cast<engine::RectTransform*>(transform());
    if (engine::RectTransform* own = _rtf.get()) own->SetSizeDelta(Vector2::zero());

    const double start = engine::Time::timeAsDouble();
    PlayInfos play = Calc_PlayInfos(iconSprite, iconSize, count);
    for (const SpreadInfo& info : play.infos) StartCoroutine(CoroutineSpread(info));

    // With nothing launched, both callbacks still come at once, so a caller waiting for the report
    // is not left hanging.
    if (play.infos.empty()) {
        if (onPlayAbsorb) onPlayAbsorb(0.0f, 0.0f);
        if (onFinishAbsorb) onFinishAbsorb();
        co_return;
    }

    // Waits for the slowest spread. The clock is compared in double because a float loses
    // fractions of a frame once the running time is large.
    const double spreadEnd = start + static_cast<double>(play.maxSpreadTime);
    while (engine::Time::timeAsDouble() < spreadEnd) co_yield nullptr;
    if (_spread_FinishWaitTime > 0.0f) co_yield Util::CoroutineUtil::WaitForSeconds(_spread_FinishWaitTime);

    float minTime = std::numeric_limits<float>::max();
    float maxTime = std::numeric_limits<float>::lowest();
    for (const SpreadInfo& info : play.infos) {
        const float flight = MathUtil::Lerp_Percent_Between_A_and_B(
            play.minAbsorbDist, play.maxAbsorbDist, info.AbsorbDist, _absorb_MinTimeLength, _absorb_MaxTimeLength);
        StartCoroutine(CoroutineAbsorb(info.Partial, info.AbosrbEndPoint, flight));
        minTime = std::min(minTime, flight);
        maxTime = std::max(maxTime, flight);
    }
    // Comes in the same step that starts the flights, so the receiver can count both times from
    // now.
    if (onPlayAbsorb) onPlayAbsorb(minTime, maxTime);

    // Uses the configured maximum and not maxTime, so the finish call does not depend on the
    // distances drawn.
    if (_absorb_MaxTimeLength > 0.0f) co_yield Util::CoroutineUtil::WaitForSeconds(_absorb_MaxTimeLength);
    if (onFinishAbsorb) onFinishAbsorb();
}

// Takes the info by value, because a reference would point into CoroutinePlay's frame, which may
// end first. The particle is left in use at its end point for CoroutineAbsorb to pick up.
engine::Routine CurrencyEffector::CoroutineSpread(SpreadInfo info) {
    engine::Ref<CurrencyParticle> particle = info.Partial;
    if (!particle) co_return;
    const Vector2 start = particle->AnchoredPosition();
    const Vector2 end = info.SpreadEndPoint;
    const float duration = info.SpraedTimeLength;
    float elapsed = 0.0f;
    particle->SetLocalScale(Vector3::one() * _spread_StartScale);
    particle->SetAlpha(1.0f);
    // A duration of 0 skips the loop and with it the division by zero.
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        // A particle parked, reused or destroyed meanwhile is no longer ours.
        if (!particle || !particle->IsUsed()) co_return;
        const float t = elapsed / duration;
        particle->SetAnchoredPosition(start + (end - start) * Clamp01(_spread_MoveCurve.Evaluate(t)));
        const float scale =
            _spread_StartScale + Clamp01(_spread_ScaleCurve.Evaluate(t)) * (_spread_EndScale - _spread_StartScale);
        particle->SetLocalScale(Vector3::one() * scale);
    }
}

// Starts from wherever the particle now is and from the spread's end scale, so the flight
// continues without a jump.
engine::Routine CurrencyEffector::CoroutineAbsorb(engine::Ref<CurrencyParticle> partial, Vector2 endPoint,
                                                  float timeLength) {
    if (!partial) co_return;
    const Vector2 start = partial->AnchoredPosition();
    float elapsed = 0.0f;
    while (elapsed < timeLength) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        if (!partial || !partial->IsUsed()) co_return;
        const float t = elapsed / timeLength;
        partial->SetAnchoredPosition(start + (endPoint - start) * Clamp01(_absorb_MoveCurve.Evaluate(t)));
        const float scale =
            _spread_EndScale + Clamp01(_absorb_ScaleCurve.Evaluate(t)) * (_absorb_EndScale - _spread_EndScale);
        partial->SetLocalScale(Vector3::one() * scale);
    }
    // A time of 0 skips the loop and its checks, so the particle is tested once more before it is
    // parked.
    if (!partial || !partial->IsUsed()) co_return;
    // Parked before the event is raised, so a listener that starts a new play can already reuse
    // it.
    partial->Init();
    _onAbsorbPartial.Invoke();
}

// The particle list is visited, so it may hold entries before Init runs. Runtime state such as the
// helper rectangle and the last used index is left out.
void CurrencyEffector::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_autoInitOnStart", _autoInitOnStart);
    engine::Field(v, "_particleCount", _particleCount);
    engine::Field(v, "_autoGenerate", _autoGenerate);
    engine::Field(v, "_autoGenerateCount", _autoGenerateCount);
    engine::Field(v, "_autoGenerateMaxCount", _autoGenerateMaxCount);
    engine::Field(v, "_particleOrigin", _particleOrigin);
    engine::Field(v, "_particleList", _particleList);
    engine::Field(v, "_spread_MinDistance", _spread_MinDistance);
    engine::Field(v, "_spread_MaxDistance", _spread_MaxDistance);
    engine::Field(v, "_spread_MinTimeLength", _spread_MinTimeLength);
    engine::Field(v, "_spread_MaxTimeLength", _spread_MaxTimeLength);
    engine::Field(v, "_spread_StartScale", _spread_StartScale);
    engine::Field(v, "_spread_EndScale", _spread_EndScale);
    engine::Field(v, "_spread_FinishWaitTime", _spread_FinishWaitTime);
    engine::Field(v, "_spread_MoveCurve", _spread_MoveCurve);
    engine::Field(v, "_spread_ScaleCurve", _spread_ScaleCurve);
    engine::Field(v, "_spread_CenterPoint", _spread_CenterPoint);
    engine::Field(v, "_absorb_MinTimeLength", _absorb_MinTimeLength);
    engine::Field(v, "_absorb_MaxTimeLength", _absorb_MaxTimeLength);
    engine::Field(v, "_absorb_EndScale", _absorb_EndScale);
    engine::Field(v, "_absorb_MoveCurve", _absorb_MoveCurve);
    engine::Field(v, "_absorb_ScaleCurve", _absorb_ScaleCurve);
    engine::Field(v, "_absorb_CenterPoint", _absorb_CenterPoint);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::CurrencyEffector)
