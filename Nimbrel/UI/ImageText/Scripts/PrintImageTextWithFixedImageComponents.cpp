/*
 * Writes a number into a preset row of images, one digit per image. Each call hides the whole row,
 * splits the number on a stack and pops the digits into the images from the front, so nothing
 * carries over between calls.
 */
#include "Nimbrel/UI/ImageText/Scripts/PrintImageTextWithFixedImageComponents.h"

#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Velmora::UI {

void PrintImageTextWithFixedImageComponents::PrintWithFixedImageComponent(int damage) {
    for (const auto& image : _printImages) {
        if (engine::Image* i = image.get()) i->gameObject()->SetActive(false);
    }
    _indexStack = {};
    // The lowest digit comes off first and the stack turns the order round: 305 pushes 5, 0, 3 and
    // pops 3, 0, 5. Zero and negative numbers push nothing, so the row stays hidden.
    for (int n = damage; n >= 1; n /= 10) _indexStack.push(n % 10);
    for (std::size_t j = 0; !_indexStack.empty() && j < _printImages.size(); ++j) {
        const int digit = _indexStack.top();
        _indexStack.pop();
        engine::Image* image = _printImages[j].get();
        if (image == nullptr) continue;
        image->gameObject()->SetActive(true);
        image->SetSprite(ImageTextManager::Instance().GetTargetSprite(ImageTextTheme::Theme01, digit));
    }
    _indexStack = {};
}

void PrintImageTextWithFixedImageComponents::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_printImages", _printImages);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::PrintImageTextWithFixedImageComponents)
