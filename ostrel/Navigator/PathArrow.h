#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Ostrel::Common::Navigator {

// One arrow of a path trail; fades in and out through its animation controller.
class PathArrow : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(PathArrow, Velmora::Util::BehaviourBase)
public:
    static int ANIM_SHOW();
    static int ANIM_TAG_HIDE();

    void SetShow(bool show);
    bool IsShowing() const { return _isShowing; }
    // False without a controller, or while its current state is tagged "hide".
    bool IsAnimating() const;

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Animator> _anim;
    bool _isShowing = false;
};

}  // namespace Ostrel::Common::Navigator
