#pragma once

#include <memory>

#include "Nimbrel/UI/ImageText/Scripts/BaseObjectPool.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "engine/math/Vector2.h"

namespace engine {
class Sprite;
}

namespace Velmora::UI {

using ImageTextPoolBase = BaseObjectPool<ImageTextModuleOnCanvas, CharacterType>;

// The glyphs of one character of one theme. Every glyph it hands out, also one
// made on demand, shows the pool's character.
class ImageTextPool : public BaseObjectPool<ImageTextModuleOnCanvas, CharacterType> {
    ENGINE_CLASS(ImageTextPool, ImageTextPoolBase)
public:
    // The glyph template named by the settings (none when it cannot be loaded).
    void SetPrefabTarget() override;
    using ImageTextPoolBase::SetPrefabTarget;

    void SetSprite(std::shared_ptr<engine::Sprite> sprite) { _targetSprite = std::move(sprite); }
    const std::shared_ptr<engine::Sprite>& GetSprite() const { return _targetSprite; }
    void SetPivot(const engine::Vector2& pivot) { _pivot = pivot; }
    void SetCharacterType() {}

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    void OnInit() override;
    void OnCreated(ImageTextModuleOnCanvas* copy) override;

private:
    void Configure(ImageTextModuleOnCanvas* glyph);

    std::shared_ptr<engine::Sprite> _targetSprite;
    engine::Vector2 _pivot;
};

}  // namespace Velmora::UI
