/*
 * Enabling starts a routine that switches the followers on after one yield; disabling cancels it
 * and switches them off.
 */
#include "Nimbrel/Util/VisibleFollower.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::VisibleFollower)

namespace Velmora::Util {

void VisibleFollower::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_followers", _followers);
}

void VisibleFollower::OnEnable() { StartCoroutine(Co_Show()); }

void VisibleFollower::OnDisable() {
    // Stopped first, so a show still waiting after a quick enable and disable cannot switch the
    // followers back on.
    StopAllCoroutines();
    SetFollowersActive(false);
}

engine::Routine VisibleFollower::Co_Show() {
    co_yield nullptr;
    SetFollowersActive(true);
}

void VisibleFollower::SetFollowersActive(bool value) {
    for (const auto& follower : _followers) {
        if (engine::GameObject* go = follower.get()) go->SetActive(value);
    }
}

}  // namespace Velmora::Util
