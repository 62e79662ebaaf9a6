/*
 * Stores a cheat's id and takes over sole ownership of its context.
 */
#include "Nimbrel/Util/Cheat/Scripts/CheatItem.h"

namespace Velmora::Util::Cheat {

void CheatItem::Init(int id, std::unique_ptr<Context::ICheatContext> cheatContext) {
    _id = id;
    _cheatContext = std::move(cheatContext);
}

}  // namespace Velmora::Util::Cheat
