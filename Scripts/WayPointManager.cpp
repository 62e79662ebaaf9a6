/*
 * Registers the latest manager to awake and draws random positions from its points through a
 * static call.
 */
#include "Scripts/WayPointManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(WayPointManager)

using namespace engine;

Ref<WayPointManager> WayPointManager::_instance;

void WayPointManager::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_wayPoints", _wayPoints);
}

void WayPointManager::Awake() { _instance = Ref<WayPointManager>(this); }

void WayPointManager::OnDestroy() {
    // Only the registered manager clears the reference, so a newer one stays reachable.
    if (_instance.get() == this) _instance = Ref<WayPointManager>();
}

Vector3 WayPointManager::GetRandomPoint() {
    WayPointManager* manager = _instance.get();
    if (manager == nullptr || manager->_wayPoints.empty()) return Vector3::zero();
    // With four points the index must be 0 to 3, so Range has to leave out its upper bound.
    const int i = Random::Range(0, static_cast<int>(manager->_wayPoints.size()));
    Transform* point = manager->_wayPoints[static_cast<std::size_t>(i)].get();
    return point ? point->position() : Vector3::zero();
}
