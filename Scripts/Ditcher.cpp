/*
 * Keeps a prankster's score, hiding state and stun. OnInit registers the body collider so that
 * TryGetDitcher can find its owner from a contact, and OnRelease takes it out again. Bumps and
 * catches both run Co_Stun, which freezes the prankster, frees it and later makes it stunnable
 * again. EndRound cuts that short and sets the flag that blocks score and movement until the next
 * OnInit. The label counts in Co_Txt, trailing behind the real score.
 */
#include "Scripts/Ditcher.h"

#include <string>

#include "Scripts/PlaceBase.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Engine.h"
#include "engine/core/YieldInstructions.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

std::function<void()> Ditcher::OnAddScore;
std::unique_ptr<ColliderRegistry<Ditcher>> Ditcher::_getDitcherDict;

int Ditcher::RING_ANIM_HASH() {
    static const int hash = Animator::StringToHash("ring");
    return hash;
}

int Ditcher::HIDE_ANIM_HASH() {
    static const int hash = Animator::StringToHash("is_hiding");
    return hash;
}

int Ditcher::HIT_ANIM_HASH() {
    static const int hash = Animator::StringToHash("is_hit");
    return hash;
}

void Ditcher::FollowLabel(float offsetY) {
    // Presentation only: the label takes no pointer and nothing reads where it
    // is, so a run that draws no interface leaves it where it is.
    if (!Engine::Current().drawsFrames()) return;
    Camera* camera = Camera::main();
    if (camera == nullptr || !_rtf || !_pivot) return;
    const Vector3 p = camera->WorldToScreenPoint(_pivot->position());
    _rtf->SetPosition(Vector3(p.x, p.y + offsetY, p.z));
}

void Ditcher::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_name", _name);
    Field(v, "_col", _col);
    Field(v, "_pivot", _pivot);
    Field(v, "_rtf", _rtf);
    Field(v, "_levelTmp", _levelTmp);
    Field(v, "_ps", _ps);
}

std::string Ditcher::DisplayName() const { return EnumName(_name); }

void Ditcher::AddScore(int value) {
    if (!AcceptsScore(value)) return;
    _score += value;
    Scored.Invoke(*this, value);
    // A count under way compares with _score on each step and so picks up the new total; a second
    // routine would step _textScore twice as fast.
    if (_levelTmp && !_coTxt.IsRunning()) _coTxt = StartCoroutine(Co_Txt());
    if (OnAddScore) OnAddScore();
}

bool Ditcher::TryGetDitcher(const Collider* collider, Ditcher*& ditcher) {
    ditcher = nullptr;
    return _getDitcherDict && _getDitcherDict->TryGet(collider, ditcher);
}

void Ditcher::OnInit() {
    if (!_getDitcherDict) _getDitcherDict = std::make_unique<ColliderRegistry<Ditcher>>();
    _getDitcherDict->Register(_col, this);
    _isRoundOver = false;
    _score = 0;
    if (_levelTmp) {
        SetLabel(_score);
        _textScore = _score;
    }
    OnInitDitcher();
    // Set after the hook, so every prankster starts out immune to bumps, whatever OnInitDitcher
    // did, until SetCanStun(true) or the end of a stun.
    _canStun = false;
}

void Ditcher::OnRelease() {
    OnReleaseDitcher();
    if (_getDitcherDict) _getDitcherDict->Unregister(_col, this);
}

void Ditcher::OnEnterPlace(PlaceBase* place) {
    switch (place->Type()) {
        case EPlaceType::HidingPlace:
            _isHiding = true;
            if (Animator* a = animator()) a->SetBool(HIDE_ANIM_HASH(), true);
            break;
        case EPlaceType::BellBoard:
            if (Animator* a = animator()) a->SetTrigger(RING_ANIM_HASH());
            OnBell();
            break;
        case EPlaceType::Unknown:
            break;
    }
}

void Ditcher::OnExitPlace(PlaceBase* place) {
    if (place->Type() != EPlaceType::HidingPlace) return;
    _isHiding = false;
    if (Animator* a = animator()) a->SetBool(HIDE_ANIM_HASH(), false);
}

void Ditcher::OnEncounterDitcher(Ditcher* other) {
    // The higher score comes off unharmed: at 3 against 5 only the 3 can be stunned, at 4 against
    // 4 either can.
    if (!_canStun || other->Score() < _score) return;
    if (_coStun) StopCoroutine(_coStun);
    _coStun = StartCoroutine(Co_Stun(nullptr, other));
}

void Ditcher::Catch() {
    _isCaught = true;
    // A catch ignores _canStun and replaces a stun under way. Left running, the old routine would
    // free the prankster before the new freeze is over.
    if (_coStun) StopCoroutine(_coStun);
    _coStun = StartCoroutine(Co_Stun([this] { _isCaught = false; }, nullptr));
}

void Ditcher::EndRound() {
    // A stopped routine never reaches its own clean-up, so the hit flag, the particles and
    // _isCaught are put back here.
    if (_coStun.IsRunning()) {
        StopCoroutine(_coStun);
        _coStun = {};
        if (Animator* a = animator()) a->SetBool(HIT_ANIM_HASH(), false);
        if (_ps) _ps->Stop();
        _isCaught = false;
    }
    _isRoundOver = true;
    _canStun = false;
    SetIsMovable(false);
}

Routine Ditcher::Co_Stun(std::function<void()> onDone, const Ditcher* bumper) {
    // Only a catch has something to undo when the stun ends.
    const StunCause cause = onDone ? StunCause::Catch : StunCause::Bump;
    // Told before the first wait, while the bumper is surely alive.
    Stunned.Invoke(*this, StunPhase::Begin, cause, bumper);
    _canStun = false;
    SetIsMovable(false);
    if (Animator* a = animator()) a->SetBool(HIT_ANIM_HASH(), true);
    if (_ps) _ps->Play();
    OnStun();
    co_yield WaitForSeconds(STUN_TIME);
    if (Animator* a = animator()) a->SetBool(HIT_ANIM_HASH(), false);
    if (_ps) _ps->Stop();
    // Runs before the round check, so _isCaught is cleared even when the round ended during the
    // freeze.
    if (onDone) onDone();
    // A stun that began or ran past the end of the round gives nothing back.
    if (_isRoundOver) co_return;
    SetIsMovable(true);
    Stunned.Invoke(*this, StunPhase::Free, cause, nullptr);
    // Moving again but still immune: counted from the start of the stun, free after 3 seconds and
    // stunnable after about 4.5.
    co_yield WaitForSeconds(IMMUNE_TIME);
    _canStun = true;
    Stunned.Invoke(*this, StunPhase::Stunnable, cause, nullptr);
}

Routine Ditcher::Co_Txt() {
    // From 2 to 5 the label shows 3, 4 and 5, a tenth of a second apart.
    while (_textScore < _score) {
        ++_textScore;
        SetLabel(_textScore);
        co_yield WaitForSeconds(TEXT_STEP_TIME);
    }
    _coTxt = Coroutine();
}

void Ditcher::SetLabel(int value) { _levelTmp->SetText(std::to_string(value)); }
