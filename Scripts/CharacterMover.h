#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Steers a character each frame it may move and drives the "is_moving" flag
// of its animation controller. Each kind of character has its own mover.
class CharacterMover {
public:
    CharacterMover(engine::Transform* tf, engine::Animator* animator);
    virtual ~CharacterMover() = default;

    bool IsMoving() const { return _isMoving; }

    virtual void _Init() = 0;
    virtual void _Release() = 0;
    virtual void _Update() = 0;

    static int MOVE_ANIM_HASH();

protected:
    // Hands _isMoving to the animator's "is_moving" flag while its pose shows (PoseShows).
    void ShowMoving();

    bool _isMoving = false;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _tf;
};
