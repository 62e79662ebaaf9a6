#pragma once

#include <vector>

#include "engine/ui/MaskableGraphic.h"

namespace gallery {

// A line through evenly spaced samples of a function of 0..1, drawn across
// the element's rectangle in its colour. Values from `low` (bottom edge) to
// `high` (top edge); the rest is drawn outside the rectangle.
class CurvePlot : public engine::MaskableGraphic {
    ENGINE_CLASS(CurvePlot, engine::MaskableGraphic)
public:
    void SetSamples(std::vector<float> values);
    void SetRange(float low, float high);
    void SetThickness(float pixels);
    // Where value `v` at time `t` lies in the element's local space.
    engine::Vector2 PointAt(float t, float v) const;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    std::vector<float> values_;
    float low_ = 0.0f;
    float high_ = 1.0f;
    float thickness_ = 2.0f;
};

}  // namespace gallery
