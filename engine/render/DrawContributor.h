#pragma once

#include <vector>

namespace engine {

class Camera;
struct OverlayView;
struct RenderStats;
struct RenderView;

// The place of each contributor's items, lowest first: all of them in one
// table so that the order of what is drawn reads in one place.
namespace DrawOrder {
inline constexpr int kStageMarks = 50;  // the game's marks on the ground and over the figures (app)
inline constexpr int kParticles = 100;  // fx: live particles
inline constexpr int kCanvases = 200;   // ui: canvases and GUI labels
}  // namespace DrawOrder

// Something that hands the render system things to draw besides the
// renderers on objects (UI canvases, particles, debug overlays). A
// contributor registers itself for its lifetime, usually as a static object
// in its own folder, so that the render system never names it. Each camera's
// view gets the contributors' items after its meshes and sprites; the screen
// overlay holds nothing but theirs. Both go in DrawOrder.
class DrawContributor {
public:
    explicit DrawContributor(int order);
    virtual ~DrawContributor();
    DrawContributor(const DrawContributor&) = delete;
    DrawContributor& operator=(const DrawContributor&) = delete;

    int drawOrder() const { return order_; }

    // Adds what `camera` sees; nothing by default.
    virtual void AddToView(const Camera& camera, RenderView& view, RenderStats& stats);
    // Adds what is drawn over the screen; nothing by default.
    virtual void AddToOverlay(OverlayView& overlay, RenderStats& stats);

    // The registered contributors in ascending order; equal orders in the order they registered.
    static const std::vector<DrawContributor*>& All();

private:
    int order_;
};

}  // namespace engine
