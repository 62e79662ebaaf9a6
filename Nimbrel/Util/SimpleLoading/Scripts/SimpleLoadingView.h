#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingSettings.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::Util {

// The loading cover's two looks: a full-screen cover that fades in and out with
// a completion callback, and a partial cover with a turning icon, shown and
// hidden at once. Showing the full cover hides the partial one; the partial one
// cannot change while the full one is up. A fade interrupted by the opposite
// call starts from the alpha reached, and the interrupted fade's callback runs
// then (after the new fade has begun).
class SimpleLoadingView : public engine::Behaviour {
    ENGINE_CLASS(SimpleLoadingView, engine::Behaviour)
public:
    using Action = std::function<void()>;
    static constexpr float kDefaultFadeSeconds = 0.25f;

    struct ScreenInfo {
        engine::Ref<engine::GameObject> Self;
        engine::Ref<engine::CanvasGroup> CanvasGroup;
        engine::Ref<engine::Image> Dimd;
        engine::Ref<engine::Image> Thumbnail;
        engine::Ref<engine::RectTransform> ThumbnailRtf;

        void VisitFields(engine::FieldVisitor& v);
    };

    void Init(std::shared_ptr<SimpleLoadingSettings> settings);
    void ShowFullOfScreen(Action doneCallback);
    void HideFullOfScreen(Action doneCallback);
    void ShowPartsOfScreen();
    void HidePartsOfScreen();

    bool IsVisibleFullOfScreen() const { return _isVisibleFullOfScreen; }
    bool IsVisiblePartsOfScreen() const { return _isVisiblePartsOfScreen; }
    float IconAngle() const { return _rotZ_partsOfScreenIcon; }
    void SetScreens(ScreenInfo fullOfScreen, ScreenInfo partsOfScreen) {
        _fullOfScreen = std::move(fullOfScreen);
        _partsOfScreen = std::move(partsOfScreen);
    }

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void StartFade(bool isShow, float duration);
    engine::Routine Co_ChangeFullScreenAlpha(std::uint64_t serial, bool isShow, float duration);
    engine::Routine Co_PartsOfScreenIconDirecting_Rotation();
    engine::Routine Co_PartsOfScreenIconDirecting_HeartBeat();
    // Stops the running fade; returns the callback that was waiting for it.
    Action StopFade();
    void StopPartsRoutine();

    ScreenInfo _fullOfScreen;
    ScreenInfo _partsOfScreen;
    std::shared_ptr<SimpleLoadingSettings> _settings;
    Action _doneCallback_fullOfScreen;
    engine::Coroutine _coFullOfScreen;
    engine::Coroutine _coPartsOfScreen;
    float _rotZ_partsOfScreenIcon = 0.0f;
    bool _isVisibleFullOfScreen = false;
    bool _isVisiblePartsOfScreen = false;
    // Counts fades: only the newest keeps its handle.
    std::uint64_t _fadeSerial = 0;
};

}  // namespace Velmora::Util
