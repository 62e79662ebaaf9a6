#include "app/SceneryFade.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace ringaway_app {

namespace {

bool Covers(const Bounds& box, const Vector3& eye, const Vector3& target) {
    const Vector3 line = target - eye;
    const float length = std::sqrt(line.sqrMagnitude());
    if (length < 1e-4f) return false;
    // The target's own spot is not in the way: stop a little short of it.
    float enter = 0.0f;
    if (!box.IntersectRay(Ray(eye, line * (1.0f / length)), enter)) return false;
    return enter < length - 0.3f && !box.Contains(target);
}

}  // namespace

void SceneryFade::Step(const std::vector<Renderer*>& renderers, const std::unordered_set<const Renderer*>& skip,
                       const Vector3& eye, const std::vector<Vector3>& targets, float dt) {
    const float step = FADE_TIME > 0.0f ? dt * (1.0f - SEE_THROUGH) / FADE_TIME : 1.0f;
    std::unordered_map<const MeshRenderer*, float> next;
    for (const Renderer* r : renderers) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(r);
        if (mesh == nullptr || skip.count(r) != 0) continue;
        const auto found = alpha_.find(mesh);
        const float alpha = found != alpha_.end() ? found->second : 1.0f;
        const Bounds box = mesh->bounds();
        bool covering = false;
        if (box.max().y >= LOW) {
            covering = std::any_of(targets.begin(), targets.end(),
                                   [&](const Vector3& t) { return Covers(box, eye, t); });
        }
        const float to = covering ? std::max(SEE_THROUGH, alpha - step) : std::min(1.0f, alpha + step);
        if (to < 1.0f) next.emplace(mesh, to);
    }
    alpha_ = std::move(next);
}

}  // namespace ringaway_app
