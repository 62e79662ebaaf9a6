#include "Scripts/PlaceBase.h"

#include "engine/core/FieldVisitor.h"

using namespace engine;

std::unique_ptr<std::map<InstanceId, Ref<PlaceBase>>> PlaceBase::_getPlaceDict;

void PlaceBase::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "_type", _type);
    Field(v, "_col", _col);
}

void PlaceBase::Init() {
    if (!_getPlaceDict) _getPlaceDict = std::make_unique<std::map<InstanceId, Ref<PlaceBase>>>();
    if (_col) {
        auto it = _getPlaceDict->find(_col.id());
        // The first registration wins while its place lives.
        if (it == _getPlaceDict->end() || !it->second) (*_getPlaceDict)[_col.id()] = Ref<PlaceBase>(this);
    }
    OnInit();
}

void PlaceBase::Release() {
    OnRelease();
    if (_getPlaceDict && _col) _getPlaceDict->erase(_col.id());
}

bool PlaceBase::TryGetPlace(const Collider* collider, PlaceBase*& place) {
    place = nullptr;
    if (!_getPlaceDict || collider == nullptr) return false;
    auto it = _getPlaceDict->find(collider->GetInstanceID());
    if (it == _getPlaceDict->end()) return false;
    place = it->second.get();
    return place != nullptr;
}
