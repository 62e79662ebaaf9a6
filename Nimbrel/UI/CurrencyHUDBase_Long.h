#pragma once

#include <cstdint>

#include "Nimbrel/UI/CurrencyHUDCore.h"

namespace Velmora::UI {

// The counter of a 64-bit currency.
class CurrencyHUDBase_Long : public CurrencyHUDCore<std::int64_t> {
    ENGINE_CLASS(CurrencyHUDBase_Long, CurrencyHUDCore<std::int64_t>)
public:
    using CurrencyHUDCore::SetIcon;
    using CurrencyHUDCore::SetSpreadPoint_FromWorld;

protected:
    CurrencyHUDBase_Long() = default;
};

}  // namespace Velmora::UI
