#pragma once

#include <gmpxx.h>

#include "Nimbrel/UI/CurrencyHUDCore.h"

namespace Velmora::UI {

// The counter of a currency of arbitrary size: particle counts and progress
// are integer arithmetic on the amount.
class CurrencyHUDBase_BigInt : public CurrencyHUDCore<mpz_class> {
    ENGINE_CLASS(CurrencyHUDBase_BigInt, CurrencyHUDCore<mpz_class>)
public:
    static constexpr int BIG_INTEGER_CALC_FACTOR = 10000;

protected:
    CurrencyHUDBase_BigInt() = default;
};

}  // namespace Velmora::UI
