/*
 * Keeps one lazily built manager whose pool table serves glyph sprites and modules by theme and
 * index. The first call to Instance creates it and, unless the settings ask for inner pools, makes
 * the root and then builds every theme under it. Lookups go straight to the table, and Release
 * tears down root, pools and manager together.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"

#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextSetting.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace Velmora::UI {

std::unique_ptr<ImageTextManager>& ImageTextManager::Slot() {
    static std::unique_ptr<ImageTextManager> instance;
    return instance;
}

ImageTextManager& ImageTextManager::Instance() {
    std::unique_ptr<ImageTextManager>& slot = Slot();
    // A manager using inner pools never has a root, so a missing root alone proves nothing;
    // _hadRoot tells that case from a root that was destroyed.
    if (slot && slot->_hadRoot && !slot->_rootTF) Release();
    if (!slot) {
        slot.reset(new ImageTextManager());
        if (!ImageTextSetting::SetInnerObjectPool()) {
            // The root must exist before Init, which passes it to BuildTheme as the parent.
            slot->MakeRoot(ROOT_NAME, true);
            slot->Init();
        }
    }
    return *slot;
}

void ImageTextManager::Release() {
    std::unique_ptr<ImageTextManager>& slot = Slot();
    if (!slot) return;
    slot->ReleaseTables();
    slot.reset();
}

ImageTextManager::~ImageTextManager() = default;

// Leaves the manager object itself alive, so tables can be built again on it.
void ImageTextManager::ReleaseTables() {
    if (engine::Transform* root = _rootTF.get()) engine::Object::Destroy(root->gameObject());
    _rootTF = {};
    _pools.Release();
    _isInit = false;
}

void ImageTextManager::MakeRoot(const std::string& name, bool persistent) {
    engine::GameObject* root = engine::GameObject::Create(name);
    if (persistent) engine::Object::DontDestroyOnLoad(root);
    _rootTF = root->transform();
    _hadRoot = true;
}

void ImageTextManager::Init() {
    for (const ImageTextThemeData& data : ImageTextSetting::ImageTextThemeDatas()) {
        if (_pools.Contains(data.Theme())) {
            // Themes built before the duplicate stay in the table, but _isInit remains false: for
            // Theme01, Theme02, Theme01 the first two are kept.
            engine::Debug::LogError("aleady in _themePoolTable : " + engine::EnumName(data.Theme()));
            return;
        }
        _pools.BuildTheme(data, _rootTF.get());
    }
    _isInit = true;
}

std::shared_ptr<engine::Sprite> ImageTextManager::GetTargetSprite(ImageTextTheme type, int index) const {
    return _pools.GetSprite(type, index);
}

ImageTextModuleOnCanvas* ImageTextManager::GetImageTextFromObjectPool(ImageTextTheme type, int index,
                                                                      engine::Transform* parent) const {
    return _pools.Get(type, index, parent);
}

std::shared_ptr<engine::Sprite> ImageTextManager::GetProperSpriteFromResources(const std::string& path) {
    // An empty path skips the load and ends in the same error log as a failed one.
    std::shared_ptr<engine::Sprite> sprite = path.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Debug::LogError("There is no proper sprite in path : " + path);
    return sprite;
}

}  // namespace Velmora::UI
