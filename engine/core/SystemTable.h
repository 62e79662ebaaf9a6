#pragma once

#include <array>
#include <memory>
#include <typeinfo>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FramePhase.h"
#include "engine/core/SafeCall.h"

namespace engine {

// The systems of an engine, one per slot of the frame table, and its services.
// A system type names its slot (T::kSlot); a second type claiming a taken
// slot is refused, so the order within a phase is the slot order and nothing
// else.
class SystemTable {
public:
    SystemTable() = default;
    ~SystemTable();
    SystemTable(const SystemTable&) = delete;
    SystemTable& operator=(const SystemTable&) = delete;

    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Place(T::kSlot, typeid(T), std::move(owned));
        return ref;
    }

    template <class T>
    T* Find() const {
        static_assert(std::is_base_of_v<EngineSystem, T>, "a system derives from EngineSystem");
        static_assert(std::is_same_v<std::remove_cv_t<decltype(T::kSlot)>, SystemSlot>,
                      "a system names its slot: static constexpr SystemSlot kSlot");
        const auto i = static_cast<std::size_t>(T::kSlot);
        if (systems_[i] == nullptr || *types_[i] != typeid(T)) return nullptr;
        return static_cast<T*>(systems_[i].get());
    }

    template <class T>
    T& GetService() {
        static_assert(std::is_base_of_v<EngineService, T>, "a service derives from EngineService");
        for (auto& [type, service] : services_) {
            if (*type == typeid(T)) return static_cast<T&>(*service);
        }
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        services_.emplace_back(&typeid(T), std::move(owned));
        return ref;
    }

    // Calls f(system) for every system, in slot order; a system made by one
    // of the calls joins at the next phase. An exception is logged.
    template <class F>
    void ForEach(F&& f) {
        std::array<EngineSystem*, kSystemSlotCount> snapshot;
        for (std::size_t i = 0; i < kSystemSlotCount; ++i) snapshot[i] = systems_[i].get();
        for (EngineSystem* s : snapshot) {
            if (s != nullptr) SafeCall([&] { f(*s); });
        }
    }

    // Frees the systems in slot order, then the services.
    void Clear();

private:
    void Place(SystemSlot slot, const std::type_info& type, std::unique_ptr<EngineSystem> system);

    std::array<std::unique_ptr<EngineSystem>, kSystemSlotCount> systems_;
    std::array<const std::type_info*, kSystemSlotCount> types_{};
    std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineService>>> services_;  // first use order
};

}  // namespace engine

