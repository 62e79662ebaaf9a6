#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
}

namespace Velmora::UIv2 {

// Bounces its object's scale along a curve when its button is clicked. A
// button on the same object is wired to OnClickButton when the component wakes.
class SimpleClickAnimation : public engine::Behaviour {
    ENGINE_CLASS(SimpleClickAnimation, engine::Behaviour)
public:
    enum class EAnimationStyle : std::int32_t { Bounce = 0 };

    // Scale factor over normalised time: 1, swelling to about 1.2 at 30 %, back to 1.
    static const std::array<engine::Keyframe, 3> BasicCurve;

    // Restarts the bounce from time 0 while the object is active in the hierarchy.
    void OnClickButton(engine::Button* button);

    bool IsPlaying() const { return _coPlayAnimation.IsRunning(); }
    void SetDuration(float seconds) { _duration = seconds; }
    float duration() const { return _duration; }
    const engine::AnimationCurve& curve() const { return _curve; }
    const engine::Vector3& orgScale() const { return _orgScale; }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Co_PlayBounce();

    EAnimationStyle _style = EAnimationStyle::Bounce;
    float _duration = 0.25f;
    engine::AnimationCurve _curve{std::vector<engine::Keyframe>(BasicCurve.begin(), BasicCurve.end())};
    engine::Coroutine _coPlayAnimation;
    engine::Vector3 _orgScale = engine::Vector3::zero();

    engine::Ref<engine::Button> _button;
    std::uint64_t _clickToken = 0;
};

}  // namespace Velmora::UIv2

ENGINE_ENUM(Velmora::UIv2::SimpleClickAnimation::EAnimationStyle, {0, "Bounce"});
