/*
 * Loads the generator settings on demand, shares the loaded object while it is still held, and
 * lists its fields for the engine's visitor.
 */
#include "Nimbrel/UI/v2/UIGeneratorSettings.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

ENGINE_SETTINGS(Velmora::UIv2::UIGeneratorSettings)

namespace Velmora::UIv2 {

std::shared_ptr<UIGeneratorSettings> UIGeneratorSettings::Instance() {
    // Locking yields a strong reference, so the asset cannot vanish between the null check and the
    // return.
    std::shared_ptr<UIGeneratorSettings> settings = _instance.lock();
    if (settings == nullptr) {
        settings = engine::Resources::Load<UIGeneratorSettings>(kResourcePath);
        if (settings == nullptr) engine::Debug::LogError("[SkinSettings] .");
        _instance = settings;
    }
    return settings;
}

void UIGeneratorSettings::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_tokenDataList", _tokenDataList);
    engine::Field(v, "_ignoreTokenList", _ignoreTokenList);
}

}  // namespace Velmora::UIv2
