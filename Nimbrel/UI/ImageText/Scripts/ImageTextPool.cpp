/*
 * Prepares glyph copies so that each shows the pool's sprite with its character type and pivot.
 * OnInit configures the copies waiting in the pool, OnCreated those made after initialisation, and
 * both go through Configure. Sprite, pivot and type therefore have to be set before the pool is
 * initialised; changing them later does not touch glyphs already configured.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPool.h"

#include <string>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextSetting.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace Velmora::UI {

void ImageTextPool::SetPrefabTarget() {
    // Cleared first, so an empty path or a failed load leaves no template rather than an earlier
    // one.
    _prefabTarget = {};
    const std::string& path = ImageTextSetting::BaseImageTextPrefabPath();
    if (path.empty()) return;
    if (engine::GameObject* prefab = engine::Resources::LoadTemplate(path)) {
        _prefabTarget = prefab->GetComponent<ImageTextModuleOnCanvas>();
    }
}

// Type and pivot come before Init, which reads both to choose the punctuation pivot. The sprite is
// passed as a shared copy, so the pool keeps its own for later glyphs.
void ImageTextPool::Configure(ImageTextModuleOnCanvas* glyph) {
    glyph->SetCharacterType(_enumType);
    glyph->SetPivot(_pivot);
    glyph->Init();
    glyph->SetSpriteToImage(_targetSprite);
}

void ImageTextPool::OnInit() {
    for (const auto& glyph : Pool()->GetInactives()) {
        if (ImageTextModuleOnCanvas* g = glyph.get()) {
            Configure(g);
        } else {
            engine::Debug::LogError("ImageTextPool, OnInit(), current is null -> " + gameObject()->name());
        }
    }
}

void ImageTextPool::OnCreated(ImageTextModuleOnCanvas* copy) {
    // The first copies are set up by OnInit; later ones before they are handed out.
    if (_isInit) Configure(copy);
}

void ImageTextPool::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_targetSprite", _targetSprite);
    engine::Field(v, "_pivot", _pivot);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::ImageTextPool)
