#pragma once

#include <functional>

namespace Tarvick::Util {

// Views made from their template for one use and destroyed after it.
class TemporaryViewHelper {
public:
    static constexpr const char* FADE_VIEW_PATH = "Util/FadeView";

    // One fade on a new fade view at the root; `callback`, then the view is
    // destroyed (unless the callback already took it, for example by loading a
    // scene). Without the template: an error and no callback.
    static void ShowFade(bool fadeIn, float duration, std::function<void()> callback);
};

}  // namespace Tarvick::Util
