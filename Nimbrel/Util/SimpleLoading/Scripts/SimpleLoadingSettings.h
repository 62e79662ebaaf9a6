#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/EnumInfo.h"
#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace Velmora::Util {

// The loading cover's look ("Velmora/SimpleLoadingSettings"): the full-screen
// cover and the partial one. A settings object made in code, not loaded, has
// neither record and the view uses its defaults.
class SimpleLoadingSettings : public engine::ScriptableObject {
public:
    enum class EPartsOfScreenIconDirectingStyle : std::int32_t { Rotation = 0, HeartBeat = 1 };

    struct FullOfScreen {
        engine::Color DimdColor{0.0f, 0.0f, 0.0f, 1.0f};
        std::shared_ptr<engine::Sprite> Thumbnail;
        float Duration_show = 0.25f;
        float Duration_hide = 0.25f;

        void VisitFields(engine::FieldVisitor& v);
    };

    struct PartsOfScreen {
        engine::Color DimdColor{0.0f, 0.0f, 0.0f, 0.0f};
        std::shared_ptr<engine::Sprite> LoadingIcon;
        EPartsOfScreenIconDirectingStyle DirectingStyle = EPartsOfScreenIconDirectingStyle::Rotation;
        float DirectingSpeed = 1.0f;  // turns per second

        void VisitFields(engine::FieldVisitor& v);
    };

    const std::optional<FullOfScreen>& FullOfScreenInfo() const { return _fullOfScreen; }
    const std::optional<PartsOfScreen>& PartsOfScreenInfo() const { return _partsOfScreen; }
    void SetFullOfScreen(FullOfScreen info) { _fullOfScreen = std::move(info); }
    void SetPartsOfScreen(PartsOfScreen info) { _partsOfScreen = std::move(info); }

    // A settings document always has both records.
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<FullOfScreen> _fullOfScreen;
    std::optional<PartsOfScreen> _partsOfScreen;
};

}  // namespace Velmora::Util

ENGINE_ENUM(Velmora::Util::SimpleLoadingSettings::EPartsOfScreenIconDirectingStyle, {0, "Rotation"},
            {1, "HeartBeat"});
