#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Scripts/PlaceBase.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

// A trigger place that pulls standing characters to its centre and shrinks them.
class HidingPlace : public PlaceBase {
    ENGINE_CLASS(HidingPlace, PlaceBase)
public:
    static constexpr float PULL_SPEED = 10.0f;
    static constexpr float SHRINK_SPEED = 5.0f;
    static constexpr float HIDDEN_SCALE = 0.25f;

    static int HIDE_ANIM_HASH();
    static int HIDING_ANIM_HASH();

    // Called after every entry and exit.
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // Characters inside, in order of entry (a double entry is listed twice).
    std::size_t HidingCount() const { return _hidingDitchers ? _hidingDitchers->size() : 0; }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Update() override;

protected:
    void OnInit() override;
    void _Enter(CharacterBase* character) override;
    void _Exit(CharacterBase* character) override;

private:
    engine::Ref<engine::Animator> _anim;
    std::unique_ptr<std::vector<engine::Ref<CharacterBase>>> _hidingDitchers;
};
