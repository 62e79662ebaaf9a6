#include "Nimbrel/Util/Cheat/Scripts/Context/CheatLabelContext.h"
