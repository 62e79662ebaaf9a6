#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatStatusData.h"
