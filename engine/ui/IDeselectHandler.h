#pragma once

#include "engine/ui/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Called when the object stops being the selected object.
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace engine
