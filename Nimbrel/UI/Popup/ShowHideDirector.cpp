/*
 * Runs a popup's show and hide transitions, one coroutine at a time. Show and Hide drop calls that
 * match the current state, then give Begin the start and end values. Begin stops a running
 * transition, takes over its callback and starts Co_Directing, which writes alpha and scale each
 * frame until _duration has passed. Callbacks may start another transition, so a serial number
 * tells whether a run is still the newest.
 */
#include "Nimbrel/UI/Popup/ShowHideDirector.h"

#include <utility>

#include "Nimbrel/Util/Extensions/ColorExtensions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::UI::Popup::ShowHideDirector)

namespace Velmora::UI::Popup {

void ShowHideDirector::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_canvasGroupList", _canvasGroupList);
    engine::Field(v, "_rawImageList", _rawImageList);
    engine::Field(v, "_imageList", _imageList);
    engine::Field(v, "_transforms", _transforms);
    engine::Field(v, "_duration", _duration);
    engine::Field(v, "_curveForShow", _curveForShow);
    engine::Field(v, "_curveForHide", _curveForHide);
}

void ShowHideDirector::Show(Action doneCallback, bool isImmediately) {
    if (_isSetToIsShown && _isShown) return;
    _isSetToIsShown = true;
    _isShown = true;
    Begin(std::move(doneCallback), isImmediately, 0.0f, 1.0f, engine::Vector3::zero(), engine::Vector3::one(),
          &_curveForShow);
}

void ShowHideDirector::Hide(Action doneCallback, bool isImmediately) {
    // Before the first call _isShown is false without meaning hidden; _isSetToIsShown lets that
    // first Hide run.
    if (_isSetToIsShown && !_isShown) return;
    _isSetToIsShown = true;
    _isShown = false;
    Begin(std::move(doneCallback), isImmediately, 1.0f, 0.0f, engine::Vector3::one(), engine::Vector3::zero(),
          &_curveForHide);
}

void ShowHideDirector::Begin(Action doneCallback, bool isImmediately, float beginAlpha, float endAlpha,
                             const engine::Vector3& beginScale, const engine::Vector3& endScale,
                             const engine::AnimationCurve* curve) {
    // Held back until the new transition is in place, because this callback may itself call Show
    // or Hide.
    Action interrupted;
    if (_coDirecting.IsRunning()) {
        StopCoroutine(_coDirecting);
        interrupted = std::move(_doneCallback);
    }
    _doneCallback = std::move(doneCallback);
    _coDirecting = engine::Coroutine();
    const std::uint64_t serial = ++_serial;
    const engine::Coroutine handle =
        StartCoroutine(Co_Directing(serial, isImmediately, beginAlpha, endAlpha, beginScale, endScale, curve));
    // An immediate transition has ended already, and its callback may have begun another.
    if (serial == _serial) _coDirecting = handle;
    if (interrupted) interrupted();
}

engine::Routine ShowHideDirector::Co_Directing(std::uint64_t serial, bool isImmediately, float beginAlpha,
                                               float endAlpha, engine::Vector3 beginScale, engine::Vector3 endScale,
                                               const engine::AnimationCurve* curve) {
    if (!isImmediately) {
        float timer = 0.0f;
        // A _duration of zero or less skips the loop, so the divisions below never see zero.
        while (timer < _duration) {
            // A quarter of the way through a hide, alpha is 1 + (0 - 1) * 0.25 = 0.75.
            SetAlpha(beginAlpha + (endAlpha - beginAlpha) * timer / _duration);
            SetScale(engine::Vector3::Slerp(beginScale, endScale, curve->Evaluate(timer / _duration)));
            co_yield nullptr;
            timer += engine::Time::deltaTime();
        }
    }
    // The loop stops without writing the end state, so it is set exactly here, for immediate calls
    // too.
    SetAlpha(endAlpha);
    SetScale(endScale);
    // A newer transition now owns the handle and the callback; leave both alone.
    if (serial != _serial) co_return;
    _coDirecting = engine::Coroutine();
    // Emptied before the call, so a transition begun inside the callback can store its own.
    Action done = std::move(_doneCallback);
    _doneCallback = nullptr;
    if (done) done();
}

void ShowHideDirector::SetAlpha(float alpha) {
    for (const auto& group : _canvasGroupList) {
        if (group) group->SetAlpha(alpha);
    }
    for (const auto& image : _rawImageList) {
        if (image) ::Velmora::Util::ColorExtensions::SetAlpha(engine::Ref<engine::MaskableGraphic>(image.get()), alpha);
    }
    for (const auto& image : _imageList) {
        if (image) ::Velmora::Util::ColorExtensions::SetAlpha(engine::Ref<engine::MaskableGraphic>(image.get()), alpha);
    }
}

void ShowHideDirector::SetScale(const engine::Vector3& scale) {
    for (const auto& t : _transforms) {
        if (t) t->SetLocalScale(scale);
    }
}

}  // namespace Velmora::UI::Popup
