#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace gallery {

// Keeps its rectangle, laid out at a fixed size, scaled to fit inside its
// parent's rectangle (centred when its anchors and pivot are), whatever the
// window's shape.
class FitInParent : public engine::Behaviour {
    ENGINE_CLASS(FitInParent, engine::Behaviour)
public:
    engine::Vector2 size;

    void LateUpdate() override;
};

}  // namespace gallery
