#pragma once

#include <memory>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "Nimbrel/Util/Repository/IPoolObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

namespace Velmora::UI {

class PunctuationControlModule;

// One glyph of image text: a rectangle holding the inner image of its character.
// Lives in the pool of its theme and character and goes back there after use.
class ImageTextModuleOnCanvas : public engine::Behaviour, public Util::IPoolObject {
    ENGINE_CLASS(ImageTextModuleOnCanvas, engine::Behaviour)
public:
    void Init();
    // Shows the sprite and names the glyph after it.
    void SetSpriteToImage(std::shared_ptr<engine::Sprite> sprite);
    void SetParent(engine::Transform* parent);
    void SetImageSize(const engine::Vector2& size);
    void SetCharacterType(CharacterType type) { _characterType = type; }
    CharacterType GetCharacterType() const { return _characterType; }
    void SetPivot(const engine::Vector2& pivot) { _pivot = pivot; }
    void SetColor(const engine::Color& color);
    // Back to the pool that made it; a glyph whose pool is gone is only hidden,
    // and one being destroyed leaves its pool.
    void ReturnToPool();

    engine::Image* ImageText() const { return _imageText.get(); }

    Util::IPoolBase* OwnPool() const override { return _ownPool; }
    void SetOwnPool(Util::IPoolBase* pool) override { _ownPool = pool; }
    void OnGenerate() override;
    void OnGet() override;
    void OnReturn() override;
    void OnTerminate() override;

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::Image> _imageText;
    CharacterType _characterType = CharacterType::None;
    engine::Ref<engine::Transform> _initParent;
    engine::Ref<engine::RectTransform> _rtf;
    engine::Ref<PunctuationControlModule> _punctuationControlModule;
    engine::Vector2 _pivot;
    engine::Color _baseColor = engine::Color::white();
    Util::IPoolBase* _ownPool = nullptr;
};

}  // namespace Velmora::UI
