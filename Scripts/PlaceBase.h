#pragma once

#include <map>
#include <memory>

#include "Scripts/ColliderRegistry.h"
#include "Scripts/EPlaceType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class CharacterBase;

// A place a character can enter: a bell board or a hiding place. A static
// registry from collider to place lets any contact tell at once whether it
// touched a place. The registry lives for the process (see ColliderRegistry).
class PlaceBase : public engine::Behaviour {
    ENGINE_CLASS(PlaceBase, engine::Behaviour)
public:
    EPlaceType Type() const { return _type; }

    void Init();
    void Release();
    void Enter(CharacterBase* character) { _Enter(character); }
    void Exit(CharacterBase* character) { _Exit(character); }

    static bool TryGetPlace(const engine::Collider* collider, PlaceBase*& place);

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    virtual void OnInit() {}
    virtual void OnRelease() {}
    virtual void _Enter(CharacterBase* character) = 0;
    virtual void _Exit(CharacterBase* character) = 0;

    EPlaceType _type = EPlaceType::Unknown;
    engine::Ref<engine::Collider> _col;

private:
    static std::unique_ptr<ColliderRegistry<PlaceBase>> _getPlaceDict;
};
