#pragma once

#include <functional>
#include <memory>

#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingSettings.h"
#include "Nimbrel/Util/SimpleLoading/Scripts/SimpleLoadingView.h"

namespace Velmora::Util {

// The loading cover, made on first use from the template "SimpleLoadingView"
// and the settings "Velmora/SimpleLoadingSettings" (defaults when missing), kept
// across scene loads. Without a view the fades call back at once.
class SimpleLoading {
public:
    static constexpr const char* FOLDER_SETTINGS = "Velmora";
    static constexpr const char* FILE_SETTINGS = "SimpleLoadingSettings";
    static constexpr const char* VIEW_TEMPLATE = "SimpleLoadingView";

    static bool IsVisibleFullOfScreen();
    static bool IsVisiblePartsOfScreen();
    static void ShowFullOfScreen(SimpleLoadingView::Action doneCallback);
    static void HideFullOfScreen(SimpleLoadingView::Action doneCallback);
    static void ShowPartsOfScreen();
    static void HidePartsOfScreen();

    // The view of the running engine, or null (made by any call above).
    static SimpleLoadingView* View();

private:
    class State;
    static State& Init();
    static void InitSettings(State& state);
    static void InitView(State& state);
};

}  // namespace Velmora::Util
