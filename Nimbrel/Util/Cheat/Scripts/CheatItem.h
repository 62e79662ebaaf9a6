#pragma once

#include <memory>

#include "Nimbrel/Util/Cheat/Scripts/Context/ICheatContext.h"

namespace Velmora::Util::Cheat {

// One registered cheat: its id and its context.
class CheatItem {
public:
    void Init(int id, std::unique_ptr<Context::ICheatContext> cheatContext);

    int Id() const { return _id; }
    Context::ICheatContext* CheatContext() const { return _cheatContext.get(); }

private:
    int _id = 0;
    std::unique_ptr<Context::ICheatContext> _cheatContext;
};

}  // namespace Velmora::Util::Cheat
