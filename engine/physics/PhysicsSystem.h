#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The colliders of one engine and their trigger contacts.
//
// Every fixed step it refreshes the world shapes of colliders whose transform
// changed, finds the overlapping pairs (a broadphase kept between steps, exact
// narrowphase) in which at least one side is a trigger, the layers collide and
// the two colliders do not share a Rigidbody, and sends, in this order:
// OnTriggerExit for pairs that separated, OnTriggerEnter for new pairs (both
// sorted by the two colliders' instance ids), then OnTriggerStay for the other
// overlapping pairs in the order they began. Only the pairs of colliders whose
// shape, layer, trigger flag or body changed are searched again; two unchanged
// colliders overlap as they did. Messages go to every behaviour of
// both colliders' objects, enabled or not, and to the behaviours of the
// nearest ancestor with a Rigidbody when that is another object.
//
// A collider that is disabled, destroyed or loses its active object sends the
// exits of its contacts at that moment, from its OnDisable: a destroyed
// object's behaviours still hear them before their OnDestroy, and the other
// side always does. A contact whose enter was still being delivered exits only
// to the behaviours that heard the enter. A behaviour that was itself asked to
// be destroyed hears nothing more. A collider enabled again while overlapping
// enters again at the next step. Changes of layer, layer matrix, trigger flag,
// shape or body are seen at the next step. Contacts are not continuous: a
// collider that jumps over another between steps meets nothing.
class PhysicsSystem final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;

    PhysicsSystem();
    ~PhysicsSystem() override;

    void OnFixedStep() override;

    // Called by colliders from OnEnable / OnDisable / their destructor.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Drops a collider without messages.
    void Forget(Collider& collider);

    // Brings every changed shape up to the current transforms.
    void SyncTransforms();

    // Queries at the transforms' current poses; results sorted by instance id.
    void OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);
    // The same into a list of its own, valid until the next query.
    const std::vector<Collider*>& OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit& hit);
    // Every hit, nearest first.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    bool hitTriggers, std::vector<RaycastHit>& out);

    std::size_t colliderCount() const { return liveColliders_; }
    // Trigger contacts that have entered and not exited.
    std::size_t contactCount() const;
    bool HasContact(const Collider& a, const Collider& b) const;
    std::uint64_t stepCount() const { return step_; }
    const BroadPhase& broadPhase() const { return broad_; }

