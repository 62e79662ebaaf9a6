/*
 * Keeps a list of the characters inside and works on it every frame. _Enter adds to the list,
 * _Exit restores the scale and removes, and Update draws those standing still to the centre and
 * shrinks them. The list is created on the first entry, so the other methods must allow for it
 * being null.
 */
#include "Scripts/HidingPlace.h"

#include <algorithm>

#include "Scripts/CharacterBase.h"
#include "Scripts/PoseShows.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(HidingPlace)

using namespace engine;

int HidingPlace::HIDE_ANIM_HASH() {
    static const int hash = Animator::StringToHash("Hide");
    return hash;
}

int HidingPlace::HIDING_ANIM_HASH() {
    static const int hash = Animator::StringToHash("is_hiding");
    return hash;
}

void HidingPlace::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_anim", _anim);
}

void HidingPlace::OnInit() {
    // The bush's rustle only shows: nothing reads its pose.
    if (_anim) _anim->SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
}

void HidingPlace::_Enter(CharacterBase* character) {
    if (_anim) _anim->SetTrigger(HIDE_ANIM_HASH());
    if (!_hidingDitchers) _hidingDitchers = std::make_unique<std::vector<Ref<CharacterBase>>>();
    _hidingDitchers->push_back(Ref<CharacterBase>(character));
    // Called after the list has changed, so HidingCount already includes the newcomer.
    if (OnEnter) OnEnter();
}

void HidingPlace::_Exit(CharacterBase* character) {
    if (_hidingDitchers) {
        character->transform()->SetLocalScale(Vector3::one());
        auto it = std::find_if(_hidingDitchers->begin(), _hidingDitchers->end(),
                               [character](const Ref<CharacterBase>& c) { return c.get() == character; });
        // Removes one entry only; a character that entered twice stays listed until its second
        // exit.
        if (it != _hidingDitchers->end()) _hidingDitchers->erase(it);
    }
    if (OnExit) OnExit();
}

void HidingPlace::Update() {
    if (_hidingDitchers) {
        // A character destroyed inside never sends its exit; drop it here.
        std::erase_if(*_hidingDitchers, [](const Ref<CharacterBase>& c) { return !c; });
        const float dt = Time::deltaTime();
        const Vector3 centre = transform()->position();
        const Vector3 hidden(HIDDEN_SCALE, HIDDEN_SCALE, HIDDEN_SCALE);
        for (const Ref<CharacterBase>& ref : *_hidingDitchers) {
            CharacterBase* c = ref.get();
            // A moving character is neither pulled nor shrunk, and keeps the scale it has reached.
            if (c->IsMoving()) continue;
            Transform* tf = c->transform();
            const Vector3 position = tf->position();
            tf->SetPosition(Vector3::MoveTowards(position, Vector3(centre.x, position.y, centre.z), PULL_SPEED * dt));
            // The speed applies to the length of the scale vector: from 1 to 0.25 on three axes is
            // about 1.3, so shrinking takes roughly 0.26 seconds at speed 5.
            tf->SetLocalScale(Vector3::MoveTowards(tf->localScale(), hidden, SHRINK_SPEED * dt));
        }
    }
    if (_anim && PoseShows(*_anim)) _anim->SetBool(HIDING_ANIM_HASH(), _hidingDitchers && !_hidingDitchers->empty());
}
