/*
 * Draws a filled ring as UI geometry, with the inner edge following the size and position of
 * another rectangle. LateUpdate compares the current radius with the one last drawn and requests a
 * rebuild on a difference; OnPopulateMesh then builds the ring and records its radius.
 */
#include "Nimbrel/Game/Scripts/IrisCover.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(Tarvick::Util::IrisCover)

namespace Tarvick::Util {

using engine::Vector2;
using engine::Vector3;

void IrisCover::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "_hole", _hole); }

float IrisCover::HoleRadius() const {
    if (!_hole) return 0.0f;
    const engine::Rect r = _hole->rect();
    const Vector3 scale = _hole->localScale();
    return 0.5f * std::fmin(r.width * std::fabs(scale.x), r.height * std::fabs(scale.y));
}

void IrisCover::LateUpdate() {
    // The initial -1 differs from a radius of 0, so a closed hole also gets its first mesh.
    if (HoleRadius() != _drawnRadius) SetVerticesDirty();
}

// A ring from the hole's edge out past the rectangle's corners.
void IrisCover::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    const engine::Rect r = GetPixelAdjustedRect();
    const float radius = HoleRadius();
    _drawnRadius = radius;
    Vector2 centre = r.center();
    if (_hole) {
        // Subtracting the two local positions works because both rectangles share a parent.
        const Vector3 p = _hole->localPosition() - rectTransform()->localPosition();
        centre = Vector2(p.x, p.y);
    }
    // For a 300 by 400 rectangle, radius 50 and a centred hole this gives 50 + 500 + 0 = 550, well
    // past the corners at 250. The last term makes up for an off-centre hole.
    const float outer = radius + std::hypot(r.width, r.height) + std::hypot(centre.x - r.center().x, centre.y - r.center().y);
    const engine::Color32 c(color());
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(i) / SEGMENTS;
        const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(i + 1) / SEGMENTS;
        const Vector2 d0(std::cos(a0), std::sin(a0));
        const Vector2 d1(std::cos(a1), std::sin(a1));
        // Taken before the four vertices are added, so the triangles index this segment's own
        // quad.
        const int base = static_cast<int>(vh.currentVertCount());
        for (const Vector2 p : {centre + d0 * radius, centre + d0 * outer, centre + d1 * outer, centre + d1 * radius}) {
            vh.AddVert(Vector3(p.x, p.y, 0.0f), c, engine::Vector4(0, 0, 0, 0));
        }
        vh.AddTriangle(base, base + 1, base + 2);
        vh.AddTriangle(base + 2, base + 3, base);
    }
}

}  // namespace Tarvick::Util
