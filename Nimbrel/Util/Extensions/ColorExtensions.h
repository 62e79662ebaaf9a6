/*
 * Declares stateless static helpers over the engine's two colour types: overloads on Color work in
 * float channels and those on Color32 in byte channels, each returning results in its own scale. A
 * second group changes a single channel of a UI graphic reached through a Ref. The text-colouring
 * part is generated: NamedColors.inc is expanded inside the class body, and each entry becomes a
 * static function that hands its text and code to WithColor.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
// A forward declaration is enough here because the setters name the graphic only as the argument
// of a Ref taken by reference.
class MaskableGraphic;
}

namespace Velmora::Util {

// Colour arithmetic, UI-graphic channel setters and text colouring.
class ColorExtensions {
public:
    // The float nearest to one third. Three times this value rounds back to exactly 1.0f, so
    // scaling the sum of three full channels by it gives 1.
    static constexpr float Div3 = 0.33333334f;

    // Replace one channel of a UI graphic's colour; nothing for an absent or destroyed graphic.
    static void SetRed(const engine::Ref<engine::MaskableGraphic>& image, float red);
    static void SetGreen(const engine::Ref<engine::MaskableGraphic>& image, float green);
    static void SetBlue(const engine::Ref<engine::MaskableGraphic>& image, float blue);
    static void SetAlpha(const engine::Ref<engine::MaskableGraphic>& image, float alpha);

    static engine::Color Complementary(const engine::Color& c);
    static engine::Color32 Complementary(const engine::Color32& c);

    static engine::Color Lerp(const engine::Color& c1, const engine::Color& c2, float t, bool isRGBA = true);
    static engine::Color LerpUnclamped(const engine::Color& c1, const engine::Color& c2, float t, bool isRGBA = true);
    // Color32 has no LerpUnclamped counterpart; only the Color overloads offer one.
    static engine::Color32 Lerp(const engine::Color32& c1, const engine::Color32& c2, float t, bool isRGBA = true);

    static float GetLightness(const engine::Color& c);
    static std::uint8_t GetLightness(const engine::Color32& c);
    static float GetAverage(const engine::Color& c);
    static std::uint8_t GetAverage(const engine::Color32& c);
    static float GetLuminosity(const engine::Color& c);
    static std::uint8_t GetLuminosity(const engine::Color32& c);
    static float GetLuminosity_BT709(const engine::Color& c);
    static std::uint8_t GetLuminosity_BT709(const engine::Color32& c);
    static float GetLuminosity_RMY(const engine::Color& c);
    static std::uint8_t GetLuminosity_RMY(const engine::Color32& c);
    static float GetLuminosity_Y(const engine::Color& c);
    static std::uint8_t GetLuminosity_Y(const engine::Color32& c);

    static float MinChannel(const engine::Color& c, bool isRGBA = true);
    static std::uint8_t MinChannel(const engine::Color32& c, bool isRGBA = true);
    static float MaxChannel(const engine::Color& c, bool isRGBA = true);
    static std::uint8_t MaxChannel(const engine::Color32& c, bool isRGBA = true);
    static engine::Color Min(const engine::Color& a, const engine::Color& b, bool isRGBA = true);
    static engine::Color32 Min(const engine::Color32& a, const engine::Color32& b, bool isRGBA = true);
    static engine::Color Max(const engine::Color& a, const engine::Color& b, bool isRGBA = true);
    static engine::Color32 Max(const engine::Color32& a, const engine::Color32& b, bool isRGBA = true);
    static engine::Color Clamp(const engine::Color& c, const engine::Color& min, const engine::Color& max,
                               bool isRGBA = true);
    static engine::Color32 Clamp(const engine::Color32& c, const engine::Color32& min, const engine::Color32& max,
                                 bool isRGBA = true);
    // Exists for Color alone: a byte channel cannot leave its own range, while a float channel
    // can.
    static engine::Color Clamp01(const engine::Color& c, bool isRGBA = true);

    // Returns `s` unchanged; `color` is not used.
    static std::string WithColor(const std::string& s, const std::string& color);

// The macro must be defined before the include and stay visible only for it. An entry supplies a
// function name and a code convertible to std::string; as WithColor returns its text as it came,
// so do the generated functions.
#define NAMED_COLOR(name, code) static std::string name(const std::string& s) { return WithColor(s, code); }
#include "Nimbrel/Util/Extensions/NamedColors.inc"
#undef NAMED_COLOR
};

}  // namespace Velmora::Util
