/*
 * Holds the appearance values of the toast as an engine scriptable object: background, position
 * offset, font and canvas order. VisitFields exposes the private fields to the engine, and the
 * getters give read-only access to them.
 */
#pragma once

#include <memory>

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

namespace Velmora::Util::STM {

// The toast's look ("Velmora/SimpleToastMessageSettings").
class SimpleToastMessageSettings : public engine::ScriptableObject {
public:
    // The getters that return references point into this object, so a caller must copy the value
    // if it is to outlive the settings.
    const std::shared_ptr<engine::Sprite>& BgSprite() const { return _bgSprite; }
    const engine::Color& BgColor() const { return _bgColor; }
    // UI units added to the toast's authored position.
    const engine::Vector2& PositionOffset() const { return _posOffset; }
    const std::shared_ptr<engine::Font>& FontAsset() const { return _fontAsset; }
    const std::shared_ptr<engine::Material>& FontMaterial() const { return _fontMaterial; }
    int SortingOrder() const { return _sortingOrder; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<engine::Sprite> _bgSprite;
    // Black at half opacity unless a visitor sets another colour.
    engine::Color _bgColor{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Vector2 _posOffset;
    std::shared_ptr<engine::Font> _fontAsset;
    std::shared_ptr<engine::Material> _fontMaterial;
    int _sortingOrder = 20;
};

}  // namespace Velmora::Util::STM
