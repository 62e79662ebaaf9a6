#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Light;
class NullBackend;
class RenderBackend;
class Renderer;
struct OverlayView;
struct RenderView;

// The render front end: knows the enabled cameras, renderers and lights and,
// after LateUpdate of every frame, turns them into batches for the backend
// (one instanced draw per mesh, texture and shading; sprites as blended
// quads, followed by what the draw contributors add: particles, world-space
// UI), camera by camera in ascending depth, then the screen overlay, which
// the contributors fill (screen-space UI). Without a backend set it uses the
// headless one.
class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static constexpr SystemSlot kSlot = SystemSlot::Render;
    void OnRender() override;

    // The backend that draws (not owned; nullptr: the headless one).
    void SetBackend(RenderBackend* backend);
    RenderBackend& backend();
    // The headless backend of this engine (used when no other is set).
    NullBackend& nullBackend() { return *null_; }
    // The backend of the current engine, or nullptr when there is no engine.
    static RenderBackend* ActiveBackend();

    // Draws every enabled camera and the screen UI now.
    void RenderFrame();
    // Draws one camera into its target (Camera::Render).
    void RenderCamera(Camera& camera);

    // Builds what a camera would draw, without drawing it.
    void BuildView(const Camera& camera, RenderView& view, RenderStats& stats);
    // Builds the screen overlay (the contributors' screen-space items).
    void BuildOverlay(OverlayView& overlay, RenderStats& stats);

    const RenderStats& lastFrameStats() const { return lastStats_; }
    int frameCount() const { return frames_; }

    // Registration (the components call these in OnEnable / OnDisable).
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Light& light);
    void Unregister(Light& light);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // The first enabled directional light, or nullptr.
    Light* sun() const;

private:
    std::unique_ptr<NullBackend> null_;
    RenderBackend* backend_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    RenderStats lastStats_;
    int frames_ = 0;
};

}  // namespace engine
