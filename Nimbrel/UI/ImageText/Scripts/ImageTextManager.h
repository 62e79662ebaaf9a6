#pragma once

#include <memory>
#include <string>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPoolTable.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

namespace Velmora::UI {

class ImageTextModuleOnCanvas;

// The shared glyph pools of every theme in the settings, under the persistent
// object "ImageTextPools". Built on the first read of Instance; empty when
// printers keep their own pools.
class ImageTextManager {
public:
    static constexpr const char* ROOT_NAME = "ImageTextPools";

    // Built again when its root object has gone (the engine it lived in was replaced).
    static ImageTextManager& Instance();
    // Destroys the root and every pool and forgets the manager.
    static void Release();

    std::shared_ptr<engine::Sprite> GetTargetSprite(ImageTextTheme type, int index) const;
    ImageTextModuleOnCanvas* GetImageTextFromObjectPool(ImageTextTheme type, int index, engine::Transform* parent) const;
    // Logs and gives none when the path holds no sprite.
    static std::shared_ptr<engine::Sprite> GetProperSpriteFromResources(const std::string& path);

    bool IsInit() const { return _isInit; }
    engine::Transform* Root() const { return _rootTF.get(); }
    const ImageTextPoolTable& Pools() const { return _pools; }

    ~ImageTextManager();

protected:
    ImageTextManager() = default;
    // Makes the root object; `persistent` keeps it over scene loads.
    void MakeRoot(const std::string& name, bool persistent);
    // Builds the pools of every theme in the settings, stopping at a duplicated theme.
    void Init();
    void ReleaseTables();

    engine::Ref<engine::Transform> _rootTF;
    bool _hadRoot = false;
    bool _isInit = false;
    ImageTextTheme _currentTheme = ImageTextTheme::None;
    ImageTextPoolTable _pools;

private:
    static std::unique_ptr<ImageTextManager>& Slot();
};

}  // namespace Velmora::UI
