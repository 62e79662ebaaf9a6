/*
 * Defines the glyph indices and the theme, prefix and punctuation choices of image text, and
 * registers their value names. Each registration repeats the numbers by hand, so a change to an
 * enum must be made there too.
 */
#pragma once

#include "engine/core/EnumInfo.h"

namespace Velmora::UI {

// The glyph index: a character's position in a theme's character list.
enum class CharacterType {
    _0 = 0,
    _1 = 1,
    _2 = 2,
    _3 = 3,
    _4 = 4,
    _5 = 5,
    _6 = 6,
    _7 = 7,
    _8 = 8,
    _9 = 9,
    Comma = 10,
    Period = 11,
    Plus = 12,
    Minus = 13,
    // Lies well outside the glyph positions 0 to 13, so it cannot be mistaken for one.
    None = 1000,
};

enum class ImageTextTheme { None = 0, Theme01 = 1, Theme02 = 2, Theme03 = 3 };

// Not interchangeable with CharacterType: Plus is 1 here but 12 there, where 1 is the digit one.
enum class PrefixType { None = 0, Plus = 1, Minus = 2 };

enum class PunctuationMark { None = 0, Comma = 1, Period = 2 };

}  // namespace Velmora::UI

ENGINE_ENUM(Velmora::UI::CharacterType, {0, "_0"}, {1, "_1"}, {2, "_2"}, {3, "_3"}, {4, "_4"}, {5, "_5"}, {6, "_6"},
            {7, "_7"}, {8, "_8"}, {9, "_9"}, {10, "Comma"}, {11, "Period"}, {12, "Plus"}, {13, "Minus"},
            {1000, "None"});
ENGINE_ENUM(Velmora::UI::ImageTextTheme, {0, "None"}, {1, "Theme01"}, {2, "Theme02"}, {3, "Theme03"});
ENGINE_ENUM(Velmora::UI::PrefixType, {0, "None"}, {1, "Plus"}, {2, "Minus"});
ENGINE_ENUM(Velmora::UI::PunctuationMark, {0, "None"}, {1, "Comma"}, {2, "Period"});
