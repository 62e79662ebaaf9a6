/*
 * Names the building navigation area and four physics layers, then narrows the collision matrix
 * around the two sensor layers.
 */
#include "Scripts/ProjectSettings.h"

#include "engine/navigation/NavMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

using namespace engine;

void ProjectSettings::Apply() {
    NavMesh::SetAreaName(BUILDING_AREA, BUILDING_AREA_NAME);
    LayerMask::SetLayerName(RESIDENT_LAYER, RESIDENT_LAYER_NAME);
    LayerMask::SetLayerName(SENSOR_LAYER, SENSOR_LAYER_NAME);
    LayerMask::SetLayerName(PLACE_LAYER, PLACE_LAYER_NAME);
    LayerMask::SetLayerName(PLACE_SENSOR_LAYER, PLACE_SENSOR_LAYER_NAME);
    // The pair with PLACE_SENSOR_LAYER is left to the loop below, which reaches it when layer is
    // 9.
    for (int layer : {SENSOR_LAYER, RESIDENT_LAYER, PLACE_LAYER}) Physics::IgnoreLayerCollision(SENSOR_LAYER, layer);
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != PLACE_LAYER) Physics::IgnoreLayerCollision(PLACE_SENSOR_LAYER, layer);
    }
}
