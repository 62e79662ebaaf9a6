/*
 * Turns the registered cameras, lights and renderers into plain draw lists and passes them to a
 * backend. RenderFrame goes through the cameras by depth, and for each one BuildView culls,
 * batches and sorts what it sees before the backend draws it. The overlay is built and drawn once
 * after the last camera. Counters travel along in a RenderStats that ends up in lastStats_. The
 * lists hold plain pointers, so an object must be unregistered before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContributor.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/null/NullBackend.h"

namespace engine {

namespace {

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Keeps the order of the remaining items, which decides ties between cameras and which sun is
    // chosen. An item not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// What must match for copies to share one draw. Colour, emission and uv scale are left out because
// each MeshInstance carries its own.
struct BatchKey {
    const Mesh* mesh;
    int subMesh;
    const Texture2D* texture;
    bool unlit;
    bool operator<(const BatchKey& o) const {
        return std::tie(mesh, subMesh, texture, unlit) < std::tie(o.mesh, o.subMesh, o.texture, o.unlit);
    }
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && subMesh == o.subMesh && texture == o.texture && unlit == o.unlit;
    }
};

struct TransparentItem {
    float distance;
    std::size_t order;
    BatchKey key;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture2D> texture;
    MeshInstance instance;
};

struct SpriteItem {
    int sortingOrder;
    float distance;
    std::size_t order;
    const SpriteRenderer* renderer;
};

MeshInstance InstanceOf(const Matrix4x4& model, const Material& m) {
    MeshInstance i;
    i.model = model;
    i.color = m.color();
    i.emission = m.emissionColor();
    i.uvScaleOffset = Vector4(m.mainTextureScale().x, m.mainTextureScale().y, m.mainTextureOffset().x,
                              m.mainTextureOffset().y);
    return i;
}

// The range test comes first because shifting by a negative or too large count is undefined. Mask
// 5 lets layers 0 and 2 through.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

void AddSprite(QuadGeometry& quads, const SpriteRenderer& r) {
    Vector3 local[4];
    if (!r.LocalCorners(local)) return;
    const Sprite& sprite = *r.sprite();
    const Matrix4x4& m = r.transform()->localToWorldMatrix();
    Vector3 world[4];
    for (int i = 0; i < 4; ++i) world[i] = m.MultiplyPoint3x4(local[i]);
    // x, y is one corner of the uv rectangle and z, w the opposite one.
    Vector4 uv = sprite.outerUV();
    // LocalCorners mirrored the positions for flips; the uvs stay with the corners.
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // Must come before AddQuad, which counts its indices into the last draw. Neighbouring sprites
    // of one texture end up in a single draw this way.
    quads.DrawFor(sprite.texture(), false, Rect());
    quads.AddQuad(world, uvs, Color32(r.color()));
}

}  // namespace

RenderSystem::RenderSystem() : null_(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

// The backend is not owned and must outlive its use here; nullptr switches back to the null
// backend.
void RenderSystem::SetBackend(RenderBackend* backend) { backend_ = backend; }

RenderBackend& RenderSystem::backend() { return backend_ ? *backend_ : *null_; }

RenderBackend* RenderSystem::ActiveBackend() {
    // Checked first so that callers can ask without a running engine and get nullptr.
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().GetSystem<RenderSystem>().backend();
}

void RenderSystem::OnRender() {
    if (Engine::Current().drawsFrames()) RenderFrame();
}

void RenderSystem::RenderFrame() {
    RenderStats stats;
    RenderBackend& b = backend();
    b.BeginFrame(RenderSurface::width(), RenderSurface::height());
    // Sorts a copy, leaving cameras_ in registration order. The sort is stable, so cameras of
    // equal depth draw in that order, the lower depth first.
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* c) { return a->depth() < c->depth(); });
    for (Camera* camera : order) {
        RenderView view;
        BuildView(*camera, view, stats);
        b.DrawView(view, stats);
    }
    OverlayView overlay;
    BuildOverlay(overlay, stats);
    b.DrawOverlay(overlay, stats);
    b.EndFrame();
    // Replaces the previous totals only after the frame is finished, including what RenderCamera
    // had added to them.
    lastStats_ = stats;
    ++frames_;
}

// Draws one camera at once, without BeginFrame, EndFrame or the overlay. Its counts are added to
// the last frame's totals rather than replacing them.
void RenderSystem::RenderCamera(Camera& camera) {
    RenderStats stats;
    RenderView view;
    BuildView(camera, view, stats);
    backend().DrawView(view, stats);
    lastStats_.Add(stats);
}

Light* RenderSystem::sun() const {
    // The directional light registered first wins; others have no effect on the view.
    for (Light* l : lights_) {
        if (l->type() == LightType::Directional) return l;
    }
    return nullptr;
}

// Fills a view in three passes: gather the visible renderers, sort the blended ones, then let the
// contributors add theirs. Expects a fresh view, since the lists are appended to, while stats
// keeps adding up over cameras.
void RenderSystem::BuildView(const Camera& camera, RenderView& view, RenderStats& stats) {
    ++stats.cameras;
    view.camera = &camera;
    view.target = camera.targetTexture();
    view.targetWidth = camera.targetWidth();
    view.targetHeight = camera.targetHeight();
    view.pixelRect = camera.pixelRect();
    view.clearFlags = camera.clearFlags();
    view.clearColor = camera.clearFlags() == CameraClearFlags::Skybox ? RenderSettings::skyColor()
                                                                       : camera.backgroundColor();
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.cameraPosition = camera.transform()->position();
    view.ambient = RenderSettings::ambientLight();
    if (Light* light = sun()) {
        view.lightDirection = light->transform()->forward();
        view.lightColor = light->color() * light->intensity();
    } else {
        view.lightDirection = RenderSettings::defaultLightDirection();
        view.lightColor = Color::white();
    }

    // The view matrix is applied first, then the projection, so the frustum taken from the product
    // is in world space.
    const Matrix4x4 viewProjection = view.projection * view.view;
    const Frustum frustum = Frustum::FromMatrix(viewProjection);
    const Vector3 forward = camera.transform()->forward();
    const int mask = camera.cullingMask();

    // Stores positions in view.opaque instead of pointers, which would dangle when the vector
    // grows.
    std::map<BatchKey, std::size_t> batchIndex;
    std::vector<TransparentItem> transparent;
    std::vector<SpriteItem> sprites;
    std::size_t order = 0;

    for (Renderer* r : renderers_) {
        // Layers are tested before culling, so a renderer hidden by the mask is not counted as
        // culled.
        if (!InMask(mask, r->gameObject()->layer())) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            const MeshFilter* filter = mr->GetComponent<MeshFilter>();
            if (filter == nullptr || !filter->sharedMesh()) continue;
            const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
            if (mesh->vertexCount() == 0) continue;
            if (!frustum.Intersects(mr->bounds())) {
                ++stats.culled;
                continue;
            }
            // Counted once per renderer, however many sub-meshes follow; each of those can land in
            // a different batch.
            ++stats.meshInstances;
            const Matrix4x4& model = mr->transform()->localToWorldMatrix();
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                if (mesh->GetTriangles(s).empty()) continue;
                const Material& material = *mr->MaterialForSubMesh(s);
                BatchKey key{mesh.get(), s, material.mainTexture().get(), material.unlit()};
                if (material.transparent()) {
                    // Depth along the view direction, not straight-line distance. From the origin
                    // looking along z, an object at (3, 0, 4) has depth 4, not 5.
                    float distance = Vector3::Dot(model.GetPosition() - view.cameraPosition, forward);
                    transparent.push_back({distance, order++, key, mesh, material.mainTexture(),
                                           InstanceOf(model, material)});
                    continue;
                }
                // For a new key the stored value is the index the batch pushed below will get; for
                // a known key the old index stays. With two batches present, a new key maps to 2.
                auto [it, added] = batchIndex.try_emplace(key, view.opaque.size());
                if (added) {
                    MeshBatch batch;
                    batch.mesh = mesh;
                    batch.subMesh = s;
                    batch.texture = material.mainTexture();
                    batch.unlit = material.unlit();
                    view.opaque.push_back(std::move(batch));
                }
                view.opaque[it->second].instances.push_back(InstanceOf(model, material));
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite()) continue;
            if (!frustum.Intersects(sr->bounds())) {
                ++stats.culled;
                continue;
            }
            float distance = Vector3::Dot(sr->transform()->position() - view.cameraPosition, forward);
            sprites.push_back({sr->sortingOrder(), distance, order++, sr});
        }
    }
    for (const MeshBatch& b : view.opaque) {
        // 36 indices and 5 instances count as 36 / 3 * 5 = 60 triangles.
        stats.triangles += static_cast<int>(b.mesh->GetTriangles(b.subMesh).size() / 3 * b.instances.size());
    }
    stats.meshBatches += static_cast<int>(view.opaque.size());

    // Blended meshes from far to near, neighbours of one kind merged.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
    for (TransparentItem& t : transparent) {
        // Only the last batch is compared, since joining an earlier one would break the
        // far-to-near order. Kinds A, A, B, A give three batches, not two.
        if (view.transparent.empty() || !(BatchKey{view.transparent.back().mesh.get(), view.transparent.back().subMesh,
                                                   view.transparent.back().texture.get(),
                                                   view.transparent.back().unlit} == t.key)) {
            MeshBatch batch;
            batch.mesh = t.mesh;
            batch.subMesh = t.key.subMesh;
            batch.texture = t.texture;
            batch.unlit = t.key.unlit;
            batch.transparent = true;
            view.transparent.push_back(std::move(batch));
            ++stats.meshBatches;
        }
        view.transparent.back().instances.push_back(t.instance);
        stats.triangles += static_cast<int>(t.mesh->GetTriangles(t.key.subMesh).size() / 3);
    }

    // Sprites by sorting order, then far to near.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        // The sorting order outranks distance: a far sprite of order 1 is still drawn over a near
        // one of order 0.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    for (const SpriteItem& s : sprites) {
        AddSprite(view.quads, *s.renderer);
        ++stats.sprites;
    }
    // Runs after the sprites, so quads that contributors append to view.quads are drawn after
    // them.
    for (DrawContributor* contributor : DrawContributor::All()) contributor->AddToView(camera, view, stats);
}

void RenderSystem::BuildOverlay(OverlayView& overlay, RenderStats& stats) {
    overlay.width = RenderSurface::width();
    overlay.height = RenderSurface::height();
    for (DrawContributor* contributor : DrawContributor::All()) contributor->AddToOverlay(overlay, stats);
    // Has to wait until all contributors are done, because a merge looks at everything drawn in
    // between.
    overlay.quads.MergeFlatDraws();
}

void RenderSystem::Register(Camera& camera) {
    // Registering twice would draw the camera twice per frame, so a known one is skipped.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}
void RenderSystem::Unregister(Camera& camera) { Remove(cameras_, &camera); }

void RenderSystem::Register(Renderer& renderer) {
    // The flag answers without searching the list, which is scanned only on removal. It must
    // change together with renderers_: a stale true would keep the renderer from being added
    // again.
    if (renderer.registered_) return;
    renderers_.push_back(&renderer);
    renderer.registered_ = true;
}
void RenderSystem::Unregister(Renderer& renderer) {
    if (!renderer.registered_) return;
    Remove(renderers_, &renderer);
    renderer.registered_ = false;
}

void RenderSystem::Register(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}
void RenderSystem::Unregister(Light& light) { Remove(lights_, &light); }

}  // namespace engine
