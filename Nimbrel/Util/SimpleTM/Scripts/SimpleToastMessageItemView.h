/*
 * Declares the view of a single toast: its background image, text label, canvas group and rect,
 * plus the coroutine that animates them. Init and SetFont take the look, Show takes a message with
 * a callback, and Co_Show is the routine declared for the animation. _coShow holds the running
 * coroutine, and _showSerial tells a newer show from an older one.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace Velmora::Util::STM {

// The one toast: rises in for 0.25 s, stays 2 s, rises out while fading for
// 0.25 s, then calls back. A new Show restarts it with the new text and drops
// the earlier callback.
class SimpleToastMessageItemView : public engine::Behaviour {
    ENGINE_CLASS(SimpleToastMessageItemView, engine::Behaviour)
public:
    using Action = std::function<void()>;
    // Length of each of the two moves, so an unreplaced toast takes 0.25 + 2 + 0.25 = 2.5 seconds
    // in all.
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kStaySeconds = 2.0f;

    void Init(const std::shared_ptr<engine::Sprite>& bgSprite, const engine::Color& bgColor,
              const std::shared_ptr<engine::Font>& fontAsset, const std::shared_ptr<engine::Material>& fontMaterial);
    void SetFont(const std::shared_ptr<engine::Font>& fontAsset, const std::shared_ptr<engine::Material>& fontMaterial);
    void Show(const std::string& message, Action doneCallback);
    // Asks the coroutine handle rather than a separate flag, so the answer depends on _coShow
    // being kept for the newest show.
    bool IsShowing() const { return _coShow.IsRunning(); }

    void SetParts(engine::Image* bg, engine::TextLabel* message, engine::CanvasGroup* group, engine::RectTransform* self) {
        _imageBg = engine::Ref<engine::Image>(bg);
        _tmpMessage = engine::Ref<engine::TextLabel>(message);
        _canvasGroup = engine::Ref<engine::CanvasGroup>(group);
        _rtfSelf = engine::Ref<engine::RectTransform>(self);
    }
    void SetCurve(engine::AnimationCurve curve) { _curve = std::move(curve); }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    // Both parameters are taken by value, so they live in the coroutine's frame and outlast the
    // call that started it; references could dangle after the first yield.
    engine::Routine Co_Show(std::uint64_t serial, Action doneCallback);
    void Place(const engine::Vector2& position, float alpha);

    engine::Ref<engine::Image> _imageBg;
    engine::Ref<engine::TextLabel> _tmpMessage;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // A straight line from (0, 0) to (1, 1): until SetCurve replaces it, progress 0.25 gives 0.25,
    // which means constant speed.
    engine::AnimationCurve _curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::RectTransform> _rtfSelf;
    engine::Coroutine _coShow;
    // Counts shows: only the newest keeps its handle.
    std::uint64_t _showSerial = 0;
};

}  // namespace Velmora::Util::STM
