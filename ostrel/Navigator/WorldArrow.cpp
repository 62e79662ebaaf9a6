/*
 * Moves a marker object to a world position and switches it on or off; position and active state
 * live in the engine objects, not here.
 */
#include "ostrel/Navigator/WorldArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Ostrel::Common::Navigator {

engine::Vector3 WorldArrow::WorldPoint() const { return transform()->position(); }
void WorldArrow::SetWorldPoint(const engine::Vector3& point) { transform()->SetPosition(point); }
void WorldArrow::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Ostrel::Common::Navigator

ENGINE_COMPONENT(Ostrel::Common::Navigator::WorldArrow)
