/*
 * Adds live particles to a camera's view as textured quads that face the camera. AddToView first
 * picks the systems this camera can show and their textures and sorts them from far to near, then
 * sorts the particles inside each system the same way and emits a quad for those in front of the
 * camera. Systems are ordered as wholes, so particles of two overlapping systems are not
 * interleaved.
 */
#include "engine/fx/ParticleDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

ParticleDrawing g_particleDrawing;

}  // namespace

ParticleDrawing::ParticleDrawing() : DrawContributor(DrawOrder::kParticles) {}

const std::shared_ptr<Texture2D>& ParticleDrawing::defaultTexture() {
    // Built on the first call and shared from then on: a white disc whose alpha fades to 0 at the
    // rim.
    static const std::shared_ptr<Texture2D> texture = [] {
        constexpr int n = 32;
        auto t = Texture2D::Create(n, n);
        t->SetName("Default-Particle");
        std::vector<Color32> px(static_cast<std::size_t>(n * n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Uses pixel centres, so dx runs from -0.96875 to 0.96875 and the disc is
                // symmetric.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // Smoothstep eases the fade at the centre and the rim: 0.25 becomes 0.15625, while
                // 0.5 stays 0.5.
                a = a * a * (3.0f - 2.0f * a);
                px[static_cast<std::size_t>(y * n + x)] =
                    Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f)));
            }
        }
        t->SetPixels32(px);
        t->Apply();
        return t;
    }();
    return texture;
}

void ParticleDrawing::AddToView(const Camera& camera, RenderView& view, RenderStats& stats) {
    QuadGeometry& quads = view.quads;
    std::vector<ParticleSystem*> systems = Object::FindObjectsOfType<ParticleSystem>();
    if (systems.empty()) return;
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    const Vector3 right = camera.transform()->right();
    const Vector3 up = camera.transform()->up();
    const int mask = camera.cullingMask();

    struct Item {
        float distance;
        ParticleSystem* system;
        const std::shared_ptr<Texture2D>* texture;
    };
    std::vector<Item> items;
    for (ParticleSystem* ps : systems) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        int layer = ps->gameObject()->layer();
        // The range test comes first because shifting an int by a negative count or by 32 or more
        // is undefined.
        if (layer < 0 || layer >= 32 || (mask & (1 << layer)) == 0) continue;
        const std::shared_ptr<Texture2D>* texture = &defaultTexture();
        if (const auto* renderer = ps->GetComponent<ParticleSystemRenderer>()) {
            // A disabled renderer hides the system, while a system without a renderer is still
            // drawn with the default texture.
            if (!renderer->enabled()) continue;
            const std::shared_ptr<Material>& material = renderer->MaterialForSubMesh(0);
            if (renderer->sharedMaterial() != nullptr && material->mainTexture() != nullptr) {
                // Only the address is kept, so the material's texture must not be replaced before
                // the drawing loop below has used it.
                texture = &material->mainTexture();
            }
        }
        // Depth along the view direction rather than straight-line distance, measured at the
        // system's own position.
        items.push_back({Vector3::Dot(ps->transform()->position() - eye, forward), ps, texture});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    std::vector<ParticleSystem::Particle> particles;
    for (const Item& item : items) {
        ParticleSystem& ps = *item.system;
        ps.GetParticles(particles);
        quads.DrawFor(*item.texture, false, Rect());
        // Far particles first within the system too.
        std::vector<std::pair<float, std::size_t>> order;
        order.reserve(particles.size());
        std::vector<Vector3> world(particles.size());
        for (std::size_t i = 0; i < particles.size(); ++i) {
            world[i] = ps.GetWorldPosition(particles[i]);
            order.emplace_back(Vector3::Dot(world[i] - eye, forward), i);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [distance, i] : order) {
            // A depth of 0 or less means level with or behind the camera.
            if (distance <= 0.0f) continue;
            const ParticleSystem::Particle& p = particles[i];
            float half = 0.5f * p.GetCurrentSize(ps);
            float angle = p.rotation * Mathf::Deg2Rad;
            float c = std::cos(angle), s = std::sin(angle);
            // Turns the camera's axes by the particle's rotation: at 90 degrees r points along up
            // and u along -right, so the quad spins in the view plane.
            Vector3 r = (right * c + up * s) * half;
            Vector3 u = (up * c - right * s) * half;
            // Bottom left, bottom right, top right, top left before rotation; both sets of uvs
            // below follow the same order.
            const Vector3 corners[4] = {world[i] - r - u, world[i] + r - u, world[i] + r + u, world[i] - r + u};
            Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (ps.textureSheetAnimation().enabled) {
                Rect frame = ps.GetTextureSheetUV(p);
                uvs[0] = {frame.xMin(), frame.yMin()};
                uvs[1] = {frame.xMax(), frame.yMin()};
                uvs[2] = {frame.xMax(), frame.yMax()};
                uvs[3] = {frame.xMin(), frame.yMax()};
            }
            quads.AddQuad(corners, uvs, Color32(p.GetCurrentColor(ps)));
            ++stats.particles;
        }
    }
}

}  // namespace engine
