#pragma once

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "engine/core/Behaviour.h"

namespace Velmora::UI {

// Tags a subtree of privately kept glyph pools with their theme.
class ThemeModule : public engine::Behaviour {
    ENGINE_CLASS(ThemeModule, engine::Behaviour)
public:
    ImageTextTheme Theme() const { return _theme; }
    void SetTheme(ImageTextTheme theme) { _theme = theme; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    ImageTextTheme _theme = ImageTextTheme::None;
};

}  // namespace Velmora::UI
