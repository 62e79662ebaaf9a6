#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace gallery {

// The gallery's frame, which outlives the pages: the page list on the left,
// the heading of the open page, the keys that switch pages. Each page is a
// scene of its own, built by the page's function when it is opened.
class Gallery : public engine::Behaviour {
    ENGINE_CLASS(Gallery, engine::Behaviour)
public:
    // Makes the frame (kept over page loads) and sets up the page scenes.
    static Gallery* Create();

    // Opens page `index` of Pages::All() at the end of this frame.
    void Show(int index);
    int current() const { return current_; }

    void Update() override;
    void LateUpdate() override;

private:
    void Highlight();

    int current_ = -1;
    std::vector<engine::Ref<engine::Image>> rows_;
    std::vector<engine::Ref<engine::TextLabel>> rowLabels_;
    engine::Ref<engine::TextLabel> title_;
    engine::Ref<engine::TextLabel> blurb_;
};

}  // namespace gallery
