/*
 * Declares static helpers that keep no per-object state, so calls need no instance and no set-up
 * order between them. The three layout-size templates are complete here: each reads a pair of
 * sizes from its source and passes them to Resize, which writes only the axes asked for. UV flips
 * and fills are chosen by enum values, with four UV rectangles as constants and two job tables as
 * private accessors.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/RectTransform.h"

namespace engine {
// Forward declarations are enough because these types appear here only as pointers and references.
// RectTransform needs its full header, since the inline Resize calls its members.
class TextLabel;
class Image;
class RawImage;
class RectMask2D;
}  // namespace engine

namespace Velmora::Util {

// Clearing UI assets, native sizes within limits, raw-image UV flips and
// rectangle masks used as fill bars.
class UIBehaviourExtensions {
public:
    // The values combine as bits: 1 flips X, 2 flips Y, and 1 + 2 = 3 flips both.
    enum class UVType : std::int32_t { Normal = 0, FlipX = 1, FlipY = 2, FlipXY = 3 };
    // Values run from 0 to 14 without gaps, matching the 15 entries of Mask2DJob, so a new origin
    // needs the array size changed too.
    enum class FillOrigin : std::int32_t {
        Left = 0,
        Top = 1,
        Right = 2,
        Bottom = 3,
        Horizontal = 4,
        Vertical = 5,
        Center = 6,
        LeftTop = 7,
        LeftCenter = 8,
        LeftBottom = 9,
        CenterTop = 10,
        CenterBottom = 11,
        RightTop = 12,
        RightCenter = 13,
        RightBottom = 14,
    };

    // The engine's graphics carry no material, so only the font, sprite or texture is removed.
    static void ClearAsset(engine::TextLabel* label, bool fontOnly);
    static void ClearAsset(engine::Image* image, bool spriteOnly);
    static void ClearAsset(engine::RawImage* image, bool textureOnly);

    static void SetNativeOrMinSize(engine::Image& image, const engine::Vector2& size);
    static void SetNativeOrMaxSize(engine::Image& image, const engine::Vector2& size);
    static void SetNativeOrMinSize(engine::RawImage& image, const engine::Vector2& size);
    static void SetNativeOrMaxSize(engine::RawImage& image, const engine::Vector2& size);

    // The smallest size of the native aspect covering `size`, and the largest fitting inside it.
    static engine::Vector2 MinRule(const engine::Vector2& native, const engine::Vector2& size);
    static engine::Vector2 MaxRule(const engine::Vector2& native, const engine::Vector2& size);

    // T can be any type with rectTransform(), minWidth() and minHeight(). The transform is
    // dereferenced untested, so it must exist.
    template <class T>
    static void SetMinSize(T& src, bool horizontal, bool vertical) {
        Resize(*src.rectTransform(), horizontal, vertical, src.minWidth(), src.minHeight());
    }
    template <class T>
    static void SetPreferredSize(T& src, bool horizontal, bool vertical) {
        Resize(*src.rectTransform(), horizontal, vertical, src.preferredWidth(), src.preferredHeight());
    }
    template <class T>
    static void SetFlexibleSize(T& src, bool horizontal, bool vertical) {
        Resize(*src.rectTransform(), horizontal, vertical, src.flexibleWidth(), src.flexibleHeight());
    }

    static void SetUV(engine::RawImage& image, UVType type);

    static void SetFill(engine::RectMask2D& mask, FillOrigin type, float ratio);
    static void SetFill(engine::RectMask2D& mask, FillOrigin type, float ratio, const engine::Vector2& scale);
    static void SetPadding(engine::RectMask2D& mask, const engine::Vector2& pivot, const engine::Vector2& ratio);
    static void SetPadding(engine::RectMask2D& mask, const engine::Vector2& pivot, const engine::Vector2& ratio,
                           const engine::Vector2& scale);
    // Left, bottom, right, top: the visible share `ratio` of the mask sits at `pivot`.
    static engine::Vector4 GetPadding(engine::RectMask2D& mask, const engine::Vector2& pivot,
                                      const engine::Vector2& ratio);

private:
    static constexpr engine::Rect UVNormal{0.0f, 0.0f, 1.0f, 1.0f};
    // Starting at 1 with a width of -1 makes u run from 1 down to 0, which mirrors the picture
    // while still covering the whole texture.
    static constexpr engine::Rect UVFlipX{1.0f, 0.0f, -1.0f, 1.0f};
    static constexpr engine::Rect UVFlipY{0.0f, 1.0f, 1.0f, -1.0f};
    static constexpr engine::Rect UVFlipXY{1.0f, 1.0f, -1.0f, -1.0f};
    // Four entries, as many as UVType has values.
    static const std::array<std::function<void(engine::RawImage&)>, 4>& UVJob();
    static const std::array<std::function<engine::Vector4(float w, float h, float hidden)>, 15>& Mask2DJob();

    // The current size is read first so that an axis switched off is written back unchanged: from
    // 80 x 20, horizontal only with width 120 gives 120 x 20.
    static void Resize(engine::RectTransform& rt, bool horizontal, bool vertical, float width, float height) {
        const engine::Vector2 current = rt.sizeDelta();
        rt.SetSizeDelta({horizontal ? width : current.x, vertical ? height : current.y});
    }
    static void ApplySize(engine::RectTransform& rt, const engine::Vector2& size);
};

}  // namespace Velmora::Util
