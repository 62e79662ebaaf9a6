#pragma once

#include <functional>

#include "Nimbrel/Game/Scripts/FadeView_Base.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"

namespace Tarvick::Util {

// A full-screen cover: a plain black fade either way, and an iris that closes
// to nothing and opens again.
class FadeView : public FadeView_Base {
    ENGINE_CLASS(FadeView, FadeView_Base)

public:
    using Callback = std::function<void()>;

    static constexpr float IRIS_TIME = 0.6f;
    static constexpr float IRIS_HOLD = 0.35f;
    static constexpr float IRIS_MAX_SCALE = 10.0f;

    // Clear to black, linear; `callback` when done.
    void FadeIn(float duration, Callback callback);
    // Black to clear, slow at first and fast at the end; `callback` when done.
    void FadeOut(float duration, Callback callback);
    // Closes the iris over 0.6 s (then `onIn`, with the screen covered), holds
    // 0.35 s and opens it over 0.6 s (then `onOut`).
    void FadeInOut(Callback onIn, Callback onOut);

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Fade(float from, float to, float duration, bool linear, Callback callback);
    engine::Routine Co_FadeInOut(Callback onIn, Callback onOut);

    engine::AnimationCurve _circleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace Tarvick::Util
