/*
 * Stores at most one system per slot, with its type beside it so that a lookup by another type
 * finds nothing.
 */
#include "engine/core/SystemTable.h"

#include <stdexcept>
#include <string>

namespace engine {

SystemTable::~SystemTable() { Clear(); }

void SystemTable::Place(SystemSlot slot, const std::type_info& type, std::unique_ptr<EngineSystem> system) {
    const auto i = static_cast<std::size_t>(slot);
    // Checked before anything is stored, so a refused system leaves the slot's holder in place.
    if (systems_[i] != nullptr) {
        throw std::logic_error(std::string("Engine: system slot ") + std::to_string(i) + " is taken by " +
                               types_[i]->name() + "; " + type.name() + " needs a slot of its own");
    }
    systems_[i] = std::move(system);
    types_[i] = &type;
}

void SystemTable::Clear() {
    for (std::size_t i = 0; i < kSystemSlotCount; ++i) {
        systems_[i].reset();
        types_[i] = nullptr;
    }
    services_.clear();
}

}  // namespace engine
