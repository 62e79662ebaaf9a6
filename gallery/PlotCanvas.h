#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/MaskableGraphic.h"

namespace gallery {

// A UI element that draws flat 2D shapes (filled rectangles, lines, dots)
// given in a data space of its own, mapped onto the element's rectangle.
// Shapes are kept until Clear() and drawn in the order they were added;
// line widths and dot sizes are in canvas pixels.
class PlotCanvas : public engine::MaskableGraphic {
    ENGINE_CLASS(PlotCanvas, engine::MaskableGraphic)
public:
    // The data rectangle shown across the element (bottom left, top right).
    void SetDataRect(const engine::Vector2& min, const engine::Vector2& max);

    void Clear();
    void AddFill(const engine::Vector2& min, const engine::Vector2& max, const engine::Color& color);
    void AddOutline(const engine::Vector2& min, const engine::Vector2& max, float width, const engine::Color& color);
    void AddLine(const engine::Vector2& a, const engine::Vector2& b, float width, const engine::Color& color);
    void AddPolyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color);
    void AddDot(const engine::Vector2& center, float diameter, const engine::Color& color);

    // Where a data point lies in the element's local space.
    engine::Vector2 ToLocal(const engine::Vector2& data) const;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    enum class Kind { Fill, Line, Dot };
    struct Shape {
        Kind kind;
        engine::Vector2 a, b;  // corners, ends, or the centre (a)
        float size;             // line width or dot diameter
        engine::Color color;
    };

    std::vector<Shape> shapes_;
    engine::Vector2 dataMin_{0.0f, 0.0f};
    engine::Vector2 dataMax_{1.0f, 1.0f};
};

}  // namespace gallery
