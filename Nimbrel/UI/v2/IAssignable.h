#pragma once

namespace Velmora::UIv2 {

// Marks a view that can be mounted in a view slot.
class IAssignable {
public:
    virtual ~IAssignable() = default;
};

}  // namespace Velmora::UIv2
