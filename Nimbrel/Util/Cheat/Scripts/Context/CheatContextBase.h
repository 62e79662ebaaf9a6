/*
 * Stores the names, description and kind common to the cheat contexts and leaves OnCheatExecute to
 * the derived classes, so this class stays abstract.
 */
#pragma once

#include <string>

#include "Nimbrel/Util/Cheat/Scripts/Context/ICheatContext.h"

namespace Velmora::Util::Cheat::Context {

// The fields every context kind carries besides its callback.
class CheatContextBase : public ICheatContext {
public:
    const std::string& GroupName() const { return _groupName; }
    void SetGroupName(std::string value) { _groupName = std::move(value); }
    const std::string& Name() const override { return _name; }
    void SetName(std::string value) override { _name = std::move(value); }
    const std::string& Description() const override { return _description; }
    void SetDescription(std::string value) override { _description = std::move(value); }
    E_CheatType CheatType() const override { return _cheatType; }
    // Changes the stored kind only; the callback type that OnCheatExecute returns is set by the
    // derived class and does not follow.
    void SetCheatType(E_CheatType value) override { _cheatType = value; }

protected:
    explicit CheatContextBase(E_CheatType type) : _cheatType(type) {}

private:
    std::string _groupName;
    std::string _name;
    std::string _description;
    E_CheatType _cheatType;
};

}  // namespace Velmora::Util::Cheat::Context
