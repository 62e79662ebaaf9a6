#include "Nimbrel/UI/v2/UIGeneratorSettings.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

ENGINE_SETTINGS(Velmora::UIv2::UIGeneratorSettings)

namespace Velmora::UIv2 {

std::shared_ptr<UIGeneratorSettings> UIGeneratorSettings::Instance() {
    if (_instance == nullptr) {
        _instance = engine::Resources::Load<UIGeneratorSettings>(kResourcePath);
        if (_instance == nullptr) engine::Debug::LogError("[SkinSettings] .");
    }
    return _instance;
}

void UIGeneratorSettings::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "_tokenDataList", _tokenDataList);
    engine::Field(v, "_ignoreTokenList", _ignoreTokenList);
}

}  // namespace Velmora::UIv2
