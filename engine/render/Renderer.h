#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/math/Bounds.h"

namespace engine {

class Material;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Something drawn by the cameras, with its materials (one per sub-mesh).
// sharedMaterial() is the material as assigned, possibly shared with other
// renderers; material() first replaces it with a copy owned by this renderer
// (once), so that changing it changes this renderer only. A renderer without
// materials draws with Material::defaultMaterial(). Shadow settings are kept
// for scenes and ignored when drawing.
class Renderer : public Behaviour {
    ENGINE_CLASS(Renderer, Behaviour)
public:
    ~Renderer() override;

    // The first material, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of the first material (made on first use; a
    // default one when there is none).
    std::shared_ptr<Material> material();
    // Same as SetSharedMaterial: the given material is used as it is.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    std::vector<std::shared_ptr<Material>> materials();

    // Material for sub-mesh `index`: the last one repeats, the default when there is none.
    const std::shared_ptr<Material>& MaterialForSubMesh(int index) const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

protected:
    Renderer() = default;

private:
    friend class RenderSystem;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<char> owned_;  // per material: a copy made by material()
    int sortingOrder_ = 0;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    bool registered_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::ShadowCastingMode, {0, "Off"}, {1, "On"}, {2, "TwoSided"}, {3, "ShadowsOnly"});
