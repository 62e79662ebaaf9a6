#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class MeshRenderer;
struct MeshInstance;
struct RenderView;
}  // namespace engine

namespace ringaway_app {

// The drawn copies of a built view, found by the renderer that made them, so
// that what one frame shows can change (faded, hidden, moved, lit) without
// touching the renderers or their materials. Apply() writes the changes back
// into the view: hidden copies leave it, faded ones are drawn blended after
// the opaque ones, far to near.
class ViewInstances {
public:
    explicit ViewInstances(engine::RenderView& view);

    // The opaque copy `renderer` put into the view this frame, or nullptr
    // (culled, blended already, or not a mesh).
    engine::MeshInstance* Find(const engine::MeshRenderer& renderer);

    // Draws the copy with its colour's alpha times `alpha` (1 leaves it opaque).
    void Fade(const engine::MeshRenderer& renderer, float alpha);
    void Hide(const engine::MeshRenderer& renderer);
    // Draws the copy through `model` instead.
    void Move(const engine::MeshRenderer& renderer, const engine::Matrix4x4& model);

    void Apply();

private:
    struct Place {
        std::size_t batch, instance;
    };
    bool Locate(const engine::MeshRenderer& renderer, Place& place);

    engine::RenderView& view_;
    // By the copy's position (its bits): few copies share one.
    std::unordered_multimap<std::uint64_t, Place> byPosition_;
    std::vector<std::pair<Place, float>> fades_;
    std::vector<Place> hidden_;
};

}  // namespace ringaway_app
