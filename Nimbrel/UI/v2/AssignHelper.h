#pragma once

#include "Nimbrel/UI/v2/IClickEventable.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Velmora::UIv2 {

// The one view that currently receives clicks. A view that is an engine object
// is held weakly: once it is destroyed the slot reads as empty.
class AssignHelper {
public:
    // Logs and returns false for a null view (the mounted one stays); otherwise
    // replaces the mounted view.
    static bool MountUI(IClickEventable* script);
    // Clears the slot when `script` is the mounted view; otherwise nothing.
    static void UnmountUI(IClickEventable* script);
    // The mounted view, or null.
    static IClickEventable* MountedScript();

private:
    static inline IClickEventable* _mountedScript = nullptr;
    // Set when the mounted view is an engine object: tells whether it still lives.
    static inline engine::Ref<engine::Object> _mountedObject;
    static inline bool _isObject = false;
};

}  // namespace Velmora::UIv2
