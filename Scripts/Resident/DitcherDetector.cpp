/*
 * Tracks which pranksters' colliders are inside a trigger volume: entering stores a collider and
 * prankster pair, leaving erases it by the collider's instance id. Contains looks in that same
 * map, so it runs no physics query.
 */
#include "Scripts/Resident/DitcherDetector.h"

#include "Scripts/Ditcher.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(DitcherDetector)

using namespace engine;

void DitcherDetector::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_type", _type);
}

// A null collider counts as outside.
bool DitcherDetector::Contains(const Collider* collider) const {
    return collider != nullptr && _detectedDitchers.count(collider->GetInstanceID()) != 0;
}

void DitcherDetector::OnTriggerEnter(Collider& other) {
    Ditcher* ditcher = nullptr;
    if (!Ditcher::TryGetDitcher(&other, ditcher)) return;
    // A repeated entry keeps the first pair.
    _detectedDitchers.emplace(other.GetInstanceID(), Entry{Ref<Collider>(&other), Ref<Ditcher>(ditcher)});
}

void DitcherDetector::OnTriggerExit(Collider& other) {
    Ditcher* ditcher = nullptr;
    if (!Ditcher::TryGetDitcher(&other, ditcher)) return;
    _detectedDitchers.erase(other.GetInstanceID());
}
