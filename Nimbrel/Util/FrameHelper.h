#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Nimbrel/Util/BehaviourBase.h"
#include "Nimbrel/Util/ScreenLogPrinter.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Velmora::Util {

// Measures the frame rate every frame by the real-time clock (current,
// lowest, highest and, when asked, a moving average over a fixed number of
// frames), writes it to the screen log's line "FPS" and raises an event when
// the average has moved by one frame per second or more. Frames in which the
// clock did not move are skipped.
//
// Numbers in the line are rounded to one decimal (halves to even) and written
// as the shortest text that reads back as that double: 60, 59.9, 3.4028234663852886e+38.
class FrameHelper {
public:
    using OnChangeFrameAction = engine::Event<float>;

    // The measuring component, on "[FrameHelper]", which survives scene loads.
    class _Comp : public BehaviourBase {
        ENGINE_CLASS(_Comp, BehaviourBase)

    public:
        void Update() override;

        float _temp = 0.0f;
        double _prevRealtimeSinceStartup = 0.0;
        bool _useAvg = false;
        std::vector<float> _avgFpsList;
        int _avgIndex = 0;
        double _sumFps = 0.0;
        bool _wrapped = false;

    private:
        void Average();
    };

    // Stores the averaging settings (read every frame, so a later call takes
    // effect at once) and makes the component once.
    static void Init(bool useAvg, int avgCount);
    // FPS and MaxFPS 0, MinFPS 300.
    static void Clear();
    // Forgets the measurements, the settings and the component (for a new engine, tests).
    static void Reset();

    static OnChangeFrameAction::Token AddOnChangeFrameListener(std::function<void(float)> listener);
    static void RemoveOnChangeFrameListener(OnChangeFrameAction::Token token);
    static void RemoveallOnChangeFrameListeners();

    static bool Visible() { return _visible; }
    static void SetVisible(bool value) { _visible = value; }
    static float FPS() { return _fps; }
    static float MinFPS() { return _minFps; }
    static float MaxFPS() { return _maxFps; }
    static float OldAvgFPS() { return _oldAvgFps; }
    static float AvgFPS() { return _avgFps; }
    static bool ValidAvgFPS() { return _validAvgFps; }

    // "MIN: {0},  MAX: {1},  AVG: {2}" or "MIN: {0},  MAX: {1},  FPS: {2}" with the numbers written as above.
    static std::string Text(bool average, float min, float max, float value);
    static std::string Number(float value);

private:
    static inline engine::Ref<_Comp> _comp;
    static inline bool _useAvg = false;
    static inline int _avgCount = 0;
    static inline OnChangeFrameAction _onChangeFrameAction;
    static inline ScreenLogPrinter::IPrinterHandler* _printer = nullptr;
    static inline bool _visible = true;
    static inline float _fps = 0.0f;
    static inline float _minFps = std::numeric_limits<float>::max();
    static inline float _maxFps = 0.0f;
    static inline float _oldAvgFps = 0.0f;
    static inline float _avgFps = 0.0f;
    static inline bool _validAvgFps = false;
};

}  // namespace Velmora::Util
