#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveType.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Behaviour;
class Camera;
class GameObject;
class Image;
class Light;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace engine

namespace gallery {

struct Page;

// Where a UI element sits in its parent: anchors with offsets, as the engine's
// rectangle transforms take them.
struct Box {
    engine::Vector2 anchorMin{0.0f, 0.0f};
    engine::Vector2 anchorMax{1.0f, 1.0f};
    engine::Vector2 offsetMin{0.0f, 0.0f};
    engine::Vector2 offsetMax{0.0f, 0.0f};

    // The whole parent, less a margin on each side.
    static Box Fill(float margin = 0.0f);
    // A fixed size at (x, y) from the parent's top-left corner, y downward.
    static Box TopLeft(float x, float y, float width, float height);
    // A band along the top of the parent.
    static Box Top(float height, float inset = 0.0f);
};

// What a page builds its scene with. Everything made here belongs to the
// page's scene and goes when another page is opened. The page's UI lives in
// Content(), the area right of the page list and under the heading.
class PageBuilder {
public:
    explicit PageBuilder(const Page& page);

    const Page& page() const { return page_; }

    // The page's main camera, at `position` looking at `target`, clearing to `background`.
    engine::Camera* MakeCamera(const engine::Vector3& position, const engine::Vector3& target, float fieldOfView = 50.0f,
                               const engine::Color& background = engine::Color(0.545f, 0.757f, 0.890f, 1.0f));
    // A directional light turned by `eulerAngles`, with a soft ambient light.
    engine::Light* MakeSun(const engine::Vector3& eulerAngles, float intensity = 1.0f);
    // A built-in shape with a lit material of its own colour.
    engine::GameObject* MakeShape(engine::PrimitiveType type, const engine::Vector3& position,
                                  const engine::Vector3& scale, const engine::Color& color,
                                  engine::Transform* parent = nullptr);
    engine::GameObject* MakeEmpty(const std::string& name, const engine::Vector3& position,
                                  engine::Transform* parent = nullptr);

    // The page's UI area.
    engine::RectTransform* Content();
    // An area laid out at `size` canvas units, centred in Content() and scaled
    // to fit it (for pages of fixed layout).
    engine::RectTransform* ScaledContent(const engine::Vector2& size);
    // A screen overlay canvas at the gallery's reference size, drawn in `sortingOrder`.
    static engine::RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0);
    static engine::RectTransform* MakeRect(const std::string& name, engine::RectTransform* parent, const Box& box);
    static engine::Image* MakePanel(const std::string& name, engine::RectTransform* parent, const Box& box,
                                    const engine::Color& color);
    static engine::TextLabel* MakeLabel(engine::RectTransform* parent, const Box& box, const std::string& text,
                                        float fontSize, const engine::Color& color,
                                        engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);

    // A behaviour that lives as long as the page, to run its routines on.
    engine::Behaviour* Host();

private:
    const Page& page_;
    engine::RectTransform* content_ = nullptr;
    engine::Behaviour* host_ = nullptr;
};

}  // namespace gallery
