#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// What a graphic hands the renderer besides its mesh: a tint (cross-fades
// and selection colours go here, multiplying the graphic's colour), the
// alpha inherited from canvas groups, whether a rectangle mask culls it, the
// clip rectangle and its place in the drawing order. The UI system fills the
// inherited values each frame.
class CanvasRenderer {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Product of the alphas of the canvas groups above (and on) the graphic.
    float GetInheritedAlpha() const { return inheritedAlpha_; }
    void SetInheritedAlpha(float alpha) { inheritedAlpha_ = alpha; }

    // Fully outside its rectangle masks: not drawn, not hit.
    bool cull() const { return cull_; }
    void SetCull(bool cull) { cull_ = cull; }

    // World-space clip rectangle of the rectangle masks above, if any.
    bool hasRectClipping() const { return hasRectClipping_; }
    const Rect& clipRect() const { return clipRect_; }
    void EnableRectClipping(const Rect& rect) {
        clipRect_ = rect;
        hasRectClipping_ = true;
    }
    void DisableRectClipping() { hasRectClipping_ = false; }

    // Drawing order among the graphics of the same sorting group; -1 when not drawn.
    int absoluteDepth() const { return depth_; }
    void SetAbsoluteDepth(int depth) { depth_ = depth; }

private:
    Color color_ = Color::white();
    float inheritedAlpha_ = 1.0f;
    Rect clipRect_;
    bool hasRectClipping_ = false;
    bool cull_ = false;
    int depth_ = -1;
};

}  // namespace engine
