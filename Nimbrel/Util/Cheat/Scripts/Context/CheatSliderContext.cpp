#include "Nimbrel/Util/Cheat/Scripts/Context/CheatSliderContext.h"
