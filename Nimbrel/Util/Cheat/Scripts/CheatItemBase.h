#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/ICheatContext.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace Velmora::Util::Cheat {

// What every cheat row shows: the name, and a description that the info
// buttons show and hide. A row keeps copies of its cheat's callbacks, so it
// may outlive the cheat.
class CheatItemBase : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(CheatItemBase, Velmora::Util::BehaviourBase)

public:
    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    // Name and description from the context; the description starts hidden.
    void InitCommon(const Context::ICheatContext& context);
    void ToggleDescription();

    engine::Ref<engine::TextLabel> _textName;
    engine::Ref<engine::GameObject> _objDescription;
    engine::Ref<engine::TextLabel> _textDescription;
    engine::Ref<engine::Button> _btnDescription;
    engine::Ref<engine::Button> _buttonInfo;
};

}  // namespace Velmora::Util::Cheat
