#include "Nimbrel/Util/Cheat/Scripts/Context/CheatContextBase.h"
