#include "Nimbrel/Util/SettingAssetHelper.h"
