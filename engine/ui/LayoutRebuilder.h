#pragma once

namespace engine {

class RectTransform;

// Layout passes. A change marks the outermost chain of enabled layout groups
// above a rectangle (or the rectangle itself, when it has a layout
// controller) for a rebuild; the UI system rebuilds marked roots before
// events and before drawing each frame. A rebuild computes sizes bottom-up
// and sets rectangles top-down, horizontally first, then vertically.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);

    // One full pass over the subtree of a layout root.
    static void Rebuild(RectTransform* layoutRoot);
};

}  // namespace engine
