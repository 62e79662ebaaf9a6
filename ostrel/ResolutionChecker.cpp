/*
 * Watches the screen size from a coroutine and calls the subscribed handlers when it differs from
 * the cached size. The first subscription brings the checker to life; OnInit then stores the
 * current size and starts polling on a host object. OnRelease stops the polling and drops the
 * handlers but keeps the host for the next OnInit.
 */
#include "ostrel/ResolutionChecker.h"

#include <cmath>

#include "Nimbrel/Util/CoroutineUtil.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace Ostrel::Common {

namespace {

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

engine::Event<>::Token ResolutionChecker::AddOnChangeResolution(std::function<void()> handler) {
    _Instance();
    return OnChangeResolution.Add(std::move(handler));
}

void ResolutionChecker::RemoveOnChangeResolution(engine::Event<>::Token token) { OnChangeResolution.Remove(token); }

RcMono* ResolutionChecker::Host() {
    ResolutionChecker* self = PeekInstance();
    return self != nullptr ? self->_mono.get() : nullptr;
}

bool ResolutionChecker::OnInit() {
    // Stored before polling starts, otherwise the first check would report a change from zero.
    _cachedScreenSize = ScreenSize();
    // One host for the whole process: reuse it across Release and Init.
    if (!_mono) {
        engine::GameObject* host = engine::GameObject::Create("ResolutionChecker");
        _mono = host->AddComponent<RcMono>();
        engine::Object::DontDestroyOnLoad(host);
    }
    _coUpdate = _mono->StartCoroutine(Co_Update());
    return true;
}

void ResolutionChecker::OnRelease() {
    _cachedScreenSize = engine::Vector2::zero();
    if (_coUpdate.IsRunning()) {
        if (RcMono* mono = _mono.get()) mono->StopCoroutine(_coUpdate);
    }
    _coUpdate = engine::Coroutine();
    // The event is static and outlives the instance, so handlers would otherwise carry over into
    // the next OnInit. Subscribers have to add themselves again.
    OnChangeResolution.Clear();
}

engine::Routine ResolutionChecker::Co_Update() {
    for (;;) {
        engine::Routine wait = Velmora::Util::CoroutineUtil::WaitForSeconds(UPDATE_INTERVAL);
        while (wait.MoveNext()) co_yield nullptr;
        const engine::Vector2 size = ScreenSize();
        // Sizes are compared in pixels, so a change of one pixel in width or height is enough.
        if (std::fabs(size.x - _cachedScreenSize.x) > TOLERANCE || std::fabs(size.y - _cachedScreenSize.y) > TOLERANCE) {
            _cachedScreenSize = size;
            OnChangeResolution.Invoke();
        }
    }
}

}  // namespace Ostrel::Common
