#pragma once

// The project settings the scenes rely on: the navigation area "building"
// (the houses' interiors) and the physics layers with their collision
// matrix. Residents' detection volumes ("Sensor") look only for pranksters;
// bots' board sensors ("PlaceSensor") only for bell boards and hiding places
// ("Place").
class ProjectSettings {
public:
    static constexpr int BUILDING_AREA = 3;
    static constexpr const char* BUILDING_AREA_NAME = "building";
    static constexpr int RESIDENT_LAYER = 8;
    static constexpr const char* RESIDENT_LAYER_NAME = "Resident";
    static constexpr int SENSOR_LAYER = 9;
    static constexpr const char* SENSOR_LAYER_NAME = "Sensor";
    static constexpr int PLACE_LAYER = 10;
    static constexpr const char* PLACE_LAYER_NAME = "Place";
    static constexpr int PLACE_SENSOR_LAYER = 11;
    static constexpr const char* PLACE_SENSOR_LAYER_NAME = "PlaceSensor";

    // Names the area and the layers and sets which layers ignore each other;
    // before any scene is loaded or built.
    static void Apply();
};
