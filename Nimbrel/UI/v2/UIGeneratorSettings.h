#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Nimbrel/UI/v2/TokenData.h"
#include "engine/core/ScriptableObject.h"

namespace Velmora::UIv2 {

// The view generator's settings ("UIv2/UIGeneratorSettings"): naming tokens and
// the tokens to skip. Only carried at run time; the authoring-time generator reads them.
class UIGeneratorSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kResourcePath = "UIv2/UIGeneratorSettings";

    // The loaded asset, loaded on first use and again once it is gone (each
    // failed load is logged); may be null. The cache does not keep it alive.
    static std::shared_ptr<UIGeneratorSettings> Instance();

    const std::vector<TokenData>& TokenDataList() const { return _tokenDataList; }
    const std::vector<std::string>& IgnoreTokenList() const { return _ignoreTokenList; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<TokenData> _tokenDataList;
    std::vector<std::string> _ignoreTokenList;

    static inline std::weak_ptr<UIGeneratorSettings> _instance;
};

}  // namespace Velmora::UIv2
