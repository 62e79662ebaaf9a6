/*
 * Indexes the opaque instances of a render view by position, so that a renderer can be traced to
 * its copy and that copy altered for one frame. Find and Move act on the view at once, while Fade
 * and Hide only note a place until Apply rebuilds the lists. Places are indexes into the view's
 * vectors, so the view must outlive this object and its opaque lists must not be rearranged before
 * Apply. Apply shifts those indexes itself, so it comes after all the other calls.
 */
#include "app/ViewInstances.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCommands.h"

using namespace engine;

namespace ringaway_app {

namespace {

// Works on the raw bits, so only exactly equal coordinates are sure to share a key. Different
// positions may collide too; Locate settles that by comparing mesh and matrix.
std::uint64_t KeyOf(const Vector3& p) {
    std::uint32_t x = 0, y = 0, z = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    std::memcpy(&z, &p.z, sizeof z);
    return (static_cast<std::uint64_t>(x) << 32) ^ (static_cast<std::uint64_t>(z) << 7) ^ y;
}

// Bitwise on purpose: a match means the same matrix, not a nearly equal one, and 0 and -0 count as
// different.
bool Same(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; }

}  // namespace

ViewInstances::ViewInstances(RenderView& view) : view_(view) {
    for (std::size_t b = 0; b < view_.opaque.size(); ++b) {
        const std::vector<MeshInstance>& list = view_.opaque[b].instances;
        for (std::size_t i = 0; i < list.size(); ++i) byPosition_.emplace(KeyOf(list[i].model.GetPosition()), Place{b, i});
    }
}

// Finds a copy only while the renderer's transform still has the matrix the copy holds. A
// transform changed since the view was built gives false, as does a missing filter or mesh.
bool ViewInstances::Locate(const MeshRenderer& renderer, Place& place) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) return false;
    const Mesh* mesh = filter->sharedMesh().get();
    const Matrix4x4& model = renderer.transform()->localToWorldMatrix();
    const auto [from, to] = byPosition_.equal_range(KeyOf(model.GetPosition()));
    for (auto it = from; it != to; ++it) {
        const MeshBatch& batch = view_.opaque[it->second.batch];
        if (batch.mesh.get() == mesh && Same(batch.instances[it->second.instance].model, model)) {
            place = it->second;
            return true;
        }
    }
    return false;
}

// The pointer leads into the batch's vector and is good only until Apply compacts it.
MeshInstance* ViewInstances::Find(const MeshRenderer& renderer) {
    Place p{};
    return Locate(renderer, p) ? &view_.opaque[p.batch].instances[p.instance] : nullptr;
}

void ViewInstances::Fade(const MeshRenderer& renderer, float alpha) {
    Place p{};
    // From 0.999 up the copy stays opaque, which also spares the lookup.
    if (alpha < 0.999f && Locate(renderer, p)) fades_.push_back({p, alpha});
}

void ViewInstances::Hide(const MeshRenderer& renderer) {
    Place p{};
    if (Locate(renderer, p)) hidden_.push_back(p);
}

void ViewInstances::Move(const MeshRenderer& renderer, const Matrix4x4& model) {
    // The index and the renderer keep the old matrix, so after a move to a different one Locate no
    // longer matches this copy. Fade or Hide the renderer before moving it.
    if (MeshInstance* i = Find(renderer)) i->model = model;
}

void ViewInstances::Apply() {
    if (fades_.empty() && hidden_.empty()) return;
    std::vector<std::vector<char>> gone(view_.opaque.size());
    for (std::size_t b = 0; b < view_.opaque.size(); ++b) gone[b].assign(view_.opaque[b].instances.size(), 0);
    // Hidden copies are marked first, so hiding wins over fading whatever the order of the calls.
    for (const Place& p : hidden_) gone[p.batch][p.instance] = 1;

    // Faded copies, one blended batch per kind, placed by their farthest copy.
    struct Faded {
        float distance = 0.0f;
        MeshBatch batch;
    };
    using Kind = std::tuple<const Mesh*, int, const Texture2D*, bool>;
    std::map<Kind, Faded> faded;
    for (const auto& [p, alpha] : fades_) {
        // Also skips a second fade of the same copy: the first alpha stands and the copy is not
        // drawn twice.
        if (gone[p.batch][p.instance]) continue;
        gone[p.batch][p.instance] = 1;
        const MeshBatch& from = view_.opaque[p.batch];
        MeshInstance copy = from.instances[p.instance];
        // Multiplies, so a colour alpha of 0.8 faded by 0.5 ends at 0.4.
        copy.color.a *= alpha;
        const float distance = (copy.model.GetPosition() - view_.cameraPosition).sqrMagnitude();
        Faded& f = faded[Kind{from.mesh.get(), from.subMesh, from.texture.get(), from.unlit}];
        if (f.batch.instances.empty()) {
            f.batch.mesh = from.mesh;
            f.batch.subMesh = from.subMesh;
            f.batch.texture = from.texture;
            f.batch.unlit = from.unlit;
            f.batch.transparent = true;
        }
        f.distance = std::max(f.distance, distance);
        f.batch.instances.push_back(copy);
    }

    // Closes the gaps in place and in order: A, B, C without B becomes A, C. It has to follow the
    // fade loop, which still reads the copies by their old indexes.
    for (std::size_t b = 0; b < view_.opaque.size(); ++b) {
        std::vector<MeshInstance>& list = view_.opaque[b].instances;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!gone[b][i]) list[kept++] = list[i];
        }
        list.resize(kept);
    }
    view_.opaque.erase(std::remove_if(view_.opaque.begin(), view_.opaque.end(),
                                      [](const MeshBatch& b) { return b.instances.empty(); }),
                       view_.opaque.end());

    if (faded.empty()) return;
    std::vector<Faded> blended;
    for (MeshBatch& b : view_.transparent) {
        // A batch that was already blended is placed by its first instance. Squared distances are
        // enough, as they sort the same way.
        const float d = b.instances.empty() ? 0.0f : (b.instances.front().model.GetPosition() - view_.cameraPosition).sqrMagnitude();
        blended.push_back({d, std::move(b)});
    }
    for (auto& [kind, f] : faded) blended.push_back(std::move(f));
    // Stable, so batches at equal distance keep their order, with the existing ones ahead of the
    // faded.
    std::stable_sort(blended.begin(), blended.end(), [](const Faded& a, const Faded& b) { return a.distance > b.distance; });
    view_.transparent.clear();
    for (Faded& f : blended) view_.transparent.push_back(std::move(f.batch));
    byPosition_.clear();
    fades_.clear();
    hidden_.clear();
}

}  // namespace ringaway_app
