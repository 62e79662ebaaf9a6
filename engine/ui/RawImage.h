#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

class Texture2D;

// Draws a texture (or a part of it, by uvRect; offsets beyond 0..1 repeat
// with the texture's wrap mode).
class RawImage : public MaskableGraphic {
    ENGINE_CLASS(RawImage, MaskableGraphic)
public:
    ~RawImage() override;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect);

    // Sizes the rectangle to the shown part of the texture, in pixels.
    void SetNativeSize();

    std::shared_ptr<Texture2D> mainTexture() const override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
