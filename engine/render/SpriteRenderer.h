#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Draws a sprite as a quad on the object's xy plane, sized by the sprite's
// pixels per unit around its pivot, tinted by color(). Sprites blend and are
// drawn after opaque meshes, by sortingOrder and then from far to near.
class SpriteRenderer : public Renderer {
    ENGINE_CLASS(SpriteRenderer, Renderer)
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool value) { flipX_ = value; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool value) { flipY_ = value; }

    // The quad's corners in local space: bottom-left, bottom-right, top-right,
    // top-left (flips applied). False when there is no sprite.
    bool LocalCorners(Vector3 (&corners)[4]) const;
    Bounds bounds() const override;
    void VisitOwnFields(FieldVisitor& v);

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
