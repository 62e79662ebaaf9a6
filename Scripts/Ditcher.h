#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Scripts/CharacterBase.h"
#include "Scripts/ColliderRegistry.h"
#include "Scripts/EFakeDitcherName.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

// The prankster: keeps the round score and its counting label, hides in
// hiding places, rings at bell boards and is stunned by bumps and catches.
// The static registry from body collider to prankster is keyed on the
// collider's instance id, which is never reused, so entries left by earlier
// scenes never match a collider of a later one.
class Ditcher : public CharacterBase {
    ENGINE_CLASS(Ditcher, CharacterBase)
public:
    enum class StunCause { Bump, Catch };
    // Begin: frozen; Free: moving again; Stunnable: the immunity is over.
    enum class StunPhase { Begin, Free, Stunnable };

    // What the standings and the results screen show for the player.
    static constexpr const char* PLAYER_NAME = "Player";

    EFakeDitcherName Name() const { return _name; }
    // The name the standings show: the name's text, PLAYER_NAME for the player.
    virtual std::string DisplayName() const;
    bool CanStun() const { return _canStun; }
    // Once the round is over nothing makes the prankster stunnable again.
    void SetCanStun(bool value) { _canStun = value && !_isRoundOver; }
    bool IsHiding() const { return _isHiding; }
    bool IsCaught() const { return _isCaught; }
    engine::Collider* Col() const { return _col.get(); }
    int Score() const { return _score; }

    // Negative amounts, and any amount after the round is over, are ignored;
    // anything else is added and reported.
    void AddScore(int value);
    // Whether AddScore(value) would take the amount now.
    bool AcceptsScore(int value) const { return value >= 0 && !_isRoundOver; }
    // A resident caught this prankster: stunned for the freeze, IsCaught meanwhile.
    virtual void Catch();
    // The end of the round, for good: a running stun stops, and nothing gives
    // the prankster movement, stunnability or score again until the next Init
    // (a later catch still plays its animation).
    void EndRound();
    bool IsRoundOver() const { return _isRoundOver; }

    static bool TryGetDitcher(const engine::Collider* collider, Ditcher*& ditcher);

    static int RING_ANIM_HASH();
    static int HIDE_ANIM_HASH();
    static int HIT_ANIM_HASH();

    // Called after every accepted AddScore of any prankster.
    static std::function<void()> OnAddScore;
    // Every accepted AddScore, before OnAddScore: the prankster (its Score()
    // already the new total) and the amount.
    static inline engine::Event<const Ditcher&, int> Scored;
    // Every step of a stun; `by` is the other prankster of a bump, given with Begin.
    static inline engine::Event<const Ditcher&, StunPhase, StunCause, const Ditcher*> Stunned;

    static constexpr float STUN_TIME = 3.0f;
    static constexpr float IMMUNE_TIME = 1.5f;
    static constexpr float TEXT_STEP_TIME = 0.1f;

    void VisitOwnFields(engine::FieldVisitor& v);

    engine::Ref<engine::RectTransform> _rtf;
    engine::Ref<engine::TextLabel> _levelTmp;

protected:
    void OnInit() final;
    void OnRelease() final;
    void OnEnterPlace(PlaceBase* place) override;
    void OnExitPlace(PlaceBase* place) override;
    void OnEncounterDitcher(Ditcher* other) override;

    virtual void OnInitDitcher() {}
    // Keeps the floating name label `offsetY` pixels above the pivot on screen.
    void FollowLabel(float offsetY);
    virtual void OnReleaseDitcher() {}
    virtual void OnBell() {}
    virtual void OnStun() {}

    EFakeDitcherName _name = EFakeDitcherName::Unnamed;
    engine::Ref<engine::Transform> _pivot;
    engine::Ref<engine::ParticleSystem> _ps;

private:
    engine::Routine Co_Stun(std::function<void()> onDone, const Ditcher* bumper);
    engine::Routine Co_Txt();
    void SetLabel(int value);

    engine::Ref<engine::Collider> _col;
    bool _isHiding = false;
    bool _isCaught = false;
    engine::Coroutine _coStun;
    bool _canStun = false;
    bool _isRoundOver = false;
    int _score = 0;
    int _textScore = 0;
    engine::Coroutine _coTxt;

    static std::unique_ptr<ColliderRegistry<Ditcher>> _getDitcherDict;
};
