#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace Velmora::UI {

// One icon of the fly-to-counter effect. Each property is a no-op setter or a
// neutral getter when its component is missing.
class CurrencyParticle : public engine::Behaviour {
    ENGINE_CLASS(CurrencyParticle, engine::Behaviour)
public:
    engine::Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const engine::Vector2& value);
    engine::Vector2 SizeDelta() const;
    void SetSizeDelta(const engine::Vector2& value);
    engine::Vector3 LocalScale() const;
    void SetLocalScale(const engine::Vector3& value);
    std::shared_ptr<engine::Sprite> IconSprite() const;
    void SetIconSprite(std::shared_ptr<engine::Sprite> sprite);
    // Clamped to 0..1.
    float Alpha() const;
    void SetAlpha(float value);
    bool IsUsed() const { return _isUsed; }

    // Parks the particle: far away, scale one, invisible, free.
    void Init();
    void Use() { _isUsed = true; }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::CanvasGroup> _group;
    bool _isUsed = false;
};

}  // namespace Velmora::UI
