#pragma once

#include "Nimbrel/Util/SpriteImport.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Velmora::Util {

// Plays the sprite list as a flip-book on an image and/or a sprite renderer,
// m_Interval seconds of game time per sprite (at least one frame each).
class SpriteAnimator : public SpriteImport {
    ENGINE_CLASS(SpriteAnimator, SpriteImport)
public:
    void OnEnable() override;

    // Restarts the flip-book from the first sprite.
    void Play(bool inLoop);

    bool m_SetNativeSize = false;
    bool m_Loop = false;
    bool playOnAwake = false;
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    float m_Interval = 0.1f;

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Routine Co_Sprite(bool inLoop);
    void Show(std::size_t index);

    engine::Coroutine _routine;
};

}  // namespace Velmora::Util
