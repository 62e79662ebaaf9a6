#pragma once

#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// A curve kept as its own file under assets/resources (the JSON form of
// AnimationCurve: {"keys": [...], "preWrapMode", "postWrapMode"}).
class AnimationCurveAsset : public Asset {
public:
    AnimationCurveAsset() = default;
    explicit AnimationCurveAsset(AnimationCurve curve) : curve_(std::move(curve)) {}
    const AnimationCurve& curve() const { return curve_; }
    AnimationCurve& curve() { return curve_; }

private:
    AnimationCurve curve_;
};

}  // namespace engine
