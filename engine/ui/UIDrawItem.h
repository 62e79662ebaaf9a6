#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIVertex.h"

namespace engine {

class Canvas;
class Graphic;
class Mask;
class Material;
class Sprite;
class TextLabel;
class Texture2D;

// One graphic to draw, in drawing order, as the UI system hands it to a
// renderer. Vertices are in world space (screen pixels under an overlay
// canvas) after the mesh modifiers; their colours are the graphic's colour.
struct UIDrawItem {
    Ref<Graphic> graphic;
    // The graphic's nearest canvas, and the canvas whose sorting it draws in.
    Ref<Canvas> canvas;
    Ref<Canvas> sortingCanvas;
    int sortingOrder = 0;
    // Within the sorting group.
    int depth = 0;

    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    // Multiplies the vertex colours: the renderer tint (cross-fades,
    // selection colours) with the canvas-group alpha applied.
    Color tint = Color::white();
    std::shared_ptr<Texture2D> texture;
    // The graphic's own material, if it has one.
    std::shared_ptr<Material> material;
    // The image's sprite, when the graphic is an image with one.
    std::shared_ptr<Sprite> sprite;
    // Set when the graphic is a text label: the renderer draws its lines.
    Ref<TextLabel> label;

    // World-space rectangle the rectangle masks above clip it to.
    bool hasClipRect = false;
    Rect clipRect;
    // Stencil masks above it, outermost first.
    std::vector<Ref<Mask>> masks;
    // The graphic shapes a stencil mask; when it is not shown it writes no colour.
    bool isMaskGraphic = false;
    bool writesColor = true;
};

}  // namespace engine
