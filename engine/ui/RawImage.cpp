/*
 * Draws one texture as a single quad over the graphic's rectangle. The setters store a value and
 * mark what depends on it dirty, and OnPopulateMesh builds the quad from the current state.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(engine::RawImage)

namespace engine {

RawImage::~RawImage() = default;

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    if (rect == uvRect_) return;
    uvRect_ = rect;
    // The uv rectangle lives only in the vertices, so the material stays as it is.
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || rt == nullptr) return;
    // A texture 256 wide with a uv width of 0.5 gives 128.
    const int w = Mathf::RoundToInt(static_cast<float>(texture_->width()) * uvRect_.width);
    const int h = Mathf::RoundToInt(static_cast<float>(texture_->height()) * uvRect_.height);
    // Joined anchors span nothing of the parent, so the size delta set next is the full size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(static_cast<float>(w), static_cast<float>(h)));
}

std::shared_ptr<Texture2D> RawImage::mainTexture() const {
    // Without a texture the quad is drawn with the white one.
    return texture_ ? texture_ : Texture2D::whiteTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const Color32 c(color());
    const Rect& uv = uvRect_;
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), c, Vector4(uv.xMin(), uv.yMin()));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), c, Vector4(uv.xMin(), uv.yMax()));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), c, Vector4(uv.xMax(), uv.yMax()));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), c, Vector4(uv.xMax(), uv.yMin()));
    // Both triangles share the diagonal from vertex 0 to vertex 2 and wind the same way.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void RawImage::VisitOwnFields(FieldVisitor& v) {
    Field(v, "texture", texture_);
    Field(v, "uvRect", uvRect_);
}

}  // namespace engine
