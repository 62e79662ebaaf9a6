#pragma once

#include <functional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemBase.h"

namespace Velmora::Util::Cheat {

// A read-only row whose text the cheat gives, asked five times a second.
class CheatItemLabel : public CheatItemBase {
    ENGINE_CLASS(CheatItemLabel, CheatItemBase)

public:
    static constexpr float UPDATE_INTERVAL = 0.2f;

    void Init(const Context::ICheatContext& context);
    void Update() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Refresh();

    engine::Ref<engine::TextLabel> _label;
    float _nextLabelUpdateTime = 0.0f;
    std::function<std::string()> _onUpdate;
};

}  // namespace Velmora::Util::Cheat
