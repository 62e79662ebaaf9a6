/*
 * Drives the full-screen and partial loading covers over scene objects that may be unset. Init
 * applies the settings once and leaves both covers inactive; the show and hide calls then flip the
 * visibility flags at once, while the visuals follow in coroutines. A full-screen fade keeps its
 * handle, its waiting callback and a serial number in members, and these are updated in a strict
 * order because a callback may call straight back into the view. The partial cover has no callback
 * and only runs its icon routine.
 */
#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingView.h"

#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"

ENGINE_COMPONENT(Velmora::Util::SimpleLoadingView)

namespace Velmora::Util {

namespace {
// An unset or destroyed object is skipped, so a template may leave out parts of a cover.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
void Call(SimpleLoadingView::Action& callback) {
    // Taken out first: the call may set a new one.
    SimpleLoadingView::Action taken = std::move(callback);
    callback = nullptr;
    if (taken) taken();
}
}  // namespace

void SimpleLoadingView::ScreenInfo::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "Self", Self);
    engine::Field(v, "CanvasGroup", CanvasGroup);
    engine::Field(v, "Dimd", Dimd);
    engine::Field(v, "Thumbnail", Thumbnail);
    engine::Field(v, "ThumbnailRtf", ThumbnailRtf);
}

void SimpleLoadingView::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_fullOfScreen", _fullOfScreen);
    engine::Field(v, "_partsOfScreen", _partsOfScreen);
}

// Each record is tested twice: the pointer is null without settings, and the optional behind it is
// empty when the settings hold no such record. In either case the template's own colours and icon
// stay.
void SimpleLoadingView::Init(std::shared_ptr<SimpleLoadingSettings> settings) {
    _settings = std::move(settings);
    const auto* full = _settings ? &_settings->FullOfScreenInfo() : nullptr;
    const auto* parts = _settings ? &_settings->PartsOfScreenInfo() : nullptr;

    if (_fullOfScreen.CanvasGroup) _fullOfScreen.CanvasGroup->SetAlpha(0.0f);
    SetActive(_fullOfScreen.Self, true);
    if (engine::Image* thumbnail = _fullOfScreen.Thumbnail.get()) {
        // Without a configured sprite the thumbnail object is switched off. The partial cover
        // differs: with no LoadingIcon it keeps the sprite it already has.
        const bool hasThumbnail = full != nullptr && *full && (*full)->Thumbnail != nullptr;
        if (hasThumbnail) thumbnail->SetSprite((*full)->Thumbnail);
        thumbnail->gameObject()->SetActive(hasThumbnail);
    }
    SetActive(_fullOfScreen.Self, false);
    if (full != nullptr && *full && _fullOfScreen.Dimd) _fullOfScreen.Dimd->SetColor((*full)->DimdColor);

    SetActive(_partsOfScreen.Self, true);
    if (parts != nullptr && *parts) {
        if (_partsOfScreen.Dimd) _partsOfScreen.Dimd->SetColor((*parts)->DimdColor);
        if ((*parts)->LoadingIcon != nullptr && _partsOfScreen.Thumbnail) {
            _partsOfScreen.Thumbnail->SetSprite((*parts)->LoadingIcon);
        }
    }
    SetActive(_partsOfScreen.Self, false);
}

// The callback is handed back, not called here, so that the caller can begin the new fade before
// it runs.
SimpleLoadingView::Action SimpleLoadingView::StopFade() {
    if (!_coFullOfScreen.IsRunning()) return nullptr;
    StopCoroutine(_coFullOfScreen);
    _coFullOfScreen = engine::Coroutine();
    Action waiting = std::move(_doneCallback_fullOfScreen);
    _doneCallback_fullOfScreen = nullptr;
    return waiting;
}

