/*
 * Clears assets from UI components, sizes images from their native size, flips raw images and
 * hides parts of a rectangle mask. Sizing runs in three steps: NativeSize measures the asset,
 * MinRule or MaxRule works out the target size, and ApplySize writes it to the rectangle
 * transform. Fills turn a visible ratio into a hidden share and spread it over the mask's four
 * paddings, either by a preset table or by a pivot. UV and fill presets are static tables indexed
 * by enum value.
 */
#include "Nimbrel/Util/Extensions/UIBehaviourExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"

using engine::Vector2;
using engine::Vector4;

namespace Velmora::Util {

namespace {

float Limit01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The hidden share of a ratio: 1 - ratio limited to 0..1 (all hidden for a negative ratio).
float HiddenShare(float ratio) { return ratio < 0.0f ? 1.0f : Limit01(1.0f - ratio); }

// Converts the sprite's pixel size to UI units: 200 by 100 pixels at 2 pixels per unit gives 100
// by 50. Without a sprite it returns false and leaves `out` alone.
bool NativeSize(const engine::Image& image, Vector2& out) {
    const auto& sprite = image.activeSprite();
    if (!sprite) return false;
    const float ppu = image.pixelsPerUnit();
    out = {sprite->rect().width / ppu, sprite->rect().height / ppu};
    return true;
}

bool NativeSize(const engine::RawImage& image, Vector2& out) {
    const auto texture = image.mainTexture();
    // A texture must have been assigned explicitly; having only a main texture does not count as a
    // native size.
    if (!texture || image.texture() == nullptr) return false;
    const engine::Rect& uv = image.uvRect();
    // Only the part selected by the UV rectangle counts, rounded to whole pixels: a width of 256
    // with a UV width of 0.5 gives 128. A negative UV extent gives a negative size, which both
    // size rules treat as no usable native size.
    out = {std::nearbyint(static_cast<float>(texture->width()) * uv.width),
           std::nearbyint(static_cast<float>(texture->height()) * uv.height)};
    return true;
}

}  // namespace

void UIBehaviourExtensions::ClearAsset(engine::TextLabel* label, bool /*fontOnly*/) {
    if (label == nullptr) return;
    label->SetFont(nullptr);
}

void UIBehaviourExtensions::ClearAsset(engine::Image* image, bool /*spriteOnly*/) {
    if (image == nullptr) return;
    // Sprite and override are separate settings, so both are cleared to let go of the image's
    // assets.
    image->SetSprite(nullptr);
    image->SetOverrideSprite(nullptr);
}

void UIBehaviourExtensions::ClearAsset(engine::RawImage* image, bool /*textureOnly*/) {
    if (image == nullptr) return;
    image->SetTexture(nullptr);
}

// Enlarges the native size, keeping its aspect, until it covers `size`; it does not shrink. A
// native size of 100 by 50 with a minimum of 200 by 200 becomes 400 by 200.
Vector2 UIBehaviourExtensions::MinRule(const Vector2& native, const Vector2& size) {
    const float w = native.x, h = native.y;
    const float mw = std::max(size.x, 0.0f), mh = std::max(size.y, 0.0f);
    // Without a positive native size there is no aspect to keep, so the minimum itself is the
    // result.
    if (w <= 0.0f || h <= 0.0f) return {mw, mh};
    // A zero side sets no minimum, and only the other side can cause scaling: 100 by 50 with a
    // minimum of (0, 100) becomes 200 by 100. Both cases must be settled before the division by
    // `mh` below.
    if (mw == 0.0f) return mh > h ? Vector2(w * mh / h, mh) : Vector2(w, h);
    if (mh == 0.0f) return w < mw ? Vector2(mw, h * mw / w) : Vector2(w, h);
    if (w >= mw && h >= mh) return {w, h};
    const float aspect = w / h, target = mw / mh;
    // The native shape is narrower than the target, so matching the width already covers the
    // height: 100 by 50 with a minimum of 300 by 100 becomes 300 by 150.
    if (aspect < target) return {mw, h * mw / w};
    if (aspect > target) return {w * mh / h, mh};
    return {mw, mh};
}

// Shrinks the native size, keeping its aspect, until it fits inside `size`; it does not enlarge. A
// native size of 400 by 100 with a maximum of 200 by 200 becomes 200 by 50.
Vector2 UIBehaviourExtensions::MaxRule(const Vector2& native, const Vector2& size) {
    const float w = native.x, h = native.y;
    const float mw = size.x, mh = size.y;
    // Here a zero side is a real limit, unlike in MinRule, and gives an empty size.
    if (mw <= 0.0f || mh <= 0.0f || w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f};
    if (w <= mw && h <= mh) return {w, h};
    const float aspect = w / h, target = mw / mh;
    // A narrower shape is limited by height: 100 by 400 in 200 by 200 becomes 50 by 200.
    if (aspect < target) return {w * mh / h, mh};
    if (aspect > target) return {mw, h * mw / w};
    return {mw, mh};
}

void UIBehaviourExtensions::ApplySize(engine::RectTransform& rt, const Vector2& size) {
    // With both anchors on one point, the size delta is the full size. With stretched anchors it
    // would be added to the span between them. The minimum anchor decides where that point lies.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(size);
}

void UIBehaviourExtensions::SetNativeOrMinSize(engine::Image& image, const Vector2& size) {
    Vector2 native;
    // Nothing changes unless both the native size and the rectangle transform exist; `native` is
    // usable only after NativeSize returned true.
    if (!NativeSize(image, native) || image.rectTransform() == nullptr) return;
    ApplySize(*image.rectTransform(), MinRule(native, size));
    image.SetAllDirty();
}

void UIBehaviourExtensions::SetNativeOrMaxSize(engine::Image& image, const Vector2& size) {
    Vector2 native;
    if (!NativeSize(image, native) || image.rectTransform() == nullptr) return;
    ApplySize(*image.rectTransform(), MaxRule(native, size));
    image.SetAllDirty();
}

void UIBehaviourExtensions::SetNativeOrMinSize(engine::RawImage& image, const Vector2& size) {
    Vector2 native;
    if (!NativeSize(image, native) || image.rectTransform() == nullptr) return;
    ApplySize(*image.rectTransform(), MinRule(native, size));
}

void UIBehaviourExtensions::SetNativeOrMaxSize(engine::RawImage& image, const Vector2& size) {
    Vector2 native;
    if (!NativeSize(image, native) || image.rectTransform() == nullptr) return;
    ApplySize(*image.rectTransform(), MaxRule(native, size));
}

void UIBehaviourExtensions::SetUV(engine::RawImage& image, UVType type) {
    const auto index = static_cast<std::size_t>(type);
    // Values outside the table, negative ones included, are ignored.
    if (index < UVJob().size()) UVJob()[index](image);
}

const std::array<std::function<void(engine::RawImage&)>, 4>& UIBehaviourExtensions::UVJob() {
    // Entry order is the numeric order of UVType: normal, flipped in x, flipped in y, flipped in
    // both.
    static const std::array<std::function<void(engine::RawImage&)>, 4> jobs = {
        [](engine::RawImage& r) { r.SetUvRect(UVNormal); },
        [](engine::RawImage& r) { r.SetUvRect(UVFlipX); },
        [](engine::RawImage& r) { r.SetUvRect(UVFlipY); },
        [](engine::RawImage& r) { r.SetUvRect(UVFlipXY); },
    };
    return jobs;
}

const std::array<std::function<Vector4(float, float, float)>, 15>& UIBehaviourExtensions::Mask2DJob() {
    using F = std::function<Vector4(float, float, float)>;
    // Indexed by the value of FillOrigin. Each entry takes the mask's width W, height H and hidden
    // share h and returns padding as left, bottom, right, top. The named side stays visible, so
    // the padding goes on the opposite one: with W 200 and h 0.25, Left pads the right by 50,
    // while Horizontal pads both sides by 25. Corner entries cut both axes by the full share, so
    // half hidden leaves a quarter of the area.
    static const std::array<F, 15> jobs = {
        F([](float W, float, float h) { return Vector4(0, 0, h * W, 0); }),                          // Left
        F([](float, float H, float h) { return Vector4(0, h * H, 0, 0); }),                          // Top
        F([](float W, float, float h) { return Vector4(h * W, 0, 0, 0); }),                          // Right
        F([](float, float H, float h) { return Vector4(0, 0, 0, h * H); }),                          // Bottom
        F([](float W, float, float h) { return Vector4(h * W / 2, 0, h * W / 2, 0); }),              // Horizontal
        F([](float, float H, float h) { return Vector4(0, h * H / 2, 0, h * H / 2); }),              // Vertical
        F([](float W, float H, float h) { return Vector4(h * W / 2, h * H / 2, h * W / 2, h * H / 2); }),  // Center
        F([](float W, float H, float h) { return Vector4(0, h * H, h * W, 0); }),                    // LeftTop
        F([](float W, float H, float h) { return Vector4(0, h * H / 2, h * W, h * H / 2); }),        // LeftCenter
        F([](float W, float H, float h) { return Vector4(0, 0, h * W, h * H); }),                    // LeftBottom
        F([](float W, float H, float h) { return Vector4(h * W / 2, h * H, h * W / 2, 0); }),        // CenterTop
        F([](float W, float H, float h) { return Vector4(h * W / 2, 0, h * W / 2, h * H); }),        // CenterBottom
        F([](float W, float H, float h) { return Vector4(h * W, h * H, 0, 0); }),                    // RightTop
        F([](float W, float H, float h) { return Vector4(h * W, h * H / 2, 0, h * H / 2); }),        // RightCenter
        F([](float W, float H, float h) { return Vector4(h * W, 0, 0, h * H); }),                    // RightBottom
    };
    return jobs;
}

void UIBehaviourExtensions::SetFill(engine::RectMask2D& mask, FillOrigin type, float ratio) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= Mask2DJob().size() || mask.rectTransform() == nullptr) return;
    const engine::Rect r = mask.rectTransform()->rect();
    // `ratio` is the visible part, so 0.75 hides 0.25. The new padding replaces the old one, so
    // the result does not depend on earlier fills.
    mask.SetPadding(Mask2DJob()[index](r.width, r.height, HiddenShare(ratio)));
}

