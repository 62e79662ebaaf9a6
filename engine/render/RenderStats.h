#pragma once

namespace engine {

// What the renderer did in one frame (RenderSystem::lastFrameStats()).
struct RenderStats {
    int cameras = 0;         // views drawn
    int drawCalls = 0;       // draw calls issued (one per batch of instances or quads)
    int meshBatches = 0;     // instanced mesh draws
    int meshInstances = 0;   // mesh renderers drawn (after culling)
    int culled = 0;          // mesh and sprite renderers outside every view
    int sprites = 0;         // sprite renderers drawn
    int particles = 0;       // particles drawn
    int uiGraphics = 0;      // UI graphics drawn (screen and world space)
    int triangles = 0;       // triangles submitted
    int textureUploads = 0;  // textures sent to the GPU this frame

    void Add(const RenderStats& o) {
        cameras += o.cameras;
        drawCalls += o.drawCalls;
        meshBatches += o.meshBatches;
        meshInstances += o.meshInstances;
        culled += o.culled;
        sprites += o.sprites;
        particles += o.particles;
        uiGraphics += o.uiGraphics;
        triangles += o.triangles;
        textureUploads += o.textureUploads;
    }
};

}  // namespace engine
