#pragma once

#include <memory>

#include "Scripts/CharacterMover.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Ditcher;
class PlaceBase;

// Every moving figure: owns a mover that it ticks while it may move, and turns
// trigger contacts into entering or leaving a place and meeting a prankster.
class CharacterBase : public engine::Behaviour {
    ENGINE_CLASS(CharacterBase, engine::Behaviour)
public:
    bool IsMovable() const { return _isMovable; }
    void SetIsMovable(bool value) { _isMovable = value; }
    bool IsMoving() const { return _isMovable && _mover && _mover->IsMoving(); }

    void Init();
    void Release();

    void VisitOwnFields(engine::FieldVisitor& v);
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    virtual std::unique_ptr<CharacterMover> _GetMover() = 0;
    virtual void OnInit() {}
    virtual void OnRelease() {}
    virtual void OnUpdate() {}
    virtual void OnEnterPlace(PlaceBase* /*place*/) {}
    virtual void OnExitPlace(PlaceBase* /*place*/) {}
    virtual void OnEncounterDitcher(Ditcher* /*ditcher*/) {}

    engine::Animator* animator() const { return _animator.get(); }
    CharacterMover* mover() const { return _mover.get(); }

private:
    bool _isMovable = true;
    std::unique_ptr<CharacterMover> _mover;
    engine::Ref<engine::Animator> _animator;
};
