#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace Velmora::UI::Popup {

// Fades and scales a popup in or out: the alpha of its canvas groups and images
// (linear in time) and the scale of its transforms (along a curve) over
// _duration seconds, then calls back. A transition interrupted by the opposite
// call is called back at the interruption; destroyed targets are skipped.
class ShowHideDirector : public engine::Behaviour {
    ENGINE_CLASS(ShowHideDirector, engine::Behaviour)
public:
    using Action = std::function<void()>;

    // Ignored (no callback) when already shown. Immediate: ends inside the call.
    void Show(Action doneCallback, bool isImmediately);
    // Ignored (no callback) when already hidden.
    void Hide(Action doneCallback, bool isImmediately);
    void SetDuration(float duration) { _duration = duration; }
    bool IsShown() const { return _isShown; }
    bool IsDirecting() const { return _coDirecting.IsRunning(); }

    // Scene-set targets and curves.
    void AddCanvasGroup(engine::CanvasGroup* group) { _canvasGroupList.emplace_back(group); }
    void AddRawImage(engine::RawImage* image) { _rawImageList.emplace_back(image); }
    void AddImage(engine::Image* image) { _imageList.emplace_back(image); }
    void AddTransform(engine::Transform* transform) { _transforms.emplace_back(transform); }
    void SetCurves(engine::AnimationCurve forShow, engine::AnimationCurve forHide) {
        _curveForShow = std::move(forShow);
        _curveForHide = std::move(forHide);
    }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Begin(Action doneCallback, bool isImmediately, float beginAlpha, float endAlpha,
               const engine::Vector3& beginScale, const engine::Vector3& endScale, const engine::AnimationCurve* curve);
    engine::Routine Co_Directing(std::uint64_t serial, bool isImmediately, float beginAlpha, float endAlpha,
                                 engine::Vector3 beginScale, engine::Vector3 endScale,
                                 const engine::AnimationCurve* curve);
    void SetAlpha(float alpha);
    void SetScale(const engine::Vector3& scale);

    std::vector<engine::Ref<engine::CanvasGroup>> _canvasGroupList;
    std::vector<engine::Ref<engine::RawImage>> _rawImageList;
    std::vector<engine::Ref<engine::Image>> _imageList;
    std::vector<engine::Ref<engine::Transform>> _transforms;
    float _duration = 0.25f;
    engine::AnimationCurve _curveForShow = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _curveForHide = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Coroutine _coDirecting;
    // The callback of the running transition.
    Action _doneCallback;
    bool _isSetToIsShown = false;
    bool _isShown = false;
    // Counts transitions: only the newest may keep its handle and call back.
    std::uint64_t _serial = 0;
};

}  // namespace Velmora::UI::Popup
