#pragma once

#include "engine/core/OrderedMap.h"

#include "Scripts/BehaviourBase.h"
#include "Scripts/Resident/EDetectType.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class Ditcher;

// A trigger volume that keeps the pranksters whose colliders are inside it.
// Keyed on the collider's instance id, walked in the order of entry; entries read their objects weakly.
class DitcherDetector : public BehaviourBase {
    ENGINE_CLASS(DitcherDetector, BehaviourBase)
public:
    struct Entry {
        engine::Ref<engine::Collider> collider;
        engine::Ref<Ditcher> ditcher;
    };
    using Map = engine::OrderedMap<engine::InstanceId, Entry>;

    EDetectType Type() const { return _type; }
    const Map& DetectedDitchers() const { return _detectedDitchers; }
    bool Contains(const engine::Collider* collider) const;

    void VisitOwnFields(engine::FieldVisitor& v);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    EDetectType _type = EDetectType::Undefined;
    Map _detectedDitchers;
};
