#pragma once

#include <memory>
#include <string>

#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageItemView.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageSettings.h"
#include "Nimbrel/Util/SimpleTM/Scripts/SimpleToastMessageView.h"

namespace Velmora::Util::STM {

// One toast slot, made on first use from the settings
// "Velmora/SimpleToastMessageSettings" and the template "SimpleToastMessageView",
// kept across scene loads. Without the settings nothing is shown (and each Show
// logs it); once they are loaded a view that failed to load is not retried.
class SimpleToastMessage {
public:
    static constexpr const char* SETTINGS_PATH = "Velmora/SimpleToastMessageSettings";
    static constexpr const char* VIEW_TEMPLATE = "SimpleToastMessageView";

    // An empty message is ignored (no callback).
    static void Show(const std::string& message, SimpleToastMessageItemView::Action doneCallback = nullptr);
    static void SetFont(const std::shared_ptr<engine::Font>& fontAsset,
                        const std::shared_ptr<engine::Material>& fontMaterial);
    // The view of the running engine, or null.
    static SimpleToastMessageView* View();

private:
    class State;
    static State& Init();
};

}  // namespace Velmora::Util::STM
