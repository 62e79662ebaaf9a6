/*
 * Draws a particle system through the UI mesh. Awake fetches the system and its renderer, disables
 * the renderer and gives its texture to this graphic's material. LateUpdate steps the simulation
 * and marks the vertices dirty, so that OnPopulateMesh reads the particles into infos and adds one
 * quad for each. Both infos and quad are reused from one rebuild to the next.
 */
#include "Nimbrel/UI/Util/UIParticle.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VertexHelper.h"

ENGINE_COMPONENT(Velmora::UI::Util::UIParticle)

namespace Velmora::UI::Util {

void UIParticle::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "withChildren", withChildren); }

void UIParticle::Awake() {
    MaskableGraphic::Awake();
    particle = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>());
    particleRenderer = engine::Ref<engine::ParticleSystemRenderer>(GetComponent<engine::ParticleSystemRenderer>());
    // Makes room for the largest particle count up front, to spare reallocation later; a negative
    // count is taken as 0.
    if (particle) infos.reserve(static_cast<std::size_t>(std::max(0, particle->main().maxParticles)));
    if (!particleRenderer) return;
    particleRenderer->SetEnabled(false);
    if (material() == nullptr) SetMaterial(engine::Material::Create());
    const std::shared_ptr<engine::Material> source = particleRenderer->sharedMaterial();
    // Without a source material the texture becomes null, and mainTexture() then falls back to
    // white.
    material()->SetMainTexture(source != nullptr ? source->mainTexture() : nullptr);
}

std::shared_ptr<engine::Texture2D> UIParticle::mainTexture() const {
    if (material() != nullptr && material()->mainTexture() != nullptr) return material()->mainTexture();
    return engine::Texture2D::whiteTexture();
}

void UIParticle::LateUpdate() {
    engine::ParticleSystem* system = particle.get();
    if (system == nullptr) return;
    // A stopped system is not stepped, but the mesh is still rebuilt from the particles it holds.
    if (!system->isStopped()) {
        const float dt = system->main().useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        // The first flag after withChildren is the restart: false continues from the present
        // state, where Replay passes true.
        system->Simulate(dt, withChildren, false, true);
    }
    SetVerticesDirty();
}

void UIParticle::Replay() {
    engine::ParticleSystem* system = particle.get();
    if (system == nullptr) return;
    system->Simulate(0.0f, withChildren, true);
    system->Play(withChildren);
}

float UIParticle::CanvasScale() const {
    const engine::Canvas* c = canvas();
    const float factor = c != nullptr ? c->scaleFactor() : 1.0f;
    // OnPopulateMesh divides by this value, so zero, negative, infinite and NaN factors become 1.
    return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

engine::Vector3 UIParticle::LocalPosition(const engine::ParticleSystem::Particle& p) const {
    const engine::ParticleSystem& system = *particle;
    switch (system.main().simulationSpace) {
        case engine::ParticleSystemSimulationSpace::World:
            // World-space particles do not follow this object, so their positions are brought into
            // its local space.
            return transform()->InverseTransformPoint(p.position);
        case engine::ParticleSystemSimulationSpace::Custom: {
            const engine::Transform* custom = system.main().customSimulationSpace.get();
            // Without a custom transform, or when it is this very one, the position is used as
            // already local. Otherwise it goes from the custom space to world space and then into
            // this one.
            if (custom == nullptr || custom == transform()) return p.position;
            return transform()->InverseTransformPoint(custom->TransformPoint(p.position));
        }
        case engine::ParticleSystemSimulationSpace::Local:
            break;
    }
    return p.position;
}

void UIParticle::OnPopulateMesh(engine::VertexHelper& vh) {
    // Cleared before the early return, so an inactive graphic or one without a system ends up with
    // an empty mesh.
    vh.Clear();
    engine::ParticleSystem* system = particle.get();
    if (!IsActive() || system == nullptr) return;
    system->GetParticles(infos);
    const bool shapeScaled = system->main().scalingMode == engine::ParticleSystemScalingMode::Shape;
    // Under Shape scaling the canvas factor is divided out of the position: at a factor of 2, x =
    // 50 becomes 25.
    const float scale = shapeScaled ? CanvasScale() : 1.0f;
    for (const engine::ParticleSystem::Particle& p : infos) {
        engine::Vector3 at = LocalPosition(p);
        const engine::Vector2 pos(at.x / scale, at.y / scale);
        // Row 0 at the top of the sheet; the whole texture when the sheet is off.
        const engine::Rect uv = system->GetTextureSheetUV(p);
        const engine::Color32 color(p.GetCurrentColor(*system));
        const engine::Vector3 size = p.GetCurrentSize3D(*system);
        const float hx = size.x * 0.5f;
        const float hy = size.y * 0.5f;
        // Degrees to radians with the sign flipped, so a positive rotation turns clockwise where y
        // points up; 90 gives about -1.571.
        const float angle = -p.rotation * 0.017453292f;
        std::array<engine::Vector2, 4> corners;
        // Unrotated particles skip the sine and cosine. Both branches list the corners in the same
        // order: lower left, upper left, upper right, lower right, before rotation.
        if (angle == 0.0f) {
            corners = {engine::Vector2(pos.x - hx, pos.y - hy), engine::Vector2(pos.x - hx, pos.y + hy),
                       engine::Vector2(pos.x + hx, pos.y + hy), engine::Vector2(pos.x + hx, pos.y - hy)};
        } else {
            // For a 10 by 10 particle rotated by 90, right is about (0, -5) and up about (5, 0),
            // so the first corner moves from the lower left to the upper left.
            const engine::Vector2 right(hx * std::cos(angle), hy * std::sin(angle));
            const engine::Vector2 up(hx * std::cos(angle + HALF_PI), hy * std::sin(angle + HALF_PI));
            corners = {pos - right - up, pos - right + up, pos + right + up, pos + right - up};
        }
        // Must keep the order of corners, since the loop below pairs the two arrays by index.
        const std::array<engine::Vector2, 4> uvs = {engine::Vector2(uv.xMin(), uv.yMin()),
                                                   engine::Vector2(uv.xMin(), uv.yMax()),
                                                   engine::Vector2(uv.xMax(), uv.yMax()),
                                                   engine::Vector2(uv.xMax(), uv.yMin())};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[i] = engine::UIVertex::simpleVert();
            // The particle's depth is dropped: each quad lies flat in the graphic's plane.
            quad[i].position = engine::Vector3(corners[i].x, corners[i].y, 0.0f);
            quad[i].color = color;
            quad[i].uv0 = engine::Vector4(uvs[i].x, uvs[i].y, 0.0f, 0.0f);
        }
        vh.AddUIVertexQuad(quad);
    }
}

}  // namespace Velmora::UI::Util
