/*
 * Rewrites the vertex positions of a graphic's mesh in ModifyMesh. The setters only store flags
 * and mark the vertices dirty, so a change shows once the mesh is rebuilt. Each vertex is turned
 * first and mirrored second, both about the rectangle's centre, which is worked out from the
 * pivot.
 */
#include "Nimbrel/UI/Util/SpriteFlip.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(Velmora::UI::Util::SpriteFlip)

namespace Velmora::UI::Util {

const engine::Vector2 SpriteFlip::Center{0.5f, 0.5f};
const engine::Quaternion SpriteFlip::RotZ90 = engine::Quaternion::Euler(0.0f, 0.0f, 90.0f);

void SpriteFlip::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "isLay", isLay);
    engine::Field(v, "horizontal", horizontal);
    engine::Field(v, "vertical", vertical);
}

void SpriteFlip::MarkDirty() {
    if (engine::Graphic* g = graphic()) g->SetVerticesDirty();
}

void SpriteFlip::SetIsLay(bool value) {
    if (isLay == value) return;
    isLay = value;
    MarkDirty();
}

void SpriteFlip::SetHorizontal(bool value) {
    if (horizontal == value) return;
    horizontal = value;
    MarkDirty();
}

void SpriteFlip::SetVertical(bool value) {
    if (vertical == value) return;
    vertical = value;
    MarkDirty();
}

void SpriteFlip::Set(bool horizontal_, bool vertical_) {
    horizontal = horizontal_;
    vertical = vertical_;
    MarkDirty();
}

void SpriteFlip::Set(bool horizontal_, bool vertical_, bool isLay_) {
    horizontal = horizontal_;
    vertical = vertical_;
    isLay = isLay_;
    MarkDirty();
}

void SpriteFlip::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || (!isLay && !horizontal && !vertical)) return;
    engine::RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const engine::Rect r = rt->rect();
    const float w = r.width;
    const float h = r.height;
    // Distance from pivot to centre as a share of the size: 0.5 for a pivot at 0, and 0 for a
    // centred one.
    const float cx = Center.x - rt->pivot().x;
    const float cy = Center.y - rt->pivot().y;
    // Twice the centre's coordinate, so subtracting from it mirrors: width 100 with pivot x at 0
    // gives b = 100, and x = 10 becomes 90.
    const float a = h * cy / 0.5f;
    const float b = w * cx / 0.5f;
    // The aspect stretch divides by both sides.
    const bool turn = isLay && w != 0.0f && h != 0.0f;
    for (engine::UIVertex& vert : vh.vertices()) {
        engine::Vector3 p = vert.position;
        if (turn) {
            // In a 200 by 100 rectangle with a centred pivot, the corner (100, 50) turns to (-50,
            // 100), and the aspect of 2 stretches that to (-100, 50), a corner again.
            const engine::Vector3 rotated = RotZ90 * engine::Vector3(p.x - w * cx, p.y - h * cy, p.z);
            const float aspect = w / h;
            p = {w * cx + aspect * rotated.x, h * cy + rotated.y / aspect, rotated.z};
        }
        if (horizontal) p.x = b - p.x;
        if (vertical) p.y = a - p.y;
        vert.position = p;
    }
    // Two mirrors make a half turn, which keeps the winding; one alone flips it. Reversing the
    // whole list also reverses the order of the triangles.
    if (horizontal != vertical) std::reverse(vh.indices().begin(), vh.indices().end());
}

}  // namespace Velmora::UI::Util
