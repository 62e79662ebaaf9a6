#pragma once

#include <memory>

namespace engine {

class FieldVisitor;
class Sprite;

// The sprites a selectable's image shows per state (SpriteSwap transition).
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    void VisitFields(FieldVisitor& v);
};

}  // namespace engine
