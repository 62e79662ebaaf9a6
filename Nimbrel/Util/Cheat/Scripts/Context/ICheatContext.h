#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "Nimbrel/Util/Cheat/Scripts/E_CheatType.h"

namespace Velmora::Util::Cheat::Context {

// The callback of each kind of cheat, in the order of E_CheatType.
using CheatCallback = std::variant<std::function<void()>, std::function<void(bool)>,
                                   std::function<void(const std::string&)>, std::function<void(float)>,
                                   std::function<std::string()>>;

// What a cheat row needs to know of its cheat: name, description, kind and callback.
class ICheatContext {
public:
    virtual ~ICheatContext() = default;

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string value) = 0;
    virtual const std::string& Description() const = 0;
    virtual void SetDescription(std::string value) = 0;
    // The kind's own callback.
    virtual CheatCallback OnCheatExecute() const = 0;
    virtual E_CheatType CheatType() const = 0;
    virtual void SetCheatType(E_CheatType value) = 0;
};

}  // namespace Velmora::Util::Cheat::Context
