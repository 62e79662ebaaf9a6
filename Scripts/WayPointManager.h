#pragma once

#include <vector>

#include "Scripts/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// The scene's way points; hands out a random one to wandering bots.
class WayPointManager : public BehaviourBase {
    ENGINE_CLASS(WayPointManager, BehaviourBase)
public:
    // A random way point's current position; the origin without a manager or points.
    static engine::Vector3 GetRandomPoint();
    static WayPointManager* Instance() { return _instance.get(); }

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::Transform>> _wayPoints;

    static engine::Ref<WayPointManager> _instance;
};
