#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A light. The renderer lights every lit material with the first enabled
// directional light (its forward is the light's direction) plus the ambient
// light of RenderSettings; point and spot lights are kept but not drawn.
class Light : public Behaviour {
    ENGINE_CLASS(Light, Behaviour)
public:
    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
};

}  // namespace engine

ENGINE_ENUM(engine::LightType, {0, "Spot"}, {1, "Directional"}, {2, "Point"});
