#pragma once

#include "engine/ui/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Called when the object becomes the selected object.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

}  // namespace engine