void UIBehaviourExtensions::SetFill(engine::RectMask2D& mask, FillOrigin type, float ratio, const Vector2& scale) {
    SetFill(mask, type, ratio);
    const Vector4 p = mask.padding();
    // Left and right follow scale.x, bottom and top scale.y.
    mask.SetPadding({p.x * scale.x, p.y * scale.y, p.z * scale.x, p.w * scale.y});
}

// Only computes the padding; the mask is not changed. The pivot is limited to 0..1 and splits the
// hidden length of each axis between its two sides.
Vector4 UIBehaviourExtensions::GetPadding(engine::RectMask2D& mask, const Vector2& pivot, const Vector2& ratio) {
    if (mask.rectTransform() == nullptr) return {};
    const engine::Rect r = mask.rectTransform()->rect();
    const float px = Limit01(pivot.x), py = Limit01(pivot.y);
    const float hw = HiddenShare(ratio.x) * r.width, hh = HiddenShare(ratio.y) * r.height;
    // For a width of 200 and ratio.x 0.75, 50 is hidden; pivot.x 0.2 puts 10 on the left and 40 on
    // the right. A pivot of 0 keeps the left or bottom edge in place.
    return {px * hw, py * hh, (1.0f - px) * hw, (1.0f - py) * hh};
}

void UIBehaviourExtensions::SetPadding(engine::RectMask2D& mask, const Vector2& pivot, const Vector2& ratio) {
    mask.SetPadding(GetPadding(mask, pivot, ratio));
}

void UIBehaviourExtensions::SetPadding(engine::RectMask2D& mask, const Vector2& pivot, const Vector2& ratio,
                                       const Vector2& scale) {
    // Scales the computed value, not the mask's current padding, so repeated calls do not
    // accumulate and the mask is written once.
    const Vector4 p = GetPadding(mask, pivot, ratio);
    mask.SetPadding({p.x * scale.x, p.y * scale.y, p.z * scale.x, p.w * scale.y});
}

}  // namespace Velmora::Util
