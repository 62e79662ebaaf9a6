#pragma once

#include "engine/ui/IEventSystemHandler.h"

namespace engine {

class BaseEventData;

// Called when once per frame while the object is selected.
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

}  // namespace engine
