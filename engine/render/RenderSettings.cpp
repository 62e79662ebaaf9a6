/*
 * Keeps the scene lighting in one static object that the getters copy from and the setters change;
 * Reset assigns a fresh set of defaults.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
struct Settings {
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
    Color sky{0.53f, 0.70f, 0.88f, 1.0f};
    Vector3 sun = Vector3(0.3f, -1.0f, 0.45f).normalized();
};
Settings& State() {
    static Settings s;
    return s;
}
}  // namespace

Color RenderSettings::ambientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { State().ambient = color; }
Color RenderSettings::skyColor() { return State().sky; }
void RenderSettings::SetSkyColor(const Color& color) { State().sky = color; }
Vector3 RenderSettings::defaultLightDirection() { return State().sun; }
void RenderSettings::SetDefaultLightDirection(const Vector3& direction) {
    // A direction of almost no length cannot be normalised sensibly, so it is ignored and the
    // previous sun stays.
    if (direction.sqrMagnitude() > 1e-12f) State().sun = direction.normalized();
}
void RenderSettings::Reset() { State() = Settings{}; }

}  // namespace engine