void SimpleLoadingView::ShowFullOfScreen(Action doneCallback) {
    // This must come before the full-screen flag is set, because HidePartsOfScreen does nothing
    // once that flag is true.
    if (_isVisiblePartsOfScreen) HidePartsOfScreen();
    // A repeated show calls back at once, even while the first fade-in is still running; the
    // callback held for that fade stays in place.
    if (_isVisibleFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    _isVisibleFullOfScreen = true;
    Action interrupted = StopFade();
    SetActive(_fullOfScreen.Self, true);
    _doneCallback_fullOfScreen = std::move(doneCallback);
    const bool hasRecord = _settings && _settings->FullOfScreenInfo();
    StartFade(true, hasRecord ? _settings->FullOfScreenInfo()->Duration_show : kDefaultFadeSeconds);
    // Runs last, when the flag, the new callback and the new handle are all in place, so it may
    // itself call show or hide.
    if (interrupted) interrupted();
}

void SimpleLoadingView::HideFullOfScreen(Action doneCallback) {
    // The flag falls when a hide begins, not when it ends, so a second hide during the fade-out
    // also calls back at once.
    if (!_isVisibleFullOfScreen) {
        if (doneCallback) doneCallback();
        return;
    }
    _isVisibleFullOfScreen = false;
    Action interrupted = StopFade();
    _doneCallback_fullOfScreen = std::move(doneCallback);
    const bool hasRecord = _settings && _settings->FullOfScreenInfo();
    StartFade(false, hasRecord ? _settings->FullOfScreenInfo()->Duration_hide : kDefaultFadeSeconds);
    if (interrupted) interrupted();
}

void SimpleLoadingView::StartFade(bool isShow, float duration) {
    // Suppose fade 1 lasts 0 s and its callback starts fade 2 inside StartCoroutine: _fadeSerial
    // is then 2, so fade 1 does not overwrite the handle of fade 2.
    const std::uint64_t serial = ++_fadeSerial;
    const engine::Coroutine handle = StartCoroutine(Co_ChangeFullScreenAlpha(serial, isShow, duration));
    // A fade of 0 s has ended already, and its callback may have begun another.
    if (serial == _fadeSerial) _coFullOfScreen = handle;
}

engine::Routine SimpleLoadingView::Co_ChangeFullScreenAlpha(std::uint64_t serial, bool isShow, float duration) {
    if (isShow) SetActive(_fullOfScreen.Self, true);
    engine::CanvasGroup* group = _fullOfScreen.CanvasGroup.get();
    float timer = 0.0f;
    // Starting from the current alpha avoids a jump. A hide that begins at 0.4 with a duration of
    // 0.25 s is at 0.2 after 0.125 s, since the whole duration is used however short the way.
    const float begin = group != nullptr ? group->alpha() : 0.0f;
    const float end = isShow ? 1.0f : 0.0f;
    // A duration of 0 or less skips the loop, so there is no division by zero and no frame is
    // waited.
    while (timer < duration) {
        if (engine::CanvasGroup* g = _fullOfScreen.CanvasGroup.get()) g->SetAlpha(begin + (timer / duration) * (end - begin));
        co_yield nullptr;
        timer += engine::Time::deltaTime();
    }
    // The loop ends before the ratio reaches 1, so the final alpha is set exactly here.
    if (engine::CanvasGroup* g = _fullOfScreen.CanvasGroup.get()) g->SetAlpha(end);
    // The handle is cleared before the callback runs; otherwise a callback that starts the
    // opposite fade would make StopFade stop this very routine.
    if (serial == _fadeSerial) _coFullOfScreen = engine::Coroutine();
    if (!isShow) SetActive(_fullOfScreen.Self, false);
    Call(_doneCallback_fullOfScreen);
}

void SimpleLoadingView::ShowPartsOfScreen() {
    if (_isVisibleFullOfScreen || _isVisiblePartsOfScreen) return;
    _isVisiblePartsOfScreen = true;
    SetActive(_partsOfScreen.Self, true);
    // The icon starts upright and at normal scale on each show, whatever pose the last run left.
    _rotZ_partsOfScreenIcon = 0.0f;
    if (engine::RectTransform* icon = _partsOfScreen.ThumbnailRtf.get()) {
        icon->SetLocalScale(engine::Vector3::one());
        icon->SetLocalRotation(engine::Quaternion::identity());
    }
    // Without a record the cover is still shown, but its icon stays still.
    if (!_settings || !_settings->PartsOfScreenInfo()) return;
    StopPartsRoutine();
    switch (_settings->PartsOfScreenInfo()->DirectingStyle) {
        case SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::Rotation:
            _coPartsOfScreen = StartCoroutine(Co_PartsOfScreenIconDirecting_Rotation());
            break;
        case SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle::HeartBeat:
            _coPartsOfScreen = StartCoroutine(Co_PartsOfScreenIconDirecting_HeartBeat());
            break;
    }
}

void SimpleLoadingView::HidePartsOfScreen() {
    if (_isVisibleFullOfScreen || !_isVisiblePartsOfScreen) return;
    _isVisiblePartsOfScreen = false;
    StopPartsRoutine();
    SetActive(_partsOfScreen.Self, false);
}

void SimpleLoadingView::StopPartsRoutine() {
    if (_coPartsOfScreen.IsRunning()) StopCoroutine(_coPartsOfScreen);
    _coPartsOfScreen = engine::Coroutine();
}

// The speed is read once, so a changed setting takes effect at the next show. At speed 1 a frame
// of 0.25 s turns the icon by -90 degrees.
engine::Routine SimpleLoadingView::Co_PartsOfScreenIconDirecting_Rotation() {
    const bool hasRecord = _settings && _settings->PartsOfScreenInfo();
    const float speed = hasRecord ? _settings->PartsOfScreenInfo()->DirectingSpeed : 1.0f;
    if (!_partsOfScreen.ThumbnailRtf) co_return;
    for (;;) {
        _rotZ_partsOfScreenIcon += engine::Time::deltaTime() * speed * -360.0f;
        // Kept within one turn either way, so the angle never loses precision.
        if (_rotZ_partsOfScreenIcon > 360.0f) _rotZ_partsOfScreenIcon -= 360.0f;
        // For example, -368 becomes -8, which is the same orientation.
        if (_rotZ_partsOfScreenIcon < -360.0f) _rotZ_partsOfScreenIcon += 360.0f;
        if (engine::RectTransform* icon = _partsOfScreen.ThumbnailRtf.get()) {
            icon->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _rotZ_partsOfScreenIcon));
        }
        co_yield nullptr;
    }
}

engine::Routine SimpleLoadingView::Co_PartsOfScreenIconDirecting_HeartBeat() { co_yield nullptr; }

}  // namespace Velmora::Util
