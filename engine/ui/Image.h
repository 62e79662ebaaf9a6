#pragma once

#include <memory>

#include "engine/core/EnumInfo.h"
#include "engine/math/Vector4.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

class Sprite;

// Draws a sprite: stretched (Simple), nine-sliced by the sprite's border
// (Sliced), repeated at its native size (Tiled) or partly, as a progress fill
// (Filled). Without a sprite it draws a plain quad in its colour.
class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
    ENGINE_CLASS(Image, MaskableGraphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    ~Image() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Shown instead of sprite() when set (selection sprite swaps use it).
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    Type type() const { return type_; }
    void SetType(Type type);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Kept in [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int value);
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);
    // Hits only where the sprite's alpha reaches it (0 hits everywhere).
    float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float value) { alphaHitTestMinimumThreshold_ = value; }

    // Sprite pixels per canvas unit: sprite ppu / canvas reference ppu x multiplier.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite (anchors collapse to the minimum anchor).
    void SetNativeSize();

    std::shared_ptr<Texture2D> mainTexture() const override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect) const;
    Vector4 AdjustedBorders(Vector4 border, const Rect& rect) const;
    void GenerateSimple(VertexHelper& vh) const;
    void GenerateSliced(VertexHelper& vh) const;
    void GenerateTiled(VertexHelper& vh) const;
    void GenerateFilled(VertexHelper& vh) const;

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float alphaHitTestMinimumThreshold_ = 0.0f;
};

}  // namespace engine

ENGINE_ENUM(engine::Image::Type, {0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"});
ENGINE_ENUM(engine::Image::FillMethod, {0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"},
            {4, "Radial360"});
