/*
 * Keeps a preview manager in its own slot, separate from the shared one. Instance only creates the
 * object; Init must be called before its pools hold anything, and repeated calls do nothing once a
 * build has succeeded.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextManagerOnEditor.h"

#include "engine/core/Debug.h"

namespace Velmora::UI {

std::unique_ptr<ImageTextManagerOnEditor>& ImageTextManagerOnEditor::Slot() {
    static std::unique_ptr<ImageTextManagerOnEditor> instance;
    return instance;
}

ImageTextManagerOnEditor& ImageTextManagerOnEditor::Instance() {
    std::unique_ptr<ImageTextManagerOnEditor>& slot = Slot();
    if (slot && slot->_hadRoot && !slot->_rootTF) Release();
    if (!slot) slot.reset(new ImageTextManagerOnEditor());
    return *slot;
}

void ImageTextManagerOnEditor::Release() {
    std::unique_ptr<ImageTextManagerOnEditor>& slot = Slot();
    if (!slot) return;
    slot->ReleaseTables();
    engine::Debug::Log("소멸자 발동");
    slot.reset();
}

void ImageTextManagerOnEditor::Init() {
    if (IsInit()) return;
    // Clears the root and pools left by a build that stopped early, which would otherwise count as
    // duplicates.
    ReleaseTables();
    MakeRoot(ROOT_NAME, false);
    ImageTextManager::Init();
}

// Hides the base method rather than overriding it, so calls through a base reference skip this
// check. The None index passes without an error here.
ImageTextModuleOnCanvas* ImageTextManagerOnEditor::GetImageTextFromObjectPool(ImageTextTheme type, int index,
                                                                              engine::Transform* parent) const {
    if (index != static_cast<int>(CharacterType::None) && !_pools.Contains(type)) {
        engine::Debug::LogError("there is no type : " + engine::EnumName(type));
        return nullptr;
    }
    return ImageTextManager::GetImageTextFromObjectPool(type, index, parent);
}

}  // namespace Velmora::UI
