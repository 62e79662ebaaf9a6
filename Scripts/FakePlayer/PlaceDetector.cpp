/*
 * Keeps the list of places inside a trigger volume up to date from its enter and exit events.
 */
#include "Scripts/FakePlayer/PlaceDetector.h"

#include "Scripts/PlaceBase.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(PlaceDetector)

using namespace engine;

void PlaceDetector::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_type", _type);
}

void PlaceDetector::OnTriggerEnter(Collider& other) {
    PlaceBase* place = nullptr;
    if (!PlaceBase::TryGetPlace(&other, place)) return;
    // Keyed by collider, not place: a place with two colliders has two entries and stays listed
    // until both have left.
    _detectedPlaces.emplace(other.GetInstanceID(), Entry{Ref<Collider>(&other), Ref<PlaceBase>(place)});
}

void PlaceDetector::OnTriggerExit(Collider& other) {
    PlaceBase* place = nullptr;
    if (!PlaceBase::TryGetPlace(&other, place)) return;
    _detectedPlaces.erase(other.GetInstanceID());
}
