/*
 * Builds the mesh of a sprite and answers layout and pointer questions about it. Setters store a
 * value and mark the graphic dirty; the mesh itself is built in OnPopulateMesh, which picks one
 * generator by type, and the generators append quads whose corners run bottom left, top left, top
 * right, bottom right. That order matters because the radial cuts use a corner's index as the
 * pivot of the sweep. Drawing, sizing and hit testing share the active sprite: the override if
 * set, otherwise the base sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(engine::Image)

namespace engine {

namespace {

// A renderer can take at most 65000 vertices per mesh: 16250 quads.
constexpr long kMaxTiles = 16250;

// Indices start at the current vertex count, so quads can be appended one after another. The
// triangles share the diagonal from corner 0 to corner 2; when a radial cut makes two neighbouring
// corners coincide, one triangle has no area and draws nothing.
void AddQuad(VertexHelper& vh, const std::array<Vector2, 4>& xy, const Color32& color, const std::array<Vector2, 4>& uv) {
    const int start = vh.currentVertCount();
    for (int i = 0; i < 4; ++i) vh.AddVert(Vector3(xy[i].x, xy[i].y, 0.0f), color, Vector4(uv[i].x, uv[i].y));
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax, const Color32& color,
             const Vector2& uvMin, const Vector2& uvMax) {
    AddQuad(vh, {Vector2(posMin.x, posMin.y), Vector2(posMin.x, posMax.y), Vector2(posMax.x, posMax.y), Vector2(posMax.x, posMin.y)},
            color, {Vector2(uvMin.x, uvMin.y), Vector2(uvMin.x, uvMax.y), Vector2(uvMax.x, uvMax.y), Vector2(uvMax.x, uvMin.y)});
}

// Bounds a quad by a ray from xy[corner], its angle measured from the horizontal edge at that
// corner. Without invert the part between that edge and the ray stays; with invert, the part
// between the ray and the vertical edge.
void RadialCutCorners(std::array<Vector2, 4>& xy, float cos, float sin, bool invert, int corner) {
    const int i0 = corner;
    const int i1 = (corner + 1) % 4;
    const int i2 = (corner + 2) % 4;
    const int i3 = (corner + 3) % 4;
    if ((corner & 1) == 1) {
        // Dividing by the larger value stretches the ray to the quad's border: the larger becomes
        // 1, the smaller the fraction along the side it meets. At 22.5 degrees, cos 0.92 and sin
        // 0.38 become 1 and 0.41.
        if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        } else if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                xy[i2].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        // The step above changed one axis at most; this one reads the opposite corner on the other
        // axis, which still holds its original value.
        if (!invert) {
            xy[i3].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        } else {
            xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        }
    } else {
        // Even corners mirror the odd case, with i1 and i3 swapping roles. For corner 0 at 22.5
        // degrees without invert, vertices 1 and 2 both land on the right edge 0.41 of the way up,
        // leaving a triangle along the bottom.
        if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        } else if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                xy[i2].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert) {
            xy[i3].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        } else {
            xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        }
    }
}

// Cuts a quad to the part a radial fill of `fill` shows, swept from `corner`.
bool RadialCut(std::array<Vector2, 4>& xy, std::array<Vector2, 4>& uv, float fill, bool invert, int corner) {
    // False tells the caller to add no quad; the arrays are then untouched.
    if (fill < 0.001f) return false;
    // Callers pass the clockwise flag as invert. A clockwise sweep starts at the vertical edge for
    // even corners but at the horizontal edge for odd ones, so odd corners need the flag flipped.
    if ((corner & 1) == 1) invert = !invert;
    if (!invert && fill > 0.999f) return true;
    float angle = Mathf::Clamp01(fill);
    // An inverted sweep grows from the vertical edge, so the ray's angle falls as the fill rises:
    // a fill of 0.25 gives 0.75 x 90 = 67.5 degrees.
    if (invert) angle = 1.0f - angle;
    angle *= 90.0f * Mathf::Deg2Rad;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    // Positions and texture coordinates are cut at the same fractions, so the picture stays in
    // place while it is revealed.
    RadialCutCorners(xy, cos, sin, invert, corner);
    RadialCutCorners(uv, cos, sin, invert, corner);
    return true;
}

}  // namespace

Image::~Image() = default;

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // Layout is marked dirty as well as the mesh, because the preferred size and the texture come
    // from the sprite.
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == overrideSprite_) return;
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (type == type_) return;
    type_ = type;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool value) {
    if (value == preserveAspect_) return;
    preserveAspect_ = value;
    // The preferred size does not depend on this flag, so only the mesh needs rebuilding.
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    if (value == fillCenter_) return;
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == fillMethod_) return;
    fillMethod_ = method;
    // An origin number means a different side for each method, so it falls back to 0. Set the
    // method first and the origin after it.
    fillOrigin_ = 0;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    // NaN and infinities become 0, so the stored amount stays comparable and within range.
    const float v = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f;
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    if (value == fillClockwise_) return;
    fillClockwise_ = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
    if (value == fillOrigin_) return;
    // Stored as given: the radial methods clamp it to 0..3 when drawing, and the straight ones
    // treat any value other than 1 as 0.
    fillOrigin_ = value;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    // The floor of 0.01 keeps the value positive, since sliced and tiled drawing divide by it.
    pixelsPerUnitMultiplier_ = std::isfinite(value) ? std::max(0.01f, value) : 1.0f;
    SetVerticesDirty();
}

// The multiplier is not included here; sliced and tiled drawing apply it themselves, so it leaves
// preferred sizes alone. A sprite with 200 pixels per unit on a canvas with reference 100 gives 2,
// and 100 sprite pixels then span 50 units.
float Image::pixelsPerUnit() const {
    const auto& s = activeSprite();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || rt == nullptr) return;
    const float ppu = pixelsPerUnit();
    // The anchors are joined first so that the size delta set next is the full size, not an offset
    // to a stretched rectangle.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
    SetAllDirty();
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
    const auto& s = activeSprite();
    if (s && s->texture()) return s->texture();
    // Plain white leaves the vertex colour as the visible colour.
    return Texture2D::whiteTexture();
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    // Sliced and tiled images can fill any larger rectangle, so they ask only for the sprite's
    // minimum size.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return s->minSize().x / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return s->minSize().y / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (alphaHitTestMinimumThreshold_ <= 0.0f) return true;
    // Alpha never exceeds 1, so such a threshold can never be met.
    if (alphaHitTestMinimumThreshold_ > 1.0f) return false;
    const auto& s = activeSprite();
    if (!s || !s->texture()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, local)) {
        return false;
    }
    const Rect r = GetPixelAdjustedRect();
    if (r.width == 0.0f || r.height == 0.0f) return false;
    // The point becomes a fraction of the rectangle, then the same fraction of the sprite's outer
    // UV range. With the rectangle from -50 to 50, local x 0 gives 0.5, the middle of the sprite.
    const float nx = (local.x - r.x) / r.width;
    const float ny = (local.y - r.y) / r.height;
    const Vector4 uv = s->outerUV();
    const float u = uv.x + (uv.z - uv.x) * nx;
    const float v = uv.y + (uv.w - uv.y) * ny;
    if (!s->texture()->isReadable()) {
        Debug::LogError("Image: the alpha hit test needs a readable texture");
        // Without pixels to test, the whole rectangle stays hittable.
        return true;
    }
    return s->texture()->GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold_;
}

// Returns the edges as left, bottom, right, top. To keep the aspect, one side shrinks and the
// pivot decides where the freed space goes: a 200x100 sprite in a 100x100 rectangle becomes 50
// high, and a pivot y of 0.5 moves it up by 25.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) const {
    const auto& s = activeSprite();
    Rect r = GetPixelAdjustedRect();
    const Vector2 size = s ? s->rect().size() : Vector2::zero();
    if (shouldPreserveAspect && size.x > 0.0f && size.y > 0.0f && r.width != 0.0f && r.height != 0.0f) {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width / r.height;
        const RectTransform* rt = rectTransform();
        const Vector2 pivot = rt != nullptr ? rt->pivot() : Vector2(0.5f, 0.5f);
        if (spriteRatio > rectRatio) {
            const float oldHeight = r.height;
            r.height = r.width * (1.0f / spriteRatio);
            r.y += (oldHeight - r.height) * pivot.y;
        } else {
            const float oldWidth = r.width;
            r.width = r.height * spriteRatio;
            r.x += (oldWidth - r.width) * pivot.x;
        }
    }
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Works on its own copy, in the order left, bottom, right, top. Left 30 and right 50 in a width of
// 40 are halved to 15 and 25, which leaves a middle column of zero width.
Vector4 Image::AdjustedBorders(Vector4 border, const Rect& rect) const {
    for (int axis = 0; axis <= 1; ++axis) {
        const float size = axis == 0 ? rect.width : rect.height;
        float& a = axis == 0 ? border.x : border.y;
        float& b = axis == 0 ? border.z : border.w;
        const float combined = a + b;
        // Borders wider than the rectangle shrink to fit it.
        if (size < combined && combined != 0.0f) {
            const float ratio = size / combined;
            a *= ratio;
            b *= ratio;
        }
    }
    return border;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!activeSprite()) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    // The generators only append, so vertices from an earlier build must go first.
    vh.Clear();
    switch (type_) {
        case Type::Simple:
            GenerateSimple(vh);
            break;
        case Type::Sliced:
            GenerateSliced(vh);
            break;
        case Type::Tiled:
            GenerateTiled(vh);
            break;
        case Type::Filled:
            GenerateFilled(vh);
            break;
    }
}

void Image::GenerateSimple(VertexHelper& vh) const {
    const Vector4 v = GetDrawingDimensions(preserveAspect_);
    const Vector4 uv = activeSprite()->outerUV();
    AddQuad(vh, Vector2(v.x, v.y), Vector2(v.z, v.w), Color32(color()), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
}

void Image::GenerateSliced(VertexHelper& vh) const {
    const auto& s = activeSprite();
    const Vector4 border = s->border();
    // Without a border there is nothing to slice, and one stretched quad is enough.
    if (border.sqrMagnitude() <= 0.0f) {
        const Vector4 v = GetDrawingDimensions(false);
        const Vector4 uv = s->outerUV();
        AddQuad(vh, Vector2(v.x, v.y), Vector2(v.z, v.w), Color32(color()), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
        return;
    }
    const Vector4 outer = s->outerUV();
    const Vector4 inner = s->innerUV();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
    const Vector4 b = AdjustedBorders(border / ppu, rect);
    // Each entry holds a column stop in x and a row stop in y, and the loops combine them freely.
    // A width of 100 with borders 10 and 20 gives the stops 0, 10, 80 and 100; uv holds the
    // matching texture stops.
    const std::array<Vector2, 4> vert = {Vector2(rect.x, rect.y), Vector2(rect.x + b.x, rect.y + b.y),
                                         Vector2(rect.x + rect.width - b.z, rect.y + rect.height - b.w),
                                         Vector2(rect.x + rect.width, rect.y + rect.height)};
    const std::array<Vector2, 4> uv = {Vector2(outer.x, outer.y), Vector2(inner.x, inner.y), Vector2(inner.z, inner.w),
                                       Vector2(outer.z, outer.w)};
    const Color32 c(color());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            AddQuad(vh, Vector2(vert[x].x, vert[y].y), Vector2(vert[x + 1].x, vert[y + 1].y), c,
                    Vector2(uv[x].x, uv[y].y), Vector2(uv[x + 1].x, uv[y + 1].y));
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh) const {
    const auto& s = activeSprite();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
    float tileW = s->rect().width / ppu;
    float tileH = s->rect().height / ppu;
    const Vector4 outer = s->outerUV();
    const Color32 c(color());
    const float w = std::fabs(rect.width);
    const float h = std::fabs(rect.height);
    // The negated comparisons also catch NaN, and this exit keeps the divisions below away from
    // zero tile sizes.
    if (!(tileW > 0.0f) || !(tileH > 0.0f) || w == 0.0f || h == 0.0f) {
        AddQuad(vh, rect.min(), rect.max(), c, Vector2(outer.x, outer.y), Vector2(outer.z, outer.w));
        return;
    }
    // Counts round up to include a partial last tile: 250 units with 100-unit tiles make 3. They
    // stay in double until after the limit check, as tiny tiles could give values too large for an
    // integer.
    double countX = std::ceil(w / tileW);
    double countY = std::ceil(h / tileH);
    if (countX * countY > static_cast<double>(kMaxTiles)) {
        // Too many tiles for one mesh: grow the tiles until they fit.
        const double grow = std::sqrt(countX * countY / static_cast<double>(kMaxTiles));
        tileW = static_cast<float>(tileW * grow);
        tileH = static_cast<float>(tileH * grow);
        countX = std::ceil(w / tileW);
        countY = std::ceil(h / tileH);
        Debug::LogWarning("Image: too many tiles; the tiles were made larger");
    }
    const float x0 = rect.xMin();
    const float y0 = rect.yMin();
    for (long j = 0; j < static_cast<long>(countY); ++j) {
        // Computed from the index instead of by repeated adding, so rounding errors do not build
        // up across tiles.
        const float ya = y0 + static_cast<float>(j) * tileH;
        const float yb = std::min(ya + tileH, y0 + h);
        const float vMax = outer.y + (outer.w - outer.y) * ((yb - ya) / tileH);
        for (long i = 0; i < static_cast<long>(countX); ++i) {
            const float xa = x0 + static_cast<float>(i) * tileW;
            const float xb = std::min(xa + tileW, x0 + w);
            // A clipped tile shows only the matching part of the sprite: 50 units of a 100-unit
            // tile end halfway through its UV range.
            const float uMax = outer.x + (outer.z - outer.x) * ((xb - xa) / tileW);
            AddQuad(vh, Vector2(xa, ya), Vector2(xb, yb), c, Vector2(outer.x, outer.y), Vector2(uMax, vMax));
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh) const {
    if (fillAmount_ < 0.001f) return;
    Vector4 v = GetDrawingDimensions(preserveAspect_);
    const Vector4 outer = activeSprite()->outerUV();
    const Color32 c(color());
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;

    if (fillMethod_ == FillMethod::Horizontal) {
        // The texture range shrinks with the rectangle, so the sprite is uncovered, not squeezed.
        // From 0 to 200 with amount 0.25 and origin 1, the quad covers 150 to 200 and shows the
        // sprite's right quarter.
        const float fill = (tx1 - tx0) * fillAmount_;
        if (fillOrigin_ == 1) {
            v.x = v.z - (v.z - v.x) * fillAmount_;
            tx0 = tx1 - fill;
        } else {
            v.z = v.x + (v.z - v.x) * fillAmount_;
            tx1 = tx0 + fill;
        }
    } else if (fillMethod_ == FillMethod::Vertical) {
        const float fill = (ty1 - ty0) * fillAmount_;
        if (fillOrigin_ == 1) {
            v.y = v.w - (v.w - v.y) * fillAmount_;
            ty0 = ty1 - fill;
        } else {
            v.w = v.y + (v.w - v.y) * fillAmount_;
            ty1 = ty0 + fill;
        }
    }

    std::array<Vector2, 4> xy = {Vector2(v.x, v.y), Vector2(v.x, v.w), Vector2(v.z, v.w), Vector2(v.z, v.y)};
    std::array<Vector2, 4> uv = {Vector2(tx0, ty0), Vector2(tx0, ty1), Vector2(tx1, ty1), Vector2(tx1, ty0)};

    const bool radial = fillMethod_ != FillMethod::Horizontal && fillMethod_ != FillMethod::Vertical;
    if (!radial || fillAmount_ >= 1.0f) {
        AddQuad(vh, xy, c, uv);
        return;
    }

    // Resets both arrays to a sub-rectangle given in fractions of the whole. Every piece needs
    // this before its cut, because RadialCut changes the arrays in place.
    auto place = [&](float fx0, float fx1, float fy0, float fy1) {
        xy[0].x = Mathf::Lerp(v.x, v.z, fx0);
        xy[1].x = xy[0].x;
        xy[2].x = Mathf::Lerp(v.x, v.z, fx1);
        xy[3].x = xy[2].x;
        xy[0].y = Mathf::Lerp(v.y, v.w, fy0);
        xy[1].y = Mathf::Lerp(v.y, v.w, fy1);
        xy[2].y = xy[1].y;
        xy[3].y = xy[0].y;
        uv[0].x = Mathf::Lerp(tx0, tx1, fx0);
        uv[1].x = uv[0].x;
        uv[2].x = Mathf::Lerp(tx0, tx1, fx1);
        uv[3].x = uv[2].x;
        uv[0].y = Mathf::Lerp(ty0, ty1, fy0);
        uv[1].y = Mathf::Lerp(ty0, ty1, fy1);
        uv[2].y = uv[1].y;
        uv[3].y = uv[0].y;
    };

    const int origin = std::clamp(fillOrigin_, 0, 3);
    if (fillMethod_ == FillMethod::Radial90) {
        // The origin serves directly as the pivot, since its values follow the quad's corner
        // order.
        if (RadialCut(xy, uv, fillAmount_, fillClockwise_, origin)) AddQuad(vh, xy, c, uv);
    } else if (fillMethod_ == FillMethod::Radial180) {
        for (int side = 0; side < 2; ++side) {
            float fx0, fx1, fy0, fy1;
            // Names the side that gets the left or top half. The swap for origins 2 and 3 makes
            // side 0 the first half of a clockwise sweep for every origin.
            const int even = origin > 1 ? 1 : 0;
            if (origin == 0 || origin == 2) {
                fy0 = 0.0f;
                fy1 = 1.0f;
                if (side == even) {
                    fx0 = 0.0f;
                    fx1 = 0.5f;
                } else {
                    fx0 = 0.5f;
                    fx1 = 1.0f;
                }
            } else {
                fx0 = 0.0f;
                fx1 = 1.0f;
                if (side == even) {
                    fy0 = 0.5f;
                    fy1 = 1.0f;
                } else {
                    fy0 = 0.0f;
                    fy1 = 0.5f;
                }
            }
            place(fx0, fx1, fy0, fy1);
            // Each half covers 0.5 of the fill. At 0.75 clockwise, side 0 gets 1.5, clamped to
            // full, and side 1 gets 0.5; counterclockwise the two swap.
            const float val = fillClockwise_ ? fillAmount_ * 2.0f - static_cast<float>(side)
                                             : fillAmount_ * 2.0f - static_cast<float>(1 - side);
            // The pivot is the half's corner at the middle of the origin edge. For origin 0, that
            // is corner 3 of the left half and corner 0 of the right, both at the bottom centre.
            if (RadialCut(xy, uv, Mathf::Clamp01(val), fillClockwise_, (side + origin + 3) % 4)) AddQuad(vh, xy, c, uv);
        }
    } else {
        for (int corner = 0; corner < 4; ++corner) {
            float fx0, fx1, fy0, fy1;
            if (corner < 2) {
                fx0 = 0.0f;
                fx1 = 0.5f;
            } else {
                fx0 = 0.5f;
                fx1 = 1.0f;
            }
            if (corner == 0 || corner == 3) {
                fy0 = 0.0f;
                fy1 = 0.5f;
            } else {
                fy0 = 0.5f;
                fy1 = 1.0f;
            }
            place(fx0, fx1, fy0, fy1);
            // The quarter's place in the sweep is subtracted from the fill in quarters. At 0.6
            // clockwise from origin 0, the bottom left and top left quarters are full, the top
            // right gets 0.4 and the bottom right nothing.
            const float val = fillClockwise_ ? fillAmount_ * 4.0f - static_cast<float>((corner + origin) % 4)
                                             : fillAmount_ * 4.0f - static_cast<float>(3 - ((corner + origin) % 4));
            // The opposite corner of each quarter is the centre of the whole image, around which
            // the sweep turns.
            if (RadialCut(xy, uv, Mathf::Clamp01(val), fillClockwise_, (corner + 2) % 4)) AddQuad(vh, xy, c, uv);
        }
    }
}

// The override sprite and the alpha threshold are not visited, so a visitor sees the base sprite
// even while an override is shown.
void Image::VisitOwnFields(FieldVisitor& v) {
    Field(v, "sprite", sprite_);
    Field(v, "type", type_);
    Field(v, "preserveAspect", preserveAspect_);
    Field(v, "fillCenter", fillCenter_);
    Field(v, "fillMethod", fillMethod_);
    Field(v, "fillAmount", fillAmount_);
    Field(v, "fillClockwise", fillClockwise_);
    Field(v, "fillOrigin", fillOrigin_);
    Field(v, "pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
}

}  // namespace engine