private:
    enum class PairState : std::uint8_t { PendingEnter, Entered };
    enum class Message : std::uint8_t { Enter, Stay, Exit };

    static constexpr std::uint64_t NEVER_SEEN = ~std::uint64_t{0};

    // What the step's collider loop reads fills the first cache line; the
    // shape (its type and bounds first) follows, then what is read rarely.
    struct alignas(64) Entry {
        Collider* collider = nullptr;  // null when the slot is free
        const Transform* transform = nullptr;
        std::uint64_t version = 0;
        // Counts recomputations of `shape`; `stepRevision` is the count the last
        // step's pair search saw (NEVER_SEEN: not in it), `broadRevision` the one
        // the broadphase holds.
        std::uint64_t shapeRevision = 0;
        std::uint64_t stepRevision = NEVER_SEEN;
        std::uint64_t bodyGeneration = 0;
        const GameObject* object = nullptr;  // the collider's
        int layer = 0;  // as of the last step
        bool trigger = false;
        bool bodyStale = true;
        CollisionShape shape;
        InstanceId id = 0;
        InstanceId bodyId = 0;
        std::uint64_t chain = 0;  // ancestors' ids, to notice a new parent chain
        Rigidbody* body = nullptr;  // as of the body lookup (alive while the generation holds)
        std::uint64_t broadRevision = NEVER_SEEN;
        // The last step in which its shape, layer or body differed from the step
        // before: only then can its contacts begin or end.
        std::uint64_t changedStep = 0;
        std::vector<std::uint64_t> pairs;  // keys of its contacts
        // Its box in the broadphase: the shape's, grown by a margin, so that
        // small moves stay inside it and need no new search; and the filter
        // it was set with.
        Vector3 fatMin, fatMax;
        int filterLayer = 0;
        bool filterTrigger = false;
        std::uint64_t filterMatrix = 0;  // the collision matrix's version
        bool refitPending = false;  // set in the broadphase since its last pair search
        // The slots whose broadphase boxes touch its own and whose filters let
        // them pair with it: every contact it can have is with one of them.
        std::vector<std::uint32_t> partners;
        // Set when no behaviour of its object (or its body's) heard stays, with
        // what identified their component lists then (count, last one's id).
        struct Deaf {
            const GameObject* object = nullptr;  // null: not known to be deaf
            const GameObject* bodyObject = nullptr;
            int count = 0, bodyCount = 0;
            InstanceId last = 0, bodyLast = 0;
        } deaf;
        // The step and message count at which it was last found deaf: it stays
        // so until a message is sent.
        std::uint64_t deafStep = 0;
        std::uint64_t deafSends = 0;
    };

    struct Pair {
        std::uint64_t key = 0;
        std::uint64_t seq = 0;  // creation number, never reused
        std::uint64_t createdStep = 0;
        std::uint64_t seenStep = 0;
        std::uint32_t slotFirst = 0;
        std::uint32_t slotSecond = 0;
        InstanceId idFirst = 0;  // the lower instance id
        InstanceId idSecond = 0;
        Collider* first = nullptr;
        Collider* second = nullptr;
        PairState state = PairState::PendingEnter;
        bool alive = true;
    };

    struct Receiver {
        Ref<Behaviour> behaviour;
        bool onSecond = false;  // on the second collider's side: hears about the first
    };

    // An exit owed to both sides, or only to those that heard an interrupted enter.
    struct ExitRecord {
        Ref<Collider> first;
        Ref<Collider> second;
        bool heardOnly = false;
        std::vector<Receiver> heard;
    };

    struct Candidate {
        std::uint32_t slotFirst;
        std::uint32_t slotSecond;
        InstanceId idFirst;
        InstanceId idSecond;
    };

    struct EnterInProgress {
        std::uint64_t seq = 0;
        std::vector<Receiver> heard;
    };

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b);

    // True when the entry's shape is as of its transform's current pose and the collider's settings.
    static bool ShapeCurrent(const Entry& e);
    void RefreshShape(Entry& e);
    void RecomputeShape(Entry& e);
    // Looks the body up again; true when it is another one.
    bool RefreshBody(Entry& e);
    // Puts the entry's current shape, layer and trigger flag into the broadphase
    // (nothing to do while the shape is inside its box there and the filter holds).
    void UpdateBroadPhase(std::uint32_t slot);
    void RemoveFromBroadPhase(std::uint32_t slot);
    // Takes the slot out of its partners' lists and empties its own.
    void DropPartners(std::uint32_t slot);
    // The broadphase's pairs of boxes set since the last search, into the partner lists.
    void RefreshPartners();
    void FindContacts();
    void CreatePair(const Candidate& c);
    void RemovePair(std::uint32_t index);
    void CompactPairs();
    void ReleaseSlot(std::uint32_t slot);
    bool PairIs(std::uint64_t key, std::uint64_t seq) const;
    ExitRecord MakeExitRecord(const Pair& p);

    // Pair is read before any callback runs (callbacks may change the pair list).
    void DeliverPair(Message message, const Pair& pair);
    void DrainExits();
    void DeliverExit(ExitRecord& record);
    // False when the collider's last body lookup found none and still holds.
    bool MayHaveBody(std::uint32_t slot) const;
    // True when no behaviour that would hear the collider's stays is there, known
    // cheaply while its body and its objects' components are as they were.
    bool NobodyHearsStay(std::uint32_t slot);
    // stayOnly: only behaviours that still hear OnTriggerStay.
    static void CollectReceivers(Collider& collider, bool onSecond, bool mayHaveBody, bool stayOnly,
                                 std::vector<Receiver>& out);
    void Send(Message message, Behaviour& receiver, Collider& other);

    template <class F>
    void ForEachQueryable(int layerMask, bool hitTriggers, F&& f);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveColliders_ = 0;

    std::vector<Pair> pairs_;  // creation order; dead ones are compacted away at step start
    PairIndex pairIndex_;
    std::size_t deadPairs_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t step_ = 0;
    std::uint64_t sends_ = 0;  // messages sent so far

    std::deque<ExitRecord> pendingExits_;
    EnterInProgress entering_;

    // Every collider with a valid shape, keyed by slot, as of the last step or query.
    BroadPhase broad_;
    std::uint64_t matrixVersion_ = 0;  // the layer collision matrix the broadphase filters hold
    std::vector<BroadPhase::IndexPair> candidates_;
    std::vector<std::uint32_t> refit_;    // slots set in the broadphase since the last pair search
    std::vector<std::uint32_t> changed_;  // the step's changed slots
    std::vector<Candidate> newPairs_;
    std::vector<std::uint32_t> separated_;
    std::vector<Receiver> receivers_;      // DeliverPair's scratch list, empty between deliveries
    std::vector<Receiver> exitReceivers_;  // DeliverExit's
    std::vector<Collider*> queryResults_;  // the queries' scratch list
};

}  // namespace engine
