#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ostrel/Navigator/NavigatorUnit.h"
#include "ostrel/Navigator/NavigatorView.h"
#include "ostrel/Navigator/WorldArrow.h"

namespace engine {
class TextLabel;
class Image;
}  // namespace engine

namespace Ostrel::Common::Navigator {

// Shows the target with a world marker while it is well inside the camera's
// view, otherwise with a screen arrow turned to its compass direction.
class NavigatorUnit_FakePlayer : public NavigatorUnit {
public:
    bool IsVisible() const override;
    void SetIsVisible(bool value) override;
    // Shows a bot's name and its flag "CountryFlag/CountryFlag{flagNum}".
    void Set(int flagNum, const std::string& name);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnRelease() override {}
    void OnPlay() override;
    void OnStop() override;
    void Refresh(engine::Transform& targetTF, float offsetY) override;

private:
    void HideAll();

    engine::Ref<WorldArrow> _arrow;
    engine::Ref<NavigatorView> _view;
    float _viewportPaddingX = 0.05f;
    float _viewportPaddingY = 0.025f;
    engine::Ref<engine::TextLabel> _name;
    engine::Ref<engine::Image> _flagImg;
};

}  // namespace Ostrel::Common::Navigator
