#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace Velmora::UI {

class ImageTextModuleOnCanvas;
class ImageTextPool;
class ImageTextThemeData;

// Glyph pools by theme, one per character index, with the sprite of each
// character. Shared by the image text manager and by printers that keep their
// own pools.
class ImageTextPoolTable {
public:
    bool Contains(ImageTextTheme theme) const { return _pools.count(theme) != 0; }
    std::size_t ThemeCount() const { return _pools.size(); }
    void Add(ImageTextTheme theme, std::vector<engine::Ref<ImageTextPool>> pools,
             std::vector<std::shared_ptr<engine::Sprite>> sprites);

    // A scene object named after the theme under `parent` with one pool per
    // character: named with its index, five glyphs prepared, the character's
    // sprite and pivot. The pools are not initialised yet.
    static engine::GameObject* MakeThemePools(const ImageTextThemeData& data, engine::Transform* parent);
    // Initialises the pools under `themeObject` (in hierarchy order, which is
    // character order) and enters them and their sprites under `theme`.
    void AddTheme(ImageTextTheme theme, engine::GameObject* themeObject);
    // Both of the above.
    void BuildTheme(const ImageTextThemeData& data, engine::Transform* parent);

    // A glyph of the theme's character `index` placed under `parent`. None for
    // CharacterType::None, a theme not held, an index past the theme's pools
    // (logged) or a pool that cannot make glyphs.
    ImageTextModuleOnCanvas* Get(ImageTextTheme theme, int index, engine::Transform* parent) const;
    std::shared_ptr<engine::Sprite> GetSprite(ImageTextTheme theme, int index) const;
    int PoolCount(ImageTextTheme theme) const;
    ImageTextPool* GetPool(ImageTextTheme theme, int index) const;

    // Releases every pool and forgets everything.
    void Release();

private:
    std::map<ImageTextTheme, std::vector<engine::Ref<ImageTextPool>>> _pools;
    std::map<ImageTextTheme, std::vector<std::shared_ptr<engine::Sprite>>> _sprites;
};

}  // namespace Velmora::UI
