#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Scene-wide lighting: the ambient light added to every lit surface, the
// colour a Skybox camera clears to, and the sun used when there is no
// directional Light.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& color);
    static Color skyColor();
    static void SetSkyColor(const Color& color);
    // Direction the default sun shines along (normalised when set).
    static Vector3 defaultLightDirection();
    static void SetDefaultLightDirection(const Vector3& direction);
    static void Reset();
};

}  // namespace engine
