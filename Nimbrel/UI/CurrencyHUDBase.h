#pragma once

#include <cstdint>
#include <typeindex>
#include <vector>

#include "Nimbrel/UI/CurrencyHUDCore.h"

namespace Velmora::UI {

// The counter of a 32-bit currency.
class CurrencyHUDBase : public CurrencyHUDCore<std::int32_t> {
    ENGINE_CLASS(CurrencyHUDBase, CurrencyHUDCore<std::int32_t>)
public:
    template <class T>
    static T* GetFocusedHUD() {
        return dynamic_cast<T*>(GetFocusedHUD(std::type_index(typeid(T))));
    }
    using CurrencyHUDCore::GetFocusedHUD;
    using CurrencyHUDCore::GetHUDList;

    // The group's HUDs, oldest first, each as T (none for another type or a destroyed one).
    template <class T>
    static std::vector<T*> GetHUDList() {
        std::vector<T*> result;
        if (const auto* list = GetHUDList(std::type_index(typeid(T)))) {
            for (const auto& hud : *list) result.push_back(dynamic_cast<T*>(hud.get()));
        }
        return result;
    }

    int MinFxMaxCountPerObtain() const { return _minFxMaxCountPerObtain; }
    int MaxFxMaxCountPerObtain() const { return _maxFxMaxCountPerObtain; }
    float FxCountPerValue() const { return _fxCountPerValue; }

    using CurrencyHUDCore::SetFxCountInfo;
    using CurrencyHUDCore::SetIcon;
    using CurrencyHUDCore::SetSpreadPoint_FromWorld;

protected:
    CurrencyHUDBase() = default;
};

}  // namespace Velmora::UI
