#include "Nimbrel/Util/Cheat/Scripts/Context/CheatButtonContext.h"
