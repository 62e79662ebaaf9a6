/*
 * Declares a tab with four widget references: Init sets the caption and hooks up the press, Select
 * recolours the images, and Release drops the button's listeners.
 */
#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Velmora::Util::Cheat {

// One tab of the cheat panel.
class CheatGroupButton : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(CheatGroupButton, Velmora::Util::BehaviourBase)

public:
    // Channels run from 0 to 1. In bytes this is (0, 220, 255), as 0.8627451 * 255 = 220; the
    // deselected colour is the darker (0, 117, 137).
    static constexpr engine::Color COLOR_SELECTED{0.0f, 0.8627451f, 1.0f, 1.0f};
    static constexpr engine::Color COLOR_DESELECTED{0.0f, 0.4588235f, 0.5372549f, 1.0f};

    void Init(const std::string& groupName, std::function<void()> onClickGroupTab);
    void Release();
    void Select(bool isSelect);
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::TextLabel> _textName;
    engine::Ref<engine::Image> _imgBg;
    engine::Ref<engine::Image> _imgInner;
    engine::Ref<engine::Button> _groupBtn;
};

}  // namespace Velmora::Util::Cheat
