#pragma once

#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// Deep copies of object trees through the reflected fields (Object::Instantiate).
class ObjectCloner {
public:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    static GameObject* Clone(GameObject& original, Transform* parent, bool worldSpace, std::optional<Pose> pose);
};

}  // namespace engine
