#pragma once

#include <string>

#include "Nimbrel/Util/BehaviourBase.h"

namespace Velmora::Util::SimpleTF {

// A named pose for the keyed transformers: this object's own transform holds
// the wanted position, rotation and scale.
class SimpleTransformInfo : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(SimpleTransformInfo, Velmora::Util::BehaviourBase)
public:
    std::string Key;

    void VisitOwnFields(engine::FieldVisitor& v);
};

}  // namespace Velmora::Util::SimpleTF
