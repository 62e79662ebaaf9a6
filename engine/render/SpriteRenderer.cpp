/*
 * Turns a sprite's pixel rectangle, pivot and scale into a local-space quad, from which the world
 * bounds are derived.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Sprite.h"

namespace engine {

bool SpriteRenderer::LocalCorners(Vector3 (&corners)[4]) const {
    if (!sprite_) return false;
    // Sprite's public constructor does not check this value, so the fallback keeps the divisions
    // below away from zero.
    const float ppu = sprite_->pixelsPerUnit() > 0.0f ? sprite_->pixelsPerUnit() : 100.0f;
    const Rect& r = sprite_->rect();
    Vector2 pivot = sprite_->pivot();
    // The pivot becomes the local origin: a 200 x 100 sprite with a centred pivot at 100 pixels
    // per unit spans x -1 to 1 and y -0.5 to 0.5.
    float x0 = -pivot.x / ppu;
    float y0 = -pivot.y / ppu;
    float x1 = (r.width - pivot.x) / ppu;
    float y1 = (r.height - pivot.y) / ppu;
    // Negating mirrors about the pivot, so x from 0 to 2 becomes 0 to -2. A single flip also
    // reverses the quad's winding.
    if (flipX_) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY_) {
        y0 = -y0;
        y1 = -y1;
    }
    corners[0] = {x0, y0, 0.0f};
    corners[1] = {x1, y0, 0.0f};
    corners[2] = {x1, y1, 0.0f};
    corners[3] = {x0, y1, 0.0f};
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    if (!LocalCorners(c)) return Bounds(transform()->position(), Vector3::zero());
    Bounds local;
    // After a flip corner 0 may lie beyond corner 2, so the minimum and maximum are taken per
    // axis.
    local.SetMinMax(Vector3::Min(c[0], c[2]), Vector3::Max(c[0], c[2]));
    return RenderMath::TransformBounds(local, transform()->localToWorldMatrix());
}

void SpriteRenderer::VisitOwnFields(FieldVisitor& v) {
    Field(v, "sprite", sprite_);
    Field(v, "color", color_);
    Field(v, "flipX", flipX_);
    Field(v, "flipY", flipY_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::SpriteRenderer)
