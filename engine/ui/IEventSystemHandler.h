#pragma once

namespace engine {

// Base of the interfaces through which the event system calls components.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

}  // namespace engine
