#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ostrel/Navigator/NavigatorUnit_Default.h"

namespace engine {
class TextLabel;
class Image;
}  // namespace engine

namespace Ostrel::Common::Navigator {

// The default unit plus a bot's name and flag.
class NavigatorUnit_FakePlayer : public NavigatorUnit_Default {
    ENGINE_CLASS(NavigatorUnit_FakePlayer, NavigatorUnit_Default)
public:
    // Shows a bot's name and its flag "CountryFlag/CountryFlag{flagNum}".
    void Set(int flagNum, const std::string& name);

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::TextLabel> _name;
    engine::Ref<engine::Image> _flagImg;
};

}  // namespace Ostrel::Common::Navigator
