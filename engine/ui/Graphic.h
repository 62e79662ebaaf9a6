#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/tween/Tween.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class Texture2D;
class VertexHelper;

// Something the UI draws: a mesh in its rectangle with a colour. The mesh is
// rebuilt when read after a change (OnPopulateMesh, then every mesh modifier
// on the object). The object gets a RectTransform when it awakes.
class Graphic : public UIBehaviour {
    ENGINE_CLASS(Graphic, UIBehaviour)
public:
    ~Graphic() override;

    const Color& color() const { return color_; }
    virtual void SetColor(const Color& value);
    // Whether the pointer can hit it.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value);
    // Shrinks (positive) or grows (negative) the hit area: left, bottom, right, top.
    const Vector4& raycastPadding() const { return raycastPadding_; }
    void SetRaycastPadding(const Vector4& value) { raycastPadding_ = value; }

    CanvasRenderer& canvasRenderer() { return canvasRenderer_; }
    const CanvasRenderer& canvasRenderer() const { return canvasRenderer_; }
    // The nearest enabled canvas above (or on) the object.
    Canvas* canvas() const;
    // Drawing order in its sorting group, -1 when not drawn.
    int depth() const { return canvasRenderer_.absoluteDepth(); }

    // The texture to draw with; white when the graphic has none.
    virtual std::shared_ptr<Texture2D> mainTexture() const;
    // A material of its own, or nullptr for the renderer's default UI drawing.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);

    void SetAllDirty();
    virtual void SetVerticesDirty();
    virtual void SetLayoutDirty();
    virtual void SetMaterialDirty() {}
    bool verticesDirty() const { return verticesDirty_; }

    // The mesh in local space after the modifiers; rebuilt first when dirty.
    const UIMesh& mesh();
    // Rises with every rebuild of the mesh.
    std::uint64_t meshVersion() const { return meshVersion_; }
    // Rebuilds the mesh now.
    void Rebuild();

    Rect GetPixelAdjustedRect() const;

    // Whether the filters on this object and its ancestors (canvas groups,
    // masks, images with an alpha threshold) let the point hit it.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera = nullptr) const;

    // Fades the renderer's tint (not color()) to the target over the duration.
    void CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void VisitOwnFields(FieldVisitor& v);
    void OnValidate() override;

protected:
    Graphic() = default;

    // Fills the mesh; the default is one quad over the rectangle.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
    Vector4 raycastPadding_;
    CanvasRenderer canvasRenderer_;
    UIMesh mesh_;
    bool verticesDirty_ = true;
    std::uint64_t meshVersion_ = 0;
    tween::Tween crossFade_;
};

}  // namespace engine
