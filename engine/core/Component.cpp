/*
 * Answers name and tag queries from the owning game object when there is one, with the component's
 * own name or a fixed tag as fallback, and finds the registered type name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <typeindex>

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_ != nullptr) {
        gameObject_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ != nullptr ? gameObject_->tag() : untagged;
}

const std::string& Component::typeName() const {
    static const std::string none;
    // Component is polymorphic, so typeid on the dereferenced pointer yields the most derived
    // class even when called through a base.
    const auto* info = TypeRegistry::Find(std::type_index(typeid(*this)));
    return info ? info->fullName : none;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

}  // namespace engine
