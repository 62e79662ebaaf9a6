/*
 * Hands the four per-state sprites to a field visitor by name; the normal state has no entry.
 */
#include "engine/ui/SpriteState.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

namespace engine {

void SpriteState::VisitFields(FieldVisitor& v) {
    Field(v, "highlightedSprite", highlightedSprite);
    Field(v, "pressedSprite", pressedSprite);
    Field(v, "selectedSprite", selectedSprite);
    Field(v, "disabledSprite", disabledSprite);
}

}  // namespace engine
