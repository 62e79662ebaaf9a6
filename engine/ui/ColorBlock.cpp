/*
 * Hands the tints, the multiplier and the fade time to a field visitor, each under the same name
 * as its member.
 */
#include "engine/ui/ColorBlock.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void ColorBlock::VisitFields(FieldVisitor& v) {
    Field(v, "normalColor", normalColor);
    Field(v, "highlightedColor", highlightedColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "selectedColor", selectedColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "colorMultiplier", colorMultiplier);
    Field(v, "fadeDuration", fadeDuration);
}

}  // namespace engine
