/*
 * Exposes the loading cover's settings to the engine's field visitor under fixed field names and
 * registers the type as settings. Each nested record visits its own fields; the outer visit makes
 * sure both records exist before it goes into them.
 */
#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingSettings.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_SETTINGS(Velmora::Util::SimpleLoadingSettings)

namespace Velmora::Util {

void SimpleLoadingSettings::FullOfScreen::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "DimdColor", DimdColor);
    engine::Field(v, "Thumbnail", Thumbnail);
    engine::Field(v, "Duration_show", Duration_show);
    engine::Field(v, "Duration_hide", Duration_hide);
}

void SimpleLoadingSettings::PartsOfScreen::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "DimdColor", DimdColor);
    engine::Field(v, "LoadingIcon", LoadingIcon);
    engine::Field(v, "DirectingStyle", DirectingStyle);
    engine::Field(v, "DirectingSpeed", DirectingSpeed);
}

void SimpleLoadingSettings::VisitFields(engine::FieldVisitor& v) {
    // Both optionals must hold a value before they are dereferenced below. A record already
    // present is kept with its current values.
    if (!_fullOfScreen) _fullOfScreen.emplace(FullOfScreen{});
    if (!_partsOfScreen) _partsOfScreen.emplace(PartsOfScreen{});
    engine::Field(v, "FullOfScreenInfo", *_fullOfScreen);
    engine::Field(v, "PartsOfScreenInfo", *_partsOfScreen);
}

}  // namespace Velmora::Util
