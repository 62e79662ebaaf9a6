#pragma once

#include <stack>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace Velmora::UI {

// Fills a fixed row of images with the digit sprites of Theme01, most
// significant first; the images left over are hidden.
class PrintImageTextWithFixedImageComponents : public engine::Behaviour {
    ENGINE_CLASS(PrintImageTextWithFixedImageComponents, engine::Behaviour)
public:
    // Digits beyond the last image are not shown.
    void PrintWithFixedImageComponent(int damage);

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    std::vector<engine::Ref<engine::Image>> _printImages;
    std::stack<int> _indexStack;
};

}  // namespace Velmora::UI
