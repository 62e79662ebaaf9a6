#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace Velmora::UI {

// The inner image of a glyph: its pivot and size follow the glyph's character.
class PunctuationControlModule : public engine::Behaviour {
    ENGINE_CLASS(PunctuationControlModule, engine::Behaviour)
public:
    float Y_POS_OFFSET = 0.25f;

    void Init();
    void Release();
    void SetPivot(const engine::Vector2& pivot);
    // Also puts the image back at its anchor.
    void SetSize(const engine::Vector2& size);
    // Lowers the image by Y_POS_OFFSET of its height.
    void SetProperYPos();

    engine::RectTransform* Rtf() const { return _rtf.get(); }

private:
    engine::Ref<engine::RectTransform> _rtf;
};

}  // namespace Velmora::UI
