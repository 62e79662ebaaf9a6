#pragma once

#include "Nimbrel/Util/SimpleMouseInput.h"

// The game reads the pointer with the kit's reader.
using SimpleMouseInput = Velmora::Util::SimpleMouseInput;
