/*
 * Maintains the static registry that finds a place by its collider: Init adds the place, Release
 * removes it, and TryGetPlace looks it up.
 */
#include "Scripts/PlaceBase.h"

#include "engine/core/FieldVisitor.h"

using namespace engine;

std::unique_ptr<ColliderRegistry<PlaceBase>> PlaceBase::_getPlaceDict;

void PlaceBase::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_type", _type);
    Field(v, "_col", _col);
}

void PlaceBase::Init() {
    if (!_getPlaceDict) _getPlaceDict = std::make_unique<ColliderRegistry<PlaceBase>>();
    _getPlaceDict->Register(_col, this);
    OnInit();
}

void PlaceBase::Release() {
    // The subclass cleans up while the place is still registered, mirroring Init.
    OnRelease();
    if (_getPlaceDict) _getPlaceDict->Unregister(_col, this);
}

bool PlaceBase::TryGetPlace(const Collider* collider, PlaceBase*& place) {
    place = nullptr;
    return _getPlaceDict && _getPlaceDict->TryGet(collider, place);
}
