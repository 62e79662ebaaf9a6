#pragma once

#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"

namespace Velmora::UI {

// The preview twin of the image text manager: its root "ImageTextManagerOnEditor"
// is not kept over scene loads, and it builds its pools only when Init is called.
class ImageTextManagerOnEditor : public ImageTextManager {
public:
    static constexpr const char* ROOT_NAME = "ImageTextManagerOnEditor";

    static ImageTextManagerOnEditor& Instance();
    // Logs "소멸자 발동" and forgets the twin.
    static void Release();

    void Init();
    // Also logs a theme it does not hold.
    ImageTextModuleOnCanvas* GetImageTextFromObjectPool(ImageTextTheme type, int index, engine::Transform* parent) const;

private:
    ImageTextManagerOnEditor() = default;
    static std::unique_ptr<ImageTextManagerOnEditor>& Slot();
};

}  // namespace Velmora::UI
