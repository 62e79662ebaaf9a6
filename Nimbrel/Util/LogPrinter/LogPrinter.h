#pragma once

// The kit's class and function log printers.
#include "Nimbrel/Util/LogPrinter/FuncLogPrinter.h"
#include "Nimbrel/Util/LogPrinter/LogClassPrinter.h"
