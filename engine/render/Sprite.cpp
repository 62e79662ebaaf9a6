/*
 * Checks a texture rectangle before making a sprite from it, and converts its pixel edges into
 * texture coordinates. Create() does all the checking, while the constructor stores its arguments
 * as they come. The coordinates are computed from the texture's size at the time of the call, so
 * they change if the texture is resized.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/Texture2D.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Comparisons with NaN are false, so a NaN rectangle would slip through the range tests below
    // without this.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height);
    // The far edges may touch the texture's size: in a 128 wide texture, x = 64 with width 64 is
    // accepted.
    if (!finite || rect.x < 0.0f || rect.y < 0.0f || rect.width <= 0.0f || rect.height <= 0.0f ||
        rect.xMax() > w || rect.yMax() > h) {
        Debug::LogError("Sprite.Create: the rectangle " + rect.ToString() + " is not inside the " +
                        std::to_string(texture->width()) + " x " + std::to_string(texture->height()) + " texture");
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogError("Sprite.Create: pixelsPerUnit must be positive");
        return nullptr;
    }
    Vector4 b(std::max(0.0f, border.x), std::max(0.0f, border.y), std::max(0.0f, border.z), std::max(0.0f, border.w));
    auto sprite = std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, b);
    return sprite;
}

Vector4 Sprite::outerUV() const {
    if (!texture_) return Vector4::zero();
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // A 32 x 32 rectangle at (32, 0) in a 128 x 64 texture gives (0.25, 0, 0.5, 0.5).
    return {rect_.xMin() / w, rect_.yMin() / h, rect_.xMax() / w, rect_.yMax() / h};
}

Vector4 Sprite::innerUV() const {
    if (!texture_) return Vector4::zero();
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    // Left and bottom borders are added, right and top subtracted. The same rectangle with a
    // border of 8 on each side gives (0.3125, 0.125, 0.4375, 0.375).
    return {(rect_.xMin() + border_.x) / w, (rect_.yMin() + border_.y) / h, (rect_.xMax() - border_.z) / w,
            (rect_.yMax() - border_.w) / h};
}

}  // namespace engine
