#include "Nimbrel/Util/Cheat/Scripts/Context/CheatInputFieldContext.h"
