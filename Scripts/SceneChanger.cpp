/*
 * Initialises analytics, the resolution checker and the global navigator, then loads the title by
 * its scene index; the load comes last so that these calls precede it.
 */
#include "Scripts/SceneChanger.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Analytics.h"
#include "ostrel/ManagerBase.h"
#include "ostrel/Navigator/GlobalNavigator.h"
#include "ostrel/ResolutionChecker.h"

ENGINE_COMPONENT(SceneChanger)

void SceneChanger::Start() {
    engine::Analytics::Initialize();
    Ostrel::Common::ManagerBase<Ostrel::Common::ResolutionChecker>::Init();
    Ostrel::Common::ManagerBase<Ostrel::Common::Navigator::GlobalNavigator>::Init();
    engine::SceneManager::LoadScene(TITLE_SCENE);
}
