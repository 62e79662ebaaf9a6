/*
 * Drives a single pooled glyph on a canvas: its sprite, size, tint and parent, plus an optional
 * punctuation module that follows its size and pivot. Character type and pivot are plain stored
 * values until Init reads them, so both must be set first. OnGenerate records the home parent and
 * colour that OnReturn later restores. References are checked before use, so after OnTerminate has
 * dropped them the size and colour setters do nothing.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"

#include "Nimbrel/UI/ImageText/Scripts/PunctuationControlModule.h"
#include "Nimbrel/Util/Repository/IPoolBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI {

void ImageTextModuleOnCanvas::Init() {
    // Null when the transform is not a rectangle; SetImageSize then leaves the glyph's own size
    // alone.
    _rtf = dynamic_cast<engine::RectTransform*>(transform());
    PunctuationControlModule* module = _punctuationControlModule.get();
    if (module == nullptr) return;
    module->Init();
    // Commas and periods get a centred pivot in the module whatever the theme says; other
    // characters pass on the pivot stored by SetPivot.
    const bool mark = _characterType == CharacterType::Comma || _characterType == CharacterType::Period;
    module->SetPivot(mark ? engine::Vector2(0.5f, 0.5f) : _pivot);
}

void ImageTextModuleOnCanvas::SetSpriteToImage(std::shared_ptr<engine::Sprite> sprite) {
    // The name is read before the sprite is moved into the image below. A null sprite keeps the
    // old name but is still handed to the image.
    if (sprite) gameObject()->SetName(sprite->name());
    if (engine::Image* image = _imageText.get()) image->SetSprite(std::move(sprite));
}

void ImageTextModuleOnCanvas::SetParent(engine::Transform* parent) {
    transform()->SetParent(parent, true);
    // Set after the parent change, so the glyph ends at local scale one under any parent.
    transform()->SetLocalScale(engine::Vector3::one());
}

void ImageTextModuleOnCanvas::SetImageSize(const engine::Vector2& size) {
    if (engine::RectTransform* rtf = _rtf.get()) rtf->SetSizeDelta(size);
    if (PunctuationControlModule* module = _punctuationControlModule.get()) module->SetSize(size);
}

void ImageTextModuleOnCanvas::SetColor(const engine::Color& color) {
    if (engine::Image* image = _imageText.get()) image->SetColor(color);
}

void ImageTextModuleOnCanvas::ReturnToPool() {
    // Read once up front because both the pooled and the poolless path depend on it.
    const bool dying = gameObject()->isBeingDestroyed();
    if (_ownPool != nullptr) {
        // A glyph going down with its row cannot be kept: its pool forgets it.
        if (dying) {
            _ownPool->Terminate(Util::IPoolBase::AnyItem(this));
        } else {
            _ownPool->Return(Util::IPoolBase::AnyItem(this));
        }
        return;
    }
    if (!dying) gameObject()->SetActive(false);
}

void ImageTextModuleOnCanvas::OnGenerate() {
    // Must see the glyph in its untouched state: what is recorded here is what OnReturn goes back
    // to.
    _initParent = transform()->parent();
    if (engine::Image* image = _imageText.get()) _baseColor = image->color();
}

void ImageTextModuleOnCanvas::OnGet() { gameObject()->SetActive(true); }

void ImageTextModuleOnCanvas::OnReturn() {
    // A tint lasts for one print.
    if (engine::Image* image = _imageText.get()) image->SetColor(_baseColor);
    // Never into or out of an object tree that is being destroyed.
    engine::Transform* parent = _initParent.get();
    // The colour is already restored at this point, so a glyph that cannot move home still loses
    // its tint.
    if (parent == nullptr || parent->gameObject()->isBeingDestroyed() || gameObject()->isBeingDestroyed()) return;
    transform()->SetParent(parent, true);
}

void ImageTextModuleOnCanvas::OnTerminate() {
    _imageText = {};
    _initParent = {};
    _rtf = {};
    // The module is released while the reference to it still exists; the next line drops it.
    if (PunctuationControlModule* module = _punctuationControlModule.get()) module->Release();
    _punctuationControlModule = {};
}

void ImageTextModuleOnCanvas::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_imageText", _imageText);
    engine::Field(v, "_characterType", _characterType);
    engine::Field(v, "_punctuationControlModule", _punctuationControlModule);
    engine::Field(v, "_pivot", _pivot);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::ImageTextModuleOnCanvas)
