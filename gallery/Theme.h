#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace gallery {

// The gallery's layout (in canvas units of the reference size) and colours.
namespace Theme {

inline constexpr float REFERENCE_WIDTH = 960.0f;
inline constexpr float REFERENCE_HEIGHT = 600.0f;
// The page list on the left, and the heading over each page.
inline constexpr float SIDEBAR_WIDTH = 180.0f;
inline constexpr float HEADER_HEIGHT = 64.0f;

inline const engine::Color BACKGROUND{0.106f, 0.118f, 0.149f, 1.0f};
inline const engine::Color SIDEBAR{0.075f, 0.082f, 0.106f, 1.0f};
inline const engine::Color PANEL{0.149f, 0.165f, 0.204f, 1.0f};
inline const engine::Color PANEL_LINE{0.239f, 0.259f, 0.310f, 1.0f};
inline const engine::Color TEXT{0.925f, 0.937f, 0.957f, 1.0f};
inline const engine::Color TEXT_DIM{0.600f, 0.627f, 0.690f, 1.0f};
inline const engine::Color ACCENT{1.000f, 0.600f, 0.200f, 1.0f};
inline const engine::Color SELECTED{0.216f, 0.239f, 0.302f, 1.0f};
inline const engine::Color SKY{0.545f, 0.757f, 0.890f, 1.0f};

// Distinct colours for shapes and curves, in order.
inline const engine::Color SWATCHES[] = {
    {0.949f, 0.400f, 0.333f, 1.0f}, {1.000f, 0.702f, 0.278f, 1.0f}, {0.996f, 0.886f, 0.365f, 1.0f},
    {0.467f, 0.800f, 0.412f, 1.0f}, {0.298f, 0.765f, 0.824f, 1.0f}, {0.408f, 0.561f, 0.945f, 1.0f},
    {0.690f, 0.486f, 0.933f, 1.0f}, {0.949f, 0.494f, 0.780f, 1.0f},
};
inline constexpr int SWATCH_COUNT = 8;

}  // namespace Theme

}  // namespace gallery
