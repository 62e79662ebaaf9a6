/*
 * Offers the places now inside a volume to the bot, which tells its volumes apart by their type.
 * Trigger events fill and empty the map; readers get it by const reference and cannot change it.
 */
#pragma once

#include "engine/core/OrderedMap.h"

#include "Scripts/BehaviourBase.h"
#include "Scripts/Resident/EDetectType.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class PlaceBase;

// A bot's sensor volume: the places whose colliders overlap it.
class PlaceDetector : public BehaviourBase {
    ENGINE_CLASS(PlaceDetector, BehaviourBase)
public:
    struct Entry {
        engine::Ref<engine::Collider> collider;
        // May be null when read later, so users test it first.
        engine::Ref<PlaceBase> place;
    };
    using Map = engine::OrderedMap<engine::InstanceId, Entry>;

    EDetectType Type() const { return _type; }
    const Map& DetectedPlaces() const { return _detectedPlaces; }

    void VisitOwnFields(engine::FieldVisitor& v);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    EDetectType _type = EDetectType::Undefined;
    Map _detectedPlaces;
};
