#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class FieldVisitor;
class Sprite;
}  // namespace engine

namespace Velmora::UI {

// One character of one image text theme: where its sprite is, its pivot and size.
class ImageMetaData {
public:
    const std::string& CharacterImagePath() const { return _characterImagePaths; }
    const std::shared_ptr<engine::Sprite>& Sprite() const { return _sprite; }
    const engine::Vector2& Pivot() const { return _pivot; }
    const engine::Vector2& Size() const { return _size; }

    void VisitFields(engine::FieldVisitor& v);

private:
    std::string _characterImagePaths;
    std::shared_ptr<engine::Sprite> _sprite;
    engine::Vector2 _pivot{0.5f, 0.0f};
    engine::Vector2 _size{100.0f, 100.0f};
};

}  // namespace Velmora::UI
