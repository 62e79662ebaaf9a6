/*
 * Adds a name label and a flag picture to the default unit, whose choice between marker and screen
 * arrow it leaves unchanged.
 */
#include "ostrel/Navigator/NavigatorUnit_FakePlayer.h"

#include "Nimbrel/Util/Extensions/TransformExtensions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Ostrel::Common::Navigator {

void NavigatorUnit_FakePlayer::Set(int flagNum, const std::string& name) {
    if (engine::TextLabel* label = _name.get()) label->SetText(name);
    // Label and image are checked separately, so either may be left unassigned. The number is not
    // padded: 7 loads "CountryFlag/CountryFlag7".
    if (engine::Image* flag = _flagImg.get()) {
        flag->SetSprite(engine::Resources::Load<engine::Sprite>("CountryFlag/CountryFlag" + std::to_string(flagNum)));
    }
}

void NavigatorUnit_FakePlayer::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_name", _name);
    engine::Field(v, "_flagImg", _flagImg);
}

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::NavigatorUnit_FakePlayer)
