/*
 * Tracks which colliders overlap, sends trigger enter, stay and exit messages, and answers sphere
 * and ray queries. A registered collider owns a slot in entries_ with its cached shape, body,
 * broad-phase box and pair keys; a contact lives in pairs_ and is found through pairIndex_ by its
 * two slots. The fixed step searches only around changed colliders, then delivers exits, enters
 * and stays in that order. Callbacks may unregister colliders in the middle of this, so removed
 * pairs are only marked dead and deliveries recheck what they hold. Queries scan the entries
 * directly and refresh stale shapes on the way, without the broad phase.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Hashes the ids of the ancestors from the parent up to the root, in order. RecomputeShape uses it
// to tell a new parent, which may mean another rigidbody, from a plain move. The object's own id
// is left out, and a root object gives the start value.
std::uint64_t AncestorChain(const Transform* t) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) {
        h ^= static_cast<std::uint64_t>(p->GetInstanceID());
        h *= 1099511628211ull;
    }
    return h;
}

// Compares bits instead of using ==, so a NaN equals itself and does not look like a change on
// each refresh. 0.0 and -0.0 count as different, which costs only a needless update.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Exactly the same shape, bit for bit: every test on it gives the same answer.
bool SameShape(const CollisionShape& a, const CollisionShape& b) {
    return a.type == b.type && std::bit_cast<std::uint32_t>(a.radius) == std::bit_cast<std::uint32_t>(b.radius) &&
           SameBits(a.center, b.center) && SameBits(a.axis[0], b.axis[0]) && SameBits(a.axis[1], b.axis[1]) &&
           SameBits(a.axis[2], b.axis[2]) && SameBits(a.half, b.half) && SameBits(a.p0, b.p0) &&
           SameBits(a.p1, b.p1) && SameBits(a.aabbMin, b.aabbMin) && SameBits(a.aabbMax, b.aabbMax);
}

// Components are only ever added at the end of an object's list, so its
// count and its last component's id change with every addition or removal.
std::pair<int, InstanceId> ComponentsMark(const GameObject& go) {
    const int count = go.componentCount();
    const Component* last = go.GetComponentAtIndex(count - 1);
    // The count alone would miss one removal followed by one addition; the new last id shows it.
    return {count, last != nullptr ? last->GetInstanceID() : 0};
}

bool AnyHearsStay(const GameObject& go) {
    bool any = false;
    go.ForEachComponent([&](Component& c) {
        auto* b = FastCast<Behaviour>(&c);
        if (b != nullptr && b->Hears(Behaviour::kTriggerStay)) any = true;
    });
    return any;
}

// Fills the gap with the last key, so the order of a list is not kept; code that needs an order
// must sort. An absent key is ignored.
void EraseKey(std::vector<std::uint64_t>& keys, std::uint64_t key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return;
    *it = keys.back();
    keys.pop_back();
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
    // Colliders still registered (none after a normal teardown) must not point here.
    for (Entry& e : entries_) {
        if (e.collider != nullptr) e.collider->slot_ = -1;
    }
}

// Puts the smaller slot in the high half, so (5, 2) and (2, 5) give the same key. Slots are reused
// after a release, so a key alone does not identify one contact over time; Pair::seq does.
std::uint64_t PhysicsSystem::Key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// ---- registration ----

void PhysicsSystem::Register(Collider& collider) {
    // Registering twice does nothing; a slot of 0 or more means the collider is already in.
    if (collider.slot_ >= 0) return;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.collider = &collider;
    e.object = collider.gameObject();
    e.id = collider.GetInstanceID();
    e.transform = nullptr;
    // A reused slot still carries values of its former collider. The stale marks here and below
    // force a new body lookup, shape and contact search before any of them is relied on.
    e.bodyStale = true;
    e.shape = CollisionShape();
    e.stepRevision = NEVER_SEEN;
    e.broadRevision = NEVER_SEEN;
    e.changedStep = 0;
    collider.slot_ = static_cast<int>(slot);
    collider.shapeChanged_ = true;
    ++liveColliders_;
}

// The collider's pairs must have been removed before this: clearing the key list does not touch
// pairs_ or the partner sides. The zero id makes the fixed step reject a new pair that was found
// before the release.
void PhysicsSystem::ReleaseSlot(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.collider = nullptr;
    e.object = nullptr;
    e.id = 0;
    e.transform = nullptr;
    e.pairs.clear();
    RemoveFromBroadPhase(slot);
    freeSlots_.push_back(slot);
    --liveColliders_;
}

// Ends the collider's contacts and tells both sides at once. The pairs and the slot are gone
// before the first callback runs, so a callback sees the contact as over and may itself register
// or unregister colliders.
void PhysicsSystem::Unregister(Collider& collider) {
    if (collider.slot_ < 0) return;
    const auto slot = static_cast<std::uint32_t>(collider.slot_);
    // Cleared first, so a nested call for the same collider returns at once.
    collider.slot_ = -1;
    std::vector<std::uint32_t> indices;
    // Indices are gathered up front because RemovePair edits the key list being walked. They stay
    // valid, since removal leaves the dead pair in place.
    for (std::uint64_t key : entries_[slot].pairs) indices.push_back(pairIndex_.Find(key));
    // The key list has no stable order, so exits are sorted by the two instance ids.
    std::sort(indices.begin(), indices.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Pair& pa = pairs_[a];
        const Pair& pb = pairs_[b];
        return pa.idFirst != pb.idFirst ? pa.idFirst < pb.idFirst : pa.idSecond < pb.idSecond;
    });
    for (std::uint32_t i : indices) {
        // A pair still waiting for its enter goes without an exit, as nobody was told of it.
        if (pairs_[i].state == PairState::Entered) pendingExits_.push_back(MakeExitRecord(pairs_[i]));
        RemovePair(i);
    }
    ReleaseSlot(slot);
    // Deliver now, while the collider and its object's behaviours still exist.
    DrainExits();
}

// Removes the collider without sending any message. Exits already queued that name it are dropped
// too, so the other side does not hear of those either.
void PhysicsSystem::Forget(Collider& collider) {
    if (collider.slot_ < 0) return;
    const auto slot = static_cast<std::uint32_t>(collider.slot_);
    collider.slot_ = -1;
    // A copy, because RemovePair erases from the entry's own list.
    std::vector<std::uint64_t> keys = entries_[slot].pairs;
    for (std::uint64_t key : keys) RemovePair(pairIndex_.Find(key));
    const InstanceId id = collider.GetInstanceID();
    std::erase_if(pendingExits_, [id](const ExitRecord& r) { return r.first.id() == id || r.second.id() == id; });
    ReleaseSlot(slot);
}

// ---- pairs ----

void PhysicsSystem::CreatePair(const Candidate& c) {
    Pair p;
    // The key is ordered by slot, while first and second are ordered by instance id, so slotFirst
    // may be the larger slot.
    p.key = Key(c.slotFirst, c.slotSecond);
    p.seq = nextSeq_++;
    p.createdStep = step_;
    p.seenStep = step_;
    p.slotFirst = c.slotFirst;
    p.slotSecond = c.slotSecond;
    p.idFirst = c.idFirst;
    p.idSecond = c.idSecond;
    p.first = entries_[c.slotFirst].collider;
    p.second = entries_[c.slotSecond].collider;
    // The index the pair will have after the push_back below.
    pairIndex_.Set(p.key, static_cast<std::uint32_t>(pairs_.size()));
    entries_[c.slotFirst].pairs.push_back(p.key);
    entries_[c.slotSecond].pairs.push_back(p.key);
    pairs_.push_back(p);
}

// Unlinks the pair from the index and both entries but leaves it in pairs_, so that indices held
// by running loops stay valid. CompactPairs reclaims the place later. Removing a dead pair again
// does nothing.
void PhysicsSystem::RemovePair(std::uint32_t index) {
    Pair& p = pairs_[index];
    if (!p.alive) return;
    p.alive = false;
    pairIndex_.Erase(p.key);
    EraseKey(entries_[p.slotFirst].pairs, p.key);
    EraseKey(entries_[p.slotSecond].pairs, p.key);
    ++deadPairs_;
}

// Moves live pairs down over dead ones, keeping their order, on which the order of stays depends.
// Since it changes indices, it runs only at the start of a step, before any are collected.
void PhysicsSystem::CompactPairs() {
    // Waits until a quarter is dead: of 100 pairs, 24 dead ones give 96 < 100 and are left, 25 are
    // swept.
    if (deadPairs_ == 0 || deadPairs_ * 4 < pairs_.size()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < pairs_.size(); ++r) {
        if (!pairs_[r].alive) continue;
        if (w != r) {
            pairs_[w] = pairs_[r];
            pairIndex_.Set(pairs_[w].key, static_cast<std::uint32_t>(w));
        }
        ++w;
    }
    pairs_.resize(w);
    deadPairs_ = 0;
}

// Tells whether this very contact still exists. The slots may have been reused for a new pair with
// the same key, which has another seq.
bool PhysicsSystem::PairIs(std::uint64_t key, std::uint64_t seq) const {
    const std::uint32_t index = pairIndex_.Find(key);
    return index != PairIndex::kMissing && pairs_[index].seq == seq;
}

// Builds what an exit needs once the pair is gone. If the pair's enter is still being delivered,
// the exit goes only to those already told: with receivers A, B and C, when B's callback ends the
// contact, A and B may hear the exit and C hears neither message.
PhysicsSystem::ExitRecord PhysicsSystem::MakeExitRecord(const Pair& p) {
    ExitRecord r;
    r.first = Ref<Collider>(p.first);
    r.second = Ref<Collider>(p.second);
    if (p.seq == entering_.seq) {
        r.heardOnly = true;
        r.heard = entering_.heard;
        // Ends the enter record, so DeliverPair does not take it for its own when the callback
        // returns.
        entering_.seq = 0;
    }
    return r;
}

// Walks the whole list, because it still holds dead pairs and pairs whose enter has not been sent.
std::size_t PhysicsSystem::contactCount() const {
    std::size_t n = 0;
    for (const Pair& p : pairs_) n += p.alive && p.state == PairState::Entered ? 1 : 0;
    return n;
}

bool PhysicsSystem::HasContact(const Collider& a, const Collider& b) const {
    if (a.slot_ < 0 || b.slot_ < 0) return false;
    const std::uint32_t index =
        pairIndex_.Find(Key(static_cast<std::uint32_t>(a.slot_), static_cast<std::uint32_t>(b.slot_)));
    // No check of alive is needed: RemovePair takes the key out of the index. A pair still waiting
    // for its enter does not count.
    return index != PairIndex::kMissing && pairs_[index].state == PairState::Entered;
}

// ---- shapes ----

bool PhysicsSystem::ShapeCurrent(const Entry& e) {
    const Collider* c = e.collider;
    const Transform* t = c->transform();
    // The transform pointer is compared as well as its version, as another transform could have
    // the same version number.
    return t == e.transform && t->version() == e.version && !c->shapeChanged_;
}

void PhysicsSystem::RefreshShape(Entry& e) {
    if (ShapeCurrent(e)) return;
    RecomputeShape(e);
}

void PhysicsSystem::RecomputeShape(Entry& e) {
    Collider* c = e.collider;
    const Transform* t = c->transform();
    e.transform = t;
    e.version = t->version();
    c->shapeChanged_ = false;
    CollisionShape shape = c->WorldShape();
    // A box with an infinite or NaN corner is swapped for a default shape, so the collider does
    // not stay behind at its last good pose.
    if (!Finite(shape.aabbMin) || !Finite(shape.aabbMax)) shape = CollisionShape();
    // A transform set to the pose it had (an animator's write) moves nothing.
    if (!SameShape(shape, e.shape)) {
        e.shape = shape;
        // The step and the broad phase each remember the revision they last handled, so one rise
        // reaches both, whichever runs first.
        ++e.shapeRevision;
    }
    // Checked even when the shape is the same, since a new parent can keep the world pose and
    // still bring another rigidbody.
    std::uint64_t chain = AncestorChain(t);
    if (chain != e.chain) {
        e.chain = chain;
        e.bodyStale = true;
    }
}

// Looks the attached rigidbody up again only after a reparent or when the generation shows that
// bodies came or went. Returns true only if the body's id changed, with 0 standing for no body; a
// repeated lookup with the same result is no change.
bool PhysicsSystem::RefreshBody(Entry& e) {
    const std::uint64_t generation = Rigidbody::Generation();
    if (!e.bodyStale && e.bodyGeneration == generation) return false;
    Rigidbody* body = e.collider->attachedRigidbody();
    const InstanceId before = e.bodyId;
    e.bodyId = body != nullptr ? body->GetInstanceID() : 0;
    e.body = body;
    e.bodyGeneration = generation;
    e.bodyStale = false;
    return e.bodyId != before;
}

// Puts the collider's box into the broad phase, widened by a margin so that small moves need no
// new search. Nothing is done while the exact box stays inside the widened one and layer, trigger
// flag and matrix are as before.
void PhysicsSystem::UpdateBroadPhase(std::uint32_t slot) {
    Entry& e = entries_[slot];
    // Recorded before the early returns, so SyncTransforms does not come back for a revision that
    // needed no new box.
    e.broadRevision = e.shapeRevision;
    if (!e.shape.valid()) {
        RemoveFromBroadPhase(slot);
        return;
    }
    const int layer = e.object->layer();
    const bool trigger = e.collider->isTrigger();
    const std::uint64_t matrix = Physics::LayerCollisionVersion();
    const Vector3& lo = e.shape.aabbMin;
    const Vector3& hi = e.shape.aabbMax;
    if (broad_.Contains(slot) && layer == e.filterLayer && trigger == e.filterTrigger && matrix == e.filterMatrix &&
        e.fatMin.x <= lo.x && e.fatMin.y <= lo.y && e.fatMin.z <= lo.z && hi.x <= e.fatMax.x &&
        hi.y <= e.fatMax.y && hi.z <= e.fatMax.z) {
        return;
    }
    BroadPhase::Filter filter;
    // A layer out of range gets no bit and ignores nothing, and the test keeps it out of the
    // shift, which is undefined for such counts.
    const bool known = layer >= 0 && layer < LayerMask::kLayerCount;
    filter.layerBit = known ? 1u << layer : 0u;
    // GetLayerCollisionMask gives the layers that collide; the inverse is the ignored row again.
    filter.ignores = known ? ~static_cast<std::uint32_t>(Physics::GetLayerCollisionMask(layer)) : 0u;
    filter.solid = !trigger;
    // A margin of half a unit and a sixteenth of the largest side: a walking
    // character crosses it in several steps, a large sensor's is larger. A
    // larger one makes fewer searches but more pairs to test.
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    // A box of 1 by 2 by 1 gets 0.5 + 0.125 = 0.625 on each side, one with a largest side of 40
    // gets 3.
    const float margin = 0.5f + 0.0625f * side;
    const Vector3 grow(margin, margin, margin);
    e.fatMin = lo - grow;
    e.fatMax = hi + grow;
    // Near the float limit the margin can overflow to infinity; the exact box is used then.
    if (!Finite(e.fatMin) || !Finite(e.fatMax)) {
        e.fatMin = lo;
        e.fatMax = hi;
    }
    e.filterLayer = layer;
    e.filterTrigger = trigger;
    e.filterMatrix = matrix;
    broad_.Set(slot, e.fatMin, e.fatMax, filter);
    // The flag keeps a slot in refit_ once, however often its box is set before the next search.
    if (!e.refitPending) {
        e.refitPending = true;
        refit_.push_back(slot);
    }
}

void PhysicsSystem::RemoveFromBroadPhase(std::uint32_t slot) {
    if (!broad_.Contains(slot)) return;
    broad_.Remove(slot);
    // Must follow each removal, or other entries would go on listing a slot that may soon hold
    // another collider.
    DropPartners(slot);
}

// Partner lists are symmetric, so the slot is taken out of each partner's list before its own is
// cleared. The cost grows with the length of those lists.
void PhysicsSystem::DropPartners(std::uint32_t slot) {
    for (std::uint32_t other : entries_[slot].partners) {
        std::vector<std::uint32_t>& list = entries_[other].partners;
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) continue;
        *it = list.back();
        list.pop_back();
    }
    entries_[slot].partners.clear();
}

// Finds the near neighbours of the boxes set since the last call, including those set by
// SyncTransforms between steps. All old links are dropped before the search; doing both slot by
// slot would wipe links just found.
void PhysicsSystem::RefreshPartners() {
    // The pairs of a box set again are all found again; those of two boxes left alone hold.
    for (std::uint32_t slot : refit_) {
        entries_[slot].refitPending = false;
        DropPartners(slot);
    }
    refit_.clear();
    broad_.FindPairs(candidates_);
    for (const auto& [a, b] : candidates_) {
        entries_[a].partners.push_back(b);
        entries_[b].partners.push_back(a);
    }
}

// Refreshes shapes and boxes without looking for contacts. stepRevision is left alone, so the next
// fixed step still sees the collider as changed and tests its pairs.
void PhysicsSystem::SyncTransforms() {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (e.collider == nullptr) continue;
        RefreshShape(e);
        if (e.broadRevision != e.shapeRevision) UpdateBroadPhase(slot);
    }
}

// ---- the step ----

void PhysicsSystem::FindContacts() {
    const std::uint64_t matrix = Physics::LayerCollisionVersion();
    // A changed matrix marks all colliders as changed, because any resting pair may now be allowed
    // or forbidden.
    const bool matrixChanged = matrix != matrixVersion_;
    matrixVersion_ = matrix;
    // Only colliders that changed since the last step are searched again; the
    // contacts among the others hold as they are.
    const std::uint64_t generation = Rigidbody::Generation();  // no body comes or goes in this loop
    changed_.clear();
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (e.collider == nullptr) continue;
        if (!ShapeCurrent(e)) RecomputeShape(e);
        // Evaluated ahead of the skip test below, so the stored body is current even for colliders
        // that did not move.
        const bool newBody = (e.bodyStale || e.bodyGeneration != generation) && RefreshBody(e);
        const int layer = e.object->layer();
        const bool trigger = e.collider->isTrigger();
        if (!matrixChanged && e.stepRevision == e.shapeRevision && layer == e.layer && trigger == e.trigger &&
            !newBody) {
            continue;
        }
        // This stamp is read twice later: to avoid testing a pair from both sides, and to tell a
        // separated pair from one that was not tested.
        e.changedStep = step_;
        e.stepRevision = e.shapeRevision;
        e.layer = layer;
        e.trigger = trigger;
        UpdateBroadPhase(slot);
        changed_.push_back(slot);
    }
    RefreshPartners();
    // Pairs with a changed collider whose layers collide and of which one is a trigger.
    newPairs_.clear();
    for (std::uint32_t s : changed_) {
        for (std::uint32_t other : entries_[s].partners) {
            // A pair of two changed colliders is looked at from the lower slot.
            if (other < s && entries_[other].changedStep == step_) continue;
            const std::uint32_t sa = std::min(s, other);
            const std::uint32_t sb = std::max(s, other);
            const Entry& a = entries_[sa];
            const Entry& b = entries_[sb];
            // Colliders of one body do not touch each other. The test for 0 is needed, or two
            // colliders without a body would count as sharing one.
            if (a.bodyId != 0 && a.bodyId == b.bodyId) continue;
            // Partners only have overlapping widened boxes; the exact shapes decide.
            if (!CollisionShape::Overlap(a.shape, b.shape)) continue;
            const std::uint32_t index = pairIndex_.Find(Key(sa, sb));
            if (index != PairIndex::kMissing) {
                // The stamp keeps the contact alive. A known pair that fails a test above, or is
                // no longer a partner, keeps its old stamp and is ended by OnFixedStep.
                pairs_[index].seenStep = step_;
            } else if (a.id < b.id) {
                // The lower instance id goes first, which fixes the message order independently of
                // slot reuse.
                newPairs_.push_back({sa, sb, a.id, b.id});
            } else {
                newPairs_.push_back({sb, sa, b.id, a.id});
            }
        }
    }
}

// Runs one step: find contacts, end the separated ones, then begin the new ones and repeat the
// lasting ones. Messages start only after the search is complete, so what a callback moves is
// noticed in the next step.
void PhysicsSystem::OnFixedStep() {
    ++step_;
    CompactPairs();
    FindContacts();

    // Exits of separated pairs.
    separated_.clear();
    for (std::uint32_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || p.seenStep == step_) continue;
        // Two unchanged colliders overlap as they did.
        if (entries_[p.slotFirst].changedStep == step_ || entries_[p.slotSecond].changedStep == step_) {
            separated_.push_back(i);
        } else {
            // Neither side was searched, so the missing stamp says nothing; the pair is stamped
            // here for the stay pass.
            p.seenStep = step_;
        }
    }
    std::sort(separated_.begin(), separated_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Pair& pa = pairs_[a];
        const Pair& pb = pairs_[b];
        return pa.idFirst != pb.idFirst ? pa.idFirst < pb.idFirst : pa.idSecond < pb.idSecond;
    });
    for (std::uint32_t i : separated_) {
        // All separated pairs are removed before the first exit is sent, so a callback that asks
        // for contacts finds none of them.
        if (pairs_[i].state == PairState::Entered) pendingExits_.push_back(MakeExitRecord(pairs_[i]));
        RemovePair(i);
    }
    DrainExits();

    // Enters of new pairs, created in id order so that stays follow it too.
    std::sort(newPairs_.begin(), newPairs_.end(), [](const Candidate& a, const Candidate& b) {
        return a.idFirst != b.idFirst ? a.idFirst < b.idFirst : a.idSecond < b.idSecond;
    });
    // Splits the list: pairs from here on get their enter now and their first stay in the next
    // step.
    const std::size_t firstNew = pairs_.size();
    for (const Candidate& c : newPairs_) {
        // An exit callback may have removed one of them.
        if (entries_[c.slotFirst].id != c.idFirst || entries_[c.slotSecond].id != c.idSecond) continue;
        CreatePair(c);
    }
    const std::size_t endNew = pairs_.size();
    // The pairs all exist before the first enter is sent. If a callback unregisters a collider,
    // its waiting pairs die and are skipped here, without an enter or an exit.
    for (std::size_t i = firstNew; i < endNew; ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || p.state != PairState::PendingEnter) continue;
        // Set before the delivery, so that a contact ended by one of these callbacks owes an exit
        // to those who heard it.
        p.state = PairState::Entered;
        DeliverPair(Message::Enter, p);
    }

    // Stays of the pairs that began before this step.
    auto deaf = [this](std::uint32_t slot) {
        const Entry& e = entries_[slot];
        // The stamp is tested here first to save the call for a collider that shares many pairs.
        return (e.deafStep == step_ && e.deafSends == sends_) || NobodyHearsStay(slot);
    };
    for (std::size_t i = 0; i < firstNew; ++i) {
        const Pair& p = pairs_[i];
        if (!p.alive || p.state != PairState::Entered || p.seenStep != step_) continue;
        // Both sides must be deaf, as either may hold the only behaviour that listens.
        if (deaf(p.slotFirst) && deaf(p.slotSecond)) continue;
        DeliverPair(Message::Stay, p);
    }
}

// ---- messages ----

void PhysicsSystem::Send(Message message, Behaviour& receiver, Collider& other) {
    // Counted before the call: a callback may change anything, so results stamped with the old
    // count, such as deafness, no longer hold.
    ++sends_;
    try {
        switch (message) {
            case Message::Enter:
                receiver.OnTriggerEnter(other);
                break;
            case Message::Stay:
                receiver.OnTriggerStay(other);
                break;
            case Message::Exit:
                receiver.OnTriggerExit(other);
                break;
        }
    } catch (...) {
        // One failing callback is logged and the remaining receivers still get their message.
        Debug::LogException(std::current_exception());
    }
}

// Answers false only when the last lookup found no body and nothing it rests on has changed; any
// doubt gives true. That saves the walk to the body for the many colliders without one.
bool PhysicsSystem::MayHaveBody(std::uint32_t slot) const {
    const Entry& e = entries_[slot];
    if (e.bodyId != 0 || e.bodyStale || e.bodyGeneration != Rigidbody::Generation()) return true;
    // Reparented since the body was looked up?
    const Transform* t = e.collider->transform();
    return t != e.transform || t->version() != e.version;
}

// Tells whether a stay to this collider would reach nobody, at two levels of caching. Within a
// step the stamp answers until a message is sent; across steps the component marks answer until a
// component is added or removed. False may just mean that the cached body is out of date, and the
// delivery then looks for itself.
bool PhysicsSystem::NobodyHearsStay(std::uint32_t slot) {
    Entry& e = entries_[slot];
    // Nothing can have changed since it was found deaf without a message sent.
    if (e.deafStep == step_ && e.deafSends == sends_) return true;
    const GameObject* go = e.collider->gameObject();
    if (go == nullptr) return true;
    // The body of the last lookup, while nothing it depends on changed.
    const Transform* t = e.collider->transform();
    if (e.bodyStale || e.bodyGeneration != Rigidbody::Generation() || t != e.transform || t->version() != e.version) {
        return false;
    }
    // A body on the collider's own object adds no second object to scan.
    const GameObject* bodyGo = e.body != nullptr && e.body->gameObject() != go ? e.body->gameObject() : nullptr;
    const auto [count, last] = ComponentsMark(*go);
    const auto [bodyCount, bodyLast] = bodyGo != nullptr ? ComponentsMark(*bodyGo) : std::pair<int, InstanceId>{0, 0};
    Entry::Deaf& d = e.deaf;
    // A behaviour that stopped hearing never hears again: only new components can.
    if (d.object != go || d.bodyObject != bodyGo || d.count != count || d.last != last || d.bodyCount != bodyCount ||
        d.bodyLast != bodyLast) {
        if (AnyHearsStay(*go) || (bodyGo != nullptr && AnyHearsStay(*bodyGo))) {
            // go is not null here, so a null object matches nothing and the next call scans again.
            // Only deafness is remembered, since a listener can stop hearing.
            d.object = nullptr;
            return false;
        }
        d = {go, bodyGo, count, bodyCount, last, bodyLast};
    }
    e.deafStep = step_;
    e.deafSends = sends_;
    return true;
}

// Lists the behaviours on the collider's object, then those on its body's object if that is
// another one. onSecond records the side, from which the delivery picks the opposite collider as
// argument. References are stored because a callback may destroy a later receiver.
void PhysicsSystem::CollectReceivers(Collider& collider, bool onSecond, bool mayHaveBody, bool stayOnly,
                                     std::vector<Receiver>& out) {
    GameObject* go = collider.gameObject();
    if (go == nullptr) return;
    // A "stay" goes only to behaviours that may do something with it.
    auto add = [&](Component& c) {
        auto* b = FastCast<Behaviour>(&c);
        if (b != nullptr && (!stayOnly || b->Hears(Behaviour::kTriggerStay))) {
            out.push_back({Ref<Behaviour>(b), onSecond});
        }
    };
    go->ForEachComponent(add);
    if (!mayHaveBody) return;
    Rigidbody* body = collider.attachedRigidbody();
    // With the body on the same object, its behaviours would get the message twice.
    if (body == nullptr || body->gameObject() == go) return;
    body->gameObject()->ForEachComponent(add);
}

// Sends an enter or stay to both sides, those of the first collider before those of the second.
// The receivers are collected before the first callback, so a behaviour added meanwhile waits for
// a later message.
void PhysicsSystem::DeliverPair(Message message, const Pair& pair) {
    const std::uint64_t key = pair.key;
    const std::uint64_t seq = pair.seq;
    Collider& first = *pair.first;
    Collider& second = *pair.second;
    // The step's scratch list; a delivery from inside a callback finds it taken and uses its own.
    std::vector<Receiver> receivers = std::move(receivers_);
    receivers.clear();
    const bool stayOnly = message == Message::Stay;
    CollectReceivers(first, false, MayHaveBody(pair.slotFirst), stayOnly, receivers);
    CollectReceivers(second, true, MayHaveBody(pair.slotSecond), stayOnly, receivers);
    if (!receivers.empty()) {
        Ref<Collider> firstRef(&first);
        Ref<Collider> secondRef(&second);
        if (message == Message::Enter) {
            // From here MakeExitRecord can recognise this contact as half announced.
            entering_.seq = seq;
            entering_.heard.clear();
        }
        for (const Receiver& r : receivers) {
            // A callback removed the contact: its exit went to those that heard the enter.
            if (!PairIs(key, seq)) break;
            Behaviour* b = r.behaviour.get();
            if (b == nullptr || b->IsDestroyPending()) continue;
            Collider* other = r.onSecond ? firstRef.get() : secondRef.get();
            if (other == nullptr) break;
            // Recorded before the call, so a receiver whose own callback ends the contact is among
            // those owed the exit.
            if (message == Message::Enter) entering_.heard.push_back(r);
            Send(message, *b, *other);
        }
        // Another seq means an exit has already taken the record over.
        if (message == Message::Enter && entering_.seq == seq) {
            entering_.seq = 0;
            entering_.heard.clear();
        }
    }
    receivers.clear();
    receivers_ = std::move(receivers);
}

void PhysicsSystem::DrainExits() {
    // Callbacks may owe more exits (nested drains take from the same queue).
    while (!pendingExits_.empty()) {
        // Moved out of the queue before delivery, since a callback may add to the queue or drain
        // it and would invalidate a reference to its front.
        ExitRecord record = std::move(pendingExits_.front());
        pendingExits_.pop_front();
        DeliverExit(record);
    }
}

// Sends the exit of a contact whose pair is already gone, using only what the record holds.
// Receivers come from the saved list after a broken-off enter, otherwise from the objects as they
// are now.
void PhysicsSystem::DeliverExit(ExitRecord& record) {
    // The scratch list; a nested delivery finds it taken and uses its own.
    std::vector<Receiver> receivers = std::move(exitReceivers_);
    receivers.clear();
    if (record.heardOnly) {
        receivers = std::move(record.heard);
    } else {
        // The body is looked up in any case: the slot may be released or reused by now, so
        // MayHaveBody cannot be asked.
        if (Collider* f = record.first.get()) CollectReceivers(*f, false, true, false, receivers);
        if (Collider* s = record.second.get()) CollectReceivers(*s, true, true, false, receivers);
    }
    for (const Receiver& r : receivers) {
        Behaviour* b = r.behaviour.get();
        if (b == nullptr || b->IsDestroyPending()) continue;
        Collider* other = r.onSecond ? record.first.get() : record.second.get();
        // This side's partner is gone, but the receivers of the other side may still have theirs,
        // so the loop goes on.
        if (other == nullptr) continue;
        Send(Message::Exit, *b, *other);
    }
    receivers.clear();
    exitReceivers_ = std::move(receivers);
}

// ---- queries ----

template <class F>
void PhysicsSystem::ForEachQueryable(int layerMask, bool hitTriggers, F&& f) {
    const auto mask = static_cast<std::uint32_t>(layerMask);
    for (Entry& e : entries_) {
        const Collider* c = e.collider;
        if (c == nullptr) continue;
        // Layers outside [0, 31] are in no mask.
        const auto layer = static_cast<std::uint32_t>(e.object->layer());
        // The cast folds both bounds into one test: layer -1 becomes 4294967295 and fails like 32
        // does, before the shift.
        if (layer >= LayerMask::kLayerCount || ((mask >> layer) & 1u) == 0) continue;
        if (!hitTriggers && c->isTrigger()) continue;
        // Done after the cheap filters, so colliders outside the mask cost no shape work. The
        // broad phase is not updated here; its older revision makes the next sync or step do that.
        if (!ShapeCurrent(e)) RecomputeShape(e);
        if (e.shape.valid()) f(e);
    }
}

void PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                                  std::vector<Collider*>& out) {
    // Emptied before the input is checked, so a bad query leaves no old results behind.
    out.clear();
    // Written as a negation so that a NaN radius fails too; a radius of 0 is allowed and tests a
    // point.
    if (!(radius >= 0.0f) || !Finite(center) || !std::isfinite(radius)) return;
    const CollisionShape query = CollisionShape::Sphere(center, radius);
    // Layers and poses are read as they are now; the box test first.
    ForEachQueryable(layerMask, hitTriggers, [&](Entry& e) {
        const CollisionShape& s = e.shape;
        // The comparisons are strict, so boxes that just touch go on to the exact test.
        if (s.aabbMin.x > query.aabbMax.x || query.aabbMin.x > s.aabbMax.x || s.aabbMin.y > query.aabbMax.y ||
            query.aabbMin.y > s.aabbMax.y || s.aabbMin.z > query.aabbMax.z || query.aabbMin.z > s.aabbMax.z) {
            return;
        }
        if (CollisionShape::Overlap(query, s)) out.push_back(e.collider);
    });
    // Entries are visited in slot order, which depends on reuse; sorting by id makes the result
    // repeatable.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

// The returned list belongs to the system and is overwritten by the next call, so callers must
// copy what they keep.
const std::vector<Collider*>& PhysicsSystem::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                          bool hitTriggers) {
    OverlapSphere(center, radius, layerMask, hitTriggers, queryResults_);
    return queryResults_;
}

void PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                               bool hitTriggers, std::vector<RaycastHit>& out) {
    out.clear();
    // A direction shorter than about 1e-10 cannot be normalized reliably and gives no hits. An
    // infinite maxDistance is accepted, a NaN or negative one is not.
    if (!Finite(origin) || !Finite(direction) || direction.sqrMagnitude() < 1e-20f || std::isnan(maxDistance) ||
        maxDistance < 0.0f) {
        return;
    }
    // With unit length, distances are in world units: (0, 0, 5) reports the same distance as (0,
    // 0, 1).
    const Vector3 dir = direction.normalized();
    ForEachQueryable(layerMask, hitTriggers, [&](Entry& e) {
        float distance = 0.0f;
        Vector3 normal;
        if (!e.shape.Raycast(origin, dir, maxDistance, distance, normal)) return;
        out.push_back({origin + dir * distance, normal, distance, e.collider});
    });
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // Equal distances fall back to the id, so the nearest hit does not depend on slot order.
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Collects and sorts all hits, then takes the first, so it agrees with RaycastAll on ties. On a
// miss, hit keeps its former value.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            bool hitTriggers, RaycastHit& hit) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
