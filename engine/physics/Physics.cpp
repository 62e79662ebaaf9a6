/*
 * Holds the process-wide physics settings and forwards spatial queries to the current engine's
 * physics system. The settings sit in one static object, apart from the matrix version, which
 * rises whenever the layer matrix is written so that the physics step knows to recheck its
 * contacts. Queries resolve the trigger option against the global setting and then pass their
 * arguments on; the system checks them. They need a current engine, while the settings do not.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

// Process settings: they outlive engines.
struct Settings {
    std::array<std::uint32_t, LayerMask::kLayerCount> ignored{};  // bit b of row a: a and b do not collide
    bool queriesHitTriggers = true;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
};

// Built on first use, so code that runs during static initialization can already read or change
// the settings.
Settings& State() {
    static Settings settings;
    return settings;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

bool HitTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    // UseGlobal is read at each call, so a changed setting applies from the next query on.
    return State().queriesHitTriggers;
}

// Outside the settings: a reset is a change too.

PhysicsSystem& System() { return Engine::Current().GetSystem<PhysicsSystem>(); }

}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Debug::LogError("Physics.IgnoreLayerCollision: layer numbers must be between 0 and 31 (got " +
                        std::to_string(layer1) + ", " + std::to_string(layer2) + ")");
        return;
    }
    auto& rows = State().ignored;
    // The step compares this number with the one it last saw and then searches all colliders
    // again. Without the rise, resting colliders would keep contacts that the new matrix forbids.
    ++matrixVersion_;
    const auto a = static_cast<std::size_t>(layer1);
    const auto b = static_cast<std::size_t>(layer2);
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: ignoring layers 2 and 5 sets bit 5
        // in row 2 and bit 2 in row 5. Equal layers set the same bit twice.
        rows[a] |= 1u << layer2;
        rows[b] |= 1u << layer1;
    } else {
        rows[a] &= ~(1u << layer2);
        rows[b] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A bad layer number counts as not ignored here, yet GetLayerCollisionMask gives it an empty
    // mask.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return ((State().ignored[static_cast<std::size_t>(layer1)] >> layer2) & 1u) != 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // Rows store what is ignored, so the inverse is what collides: an untouched row of 0 gives -1,
    // all 32 layers.
    return static_cast<int>(~State().ignored[static_cast<std::size_t>(layer)]);
}

bool Physics::queriesHitTriggers() { return State().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool value) { State().queriesHitTriggers = value; }

Vector3 Physics::gravity() { return State().gravity; }

void Physics::SetGravity(const Vector3& value) { State().gravity = value; }


void Physics::ResetSettings() {
    State() = Settings();
    ++matrixVersion_;
    LayerMask::ResetLayerNames();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction queryTriggers) {
    // One allocation of the exact size (none when nothing is found).
    const std::vector<Collider*>& found = System().OverlapSphere(position, radius, layerMask, HitTriggers(queryTriggers));
    // The system's list is reused by the next query of this kind, so the caller gets a copy of its
    // own.
    return std::vector<Collider*>(found.begin(), found.end());
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction queryTriggers) {
    // Fills the caller's vector directly, so its capacity is reused between calls and the system's
    // shared list stays untouched.
    System().OverlapSphere(position, radius, layerMask, HitTriggers(queryTriggers), results);
    return static_cast<int>(results.size());
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction queryTriggers) {
    // Runs the full search and sort; it does not stop at the first collider found.
    return !System().OverlapSphere(position, radius, layerMask, HitTriggers(queryTriggers)).empty();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    // Only receives the hit; this overload reports just whether there was one.
    RaycastHit hit;
    return System().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(queryTriggers), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggers) {
    return System().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(queryTriggers), hitInfo);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction queryTriggers) {
    return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction queryTriggers) {
    std::vector<RaycastHit> out;
    System().RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, HitTriggers(queryTriggers), out);
    return out;
}

void Physics::SyncTransforms() { System().SyncTransforms(); }

}  // namespace engine
