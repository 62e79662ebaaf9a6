#include "Nimbrel/Util/Cheat/Scripts/Context/CheatCheckboxContext.h"
