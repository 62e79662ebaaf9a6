/*
 * Manages a renderer's material slots and its registration with the RenderSystem. owned_ runs
 * parallel to materials_, and a 1 marks a slot holding this renderer's own clone. The shared
 * setters store the given material and reset the flag, while material() and materials() clone on
 * first access and set it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Engine::HasCurrent() is asked before Engine::Current(), because a renderer can outlive the
// engine. Nothing in this class sets registered_; RenderSystem can, being a friend.
Renderer::~Renderer() {
    if (registered_ && Engine::HasCurrent()) {
        if (auto* system = Engine::Current().FindSystem<RenderSystem>()) system->Unregister(*this);
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(0);
    } else {
        materials_[0] = std::move(material);
        // With the flag left at 1, material() would hand out the newly assigned shared material as
        // if it were a private copy.
        owned_[0] = 0;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), 0);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(0);
    }
    if (!owned_[0]) {
        // An empty slot receives a clone of the default material, so edits by the caller do not
        // reach the shared default.
        const auto& source = materials_[0] ? materials_[0] : Material::defaultMaterial();
        materials_[0] = source->Clone();
        owned_[0] = 1;
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    // Creates slot 0, so the returned list has at least one entry.
    if (materials_.empty()) material();
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i]) {
            const auto& source = materials_[i] ? materials_[i] : Material::defaultMaterial();
            materials_[i] = source->Clone();
            owned_[i] = 1;
        }
    }
    return materials_;
}

const std::shared_ptr<Material>& Renderer::MaterialForSubMesh(int index) const {
    if (materials_.empty()) return Material::defaultMaterial();
    // With two materials, index 5 uses slot 1 and index -2 uses slot 0.
    std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (i >= materials_.size()) i = materials_.size() - 1;
    return materials_[i] ? materials_[i] : Material::defaultMaterial();
}

void Renderer::OnEnable() {
    Engine::Current().GetSystem<RenderSystem>().Register(*this);
}

void Renderer::OnDisable() {
    if (auto* system = Engine::Current().FindSystem<RenderSystem>()) system->Unregister(*this);
}

void Renderer::OnDestroy() {
    if (auto* system = Engine::Current().FindSystem<RenderSystem>()) system->Unregister(*this);
}

void Renderer::VisitOwnFields(FieldVisitor& v) {
    Field(v, "materials", materials_);
    // The visitor may have changed the number of materials, and owned_ must match it before it is
    // indexed again.
    if (owned_.size() != materials_.size()) owned_.assign(materials_.size(), 0);
    Field(v, "sortingOrder", sortingOrder_);
    Field(v, "shadowCastingMode", shadowCastingMode_);
    Field(v, "receiveShadows", receiveShadows_);
}

}  // namespace engine
