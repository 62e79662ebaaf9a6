#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/tween/Sequence.h"
#include "engine/ui/tween/Tween.h"

namespace engine::tween {

// Entry points of the UI tween package. Tweens start playing on their own
// (see TweenSystem for when they advance), ease OutQuad unless set, and are
// killed when complete unless SetAutoKill(false).
class DOTween {
public:
    // A tween of any value through a getter and a setter. Both must be set.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                    float duration);

    // An empty timeline.
    static tween::Sequence Sequence();

    // Every tween whose target is the object (or has that instance id);
    // returns how many were affected.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(InstanceId targetId, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target, bool withCallbacks = false);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int Restart(const Object* target, bool includeDelay = true);
    // A live tween with that target (that also plays, when asked).
    static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Multiplies every tween's time.
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine::tween
