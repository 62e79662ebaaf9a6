/*
 * Steps through the inherited m_Sprites in a coroutine that Play starts and OnEnable may start.
 * Co_Sprite picks the index and the timing, and Show puts that sprite on whichever targets are
 * set.
 */
#include "Nimbrel/Util/SpriteAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::SpriteAnimator)

namespace Velmora::Util {

void SpriteAnimator::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "m_SetNativeSize", m_SetNativeSize);
    engine::Field(v, "m_Loop", m_Loop);
    engine::Field(v, "playOnAwake", playOnAwake);
    engine::Field(v, "m_Image", m_Image);
    engine::Field(v, "m_Renderer", m_Renderer);
    engine::Field(v, "m_Interval", m_Interval);
}

void SpriteAnimator::OnEnable() {
    if (playOnAwake) Play(m_Loop);
}

void SpriteAnimator::Play(bool inLoop) {
    // The earlier run is stopped first, otherwise two coroutines would write to the same targets
    // in turn.
    if (_routine) StopCoroutine(_routine);
    _routine = StartCoroutine(Co_Sprite(inLoop));
}

void SpriteAnimator::Show(std::size_t index) {
    // Not range-checked here: Co_Sprite compares the index with the current list size before each
    // call.
    const std::shared_ptr<engine::Sprite>& sprite = m_Sprites[index];
    if (m_Image) {
        m_Image->SetSprite(sprite);
        if (m_SetNativeSize) m_Image->SetNativeSize();
    }
    if (m_Renderer) m_Renderer->SetSprite(sprite);
}

engine::Routine SpriteAnimator::Co_Sprite(bool inLoop) {
    std::size_t i = 0;
    while (true) {
        if (i >= m_Sprites.size()) {
            // The empty check must come before the wrap, since index 0 would not exist either. A
            // run without looping ends here and leaves the last sprite showing.
            if (!inLoop || m_Sprites.empty()) co_return;
            i = 0;
        }
        Show(i);
        const float done = engine::Time::time() + m_Interval;
        // At least one frame per sprite, so a zero interval cannot spin.
        do {
            co_yield nullptr;
        } while (engine::Time::time() < done);
        ++i;
    }
}

}  // namespace Velmora::Util
