/*
 * Text style choices paired with their names; BoldAndItalic equals Bold | Italic (1 | 2 = 3).
 */
#pragma once

#include "engine/core/EnumInfo.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

}  // namespace engine

ENGINE_ENUM(engine::FontStyle, {0, "Normal"}, {1, "Bold"}, {2, "Italic"}, {3, "BoldAndItalic"});
