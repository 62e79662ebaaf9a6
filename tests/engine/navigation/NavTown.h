#pragma once

// A generated town for navigation tests and benchmarks: flat ground and
// houses made of four walls with a door gap in the front (-z) wall and an
// interior volume of the area "building".

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshSource.h"

namespace navtown {

constexpr float kWallThickness = 0.3f;
constexpr float kWallHeight = 3.0f;

struct House {
    engine::Vector3 center;
    float width = 8.0f;
    float depth = 8.0f;
    float doorWidth = 2.0f;  // 0: no door

    // Inside the walls (x-z), shrunk by margin.
    bool Inside(const engine::Vector3& p, float margin = 0.0f) const {
        const float hx = width * 0.5f - kWallThickness * 0.5f - margin;
        const float hz = depth * 0.5f - kWallThickness * 0.5f - margin;
        return p.x > center.x - hx && p.x < center.x + hx && p.z > center.z - hz && p.z < center.z + hz;
    }
    // Within the outer face of the walls (x-z), grown by margin.
    bool Covers(const engine::Vector3& p, float margin = 0.0f) const {
        const float hx = width * 0.5f + kWallThickness * 0.5f + margin;
        const float hz = depth * 0.5f + kWallThickness * 0.5f + margin;
        return p.x > center.x - hx && p.x < center.x + hx && p.z > center.z - hz && p.z < center.z + hz;
    }
    engine::Vector3 interior() const { return center; }
    // On the street in front of the door.
    engine::Vector3 doorstep(float distance = 2.0f) const {
        return {center.x, 0.0f, center.z - depth * 0.5f - distance};
    }
};

inline engine::NavMeshSource* AddBox(engine::GameObject* go, engine::NavMeshSourceKind kind,
                                     const engine::Vector3& center, const engine::Vector3& size,
                                     const std::string& area = "Walkable") {
    auto* s = go->AddComponent<engine::NavMeshSource>();
    s->SetKind(kind);
    s->SetCenter(center);
    s->SetSize(size);
    s->SetArea(area);
    return s;
}

// Ground of width x depth centred on the origin, its top at y = 0.
inline engine::GameObject* MakeGround(float width, float depth) {
    engine::GameObject* go = engine::GameObject::Create("Ground");
    AddBox(go, engine::NavMeshSourceKind::Walkable, {0.0f, -0.5f, 0.0f}, {width, 1.0f, depth});
    return go;
}

// The walls and the interior volume are boxes of one object placed at the house centre.
inline engine::GameObject* MakeHouse(const House& h, const std::string& name = "House") {
    using engine::NavMeshSourceKind;
    using engine::Vector3;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(h.center);
    const float y = kWallHeight * 0.5f;
    const float t = kWallThickness;
    AddBox(go, NavMeshSourceKind::Obstacle, {0.0f, y, h.depth * 0.5f}, {h.width + t, kWallHeight, t});
    AddBox(go, NavMeshSourceKind::Obstacle, {-h.width * 0.5f, y, 0.0f}, {t, kWallHeight, h.depth + t});
    AddBox(go, NavMeshSourceKind::Obstacle, {h.width * 0.5f, y, 0.0f}, {t, kWallHeight, h.depth + t});
    if (h.doorWidth <= 0.0f) {
        AddBox(go, NavMeshSourceKind::Obstacle, {0.0f, y, -h.depth * 0.5f}, {h.width + t, kWallHeight, t});
    } else {
        const float segment = (h.width + t - h.doorWidth) * 0.5f;
        const float offset = h.doorWidth * 0.5f + segment * 0.5f;
        AddBox(go, NavMeshSourceKind::Obstacle, {-offset, y, -h.depth * 0.5f}, {segment, kWallHeight, t});
        AddBox(go, NavMeshSourceKind::Obstacle, {offset, y, -h.depth * 0.5f}, {segment, kWallHeight, t});
    }
    AddBox(go, NavMeshSourceKind::AreaVolume, {0.0f, 1.0f, 0.0f}, {h.width - t, 2.5f, h.depth - t}, "building");
    return go;
}

// A 100 x 100 town with rows x columns houses on a regular grid, doors facing -z.
inline std::vector<House> MakeTown(int rows, int columns, float groundSize = 100.0f) {
    MakeGround(groundSize, groundSize);
    std::vector<House> houses;
    const float spacingX = groundSize / static_cast<float>(columns);
    const float spacingZ = groundSize / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            House h;
            h.center = {-groundSize * 0.5f + spacingX * (static_cast<float>(c) + 0.5f), 0.0f,
                        -groundSize * 0.5f + spacingZ * (static_cast<float>(r) + 0.5f)};
            h.width = spacingX * 0.55f;
            h.depth = spacingZ * 0.55f;
            h.doorWidth = 2.0f;
            MakeHouse(h, "House" + std::to_string(houses.size()));
            houses.push_back(h);
        }
    }
    return houses;
}

}  // namespace navtown
