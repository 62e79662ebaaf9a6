#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

// A rectangle of a texture drawn as a picture: its pixels, a pivot, the pixels
// per world unit and a border (left, bottom, right, top in pixels) for
// nine-slicing.
class Sprite : public Asset {
public:
    // pivot is normalised (0..1 across the rectangle). Returns nullptr (and
    // logs) when there is no texture, the rectangle leaves the texture or
    // pixelsPerUnit is not positive.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit = 100.0f,
                                          const Vector4& border = Vector4::zero());

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // The rectangle in the texture, in pixels.
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    // The pivot in pixels from the rectangle's bottom-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    const Vector2& normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top, in pixels.
    const Vector4& border() const { return border_; }

    // Texture coordinates of the rectangle: (xMin, yMin, xMax, yMax).
    Vector4 outerUV() const;
    // Texture coordinates of the rectangle inside the border.
    Vector4 innerUV() const;
    // The smallest size the border allows (left + right, bottom + top), in pixels.
    Vector2 minSize() const { return {border_.x + border_.z, border_.y + border_.w}; }

    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
           const Vector4& border);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

}  // namespace engine
