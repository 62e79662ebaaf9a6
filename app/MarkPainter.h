#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
struct QuadGeometry;
}

namespace ringaway_app {

// Draws simple marks into a view's blended quads: shapes lying on the ground,
// or standing up facing the camera (billboards), white or coloured per vertex,
// and short texts with the glyph atlas. Shapes go in one untextured draw as
// long as nothing else comes between them.
class MarkPainter {
public:
    // `right` and `up` are the camera's axes, for billboards.
    MarkPainter(engine::QuadGeometry& quads, const engine::Vector3& right, const engine::Vector3& up);

    // A flat disc on the ground (y of `centre`), `inner` at the centre fading to `outer` at the rim.
    void GroundDisc(const engine::Vector3& centre, float radius, const engine::Color& inner, const engine::Color& outer);
    // A flat band on the ground between the two radii.
    void GroundRing(const engine::Vector3& centre, float innerRadius, float outerRadius, const engine::Color& color);

    // Facing the camera.
    void Disc(const engine::Vector3& centre, float radius, const engine::Color& color);
    void Ring(const engine::Vector3& centre, float innerRadius, float outerRadius, const engine::Color& color);
    void Star(const engine::Vector3& centre, float radius, float turn, const engine::Color& color);
    // A rectangle of the given size; `bottom` and `top` colour its lower and upper edges.
    void Bar(const engine::Vector3& centre, float width, float height, const engine::Color& bottom,
              const engine::Color& top);
    // A 4-corner quad on the ground (corners in order around it).
    void GroundQuad(const engine::Vector3 (&corners)[4], const engine::Color& near, const engine::Color& far);

    // Text centred on `centre`, `height` world units tall (a no-op without a glyph atlas).
    void Text(const std::string& text, const engine::Vector3& centre, float height, const engine::Color& color);

private:
    // A fan round `centre` in the plane of the two axes: one rim point per radius, evenly turned from `turn`.
    void Fan(const engine::Vector3& centre, const engine::Vector3& axisA, const engine::Vector3& axisB,
             const float* radii, int count, float turn, const engine::Color& inner, const engine::Color& outer);
    void Band(const engine::Vector3& centre, const engine::Vector3& axisA, const engine::Vector3& axisB, float r0,
              float r1, const engine::Color& color);
    void White();

    engine::QuadGeometry& quads_;
    engine::Vector3 right_, up_;
};

}  // namespace ringaway_app
