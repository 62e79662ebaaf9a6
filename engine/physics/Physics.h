#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Physics settings and queries. The layer collision matrix, queriesHitTriggers
// and gravity are process settings (they outlive engines); the queries work on
// the current engine's colliders at their transforms' current poses, so they
// see objects moved during Update. Results come in instance-id order.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Collision matrix: every pair of layers collides until told otherwise (symmetric).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that collide with this one, as a mask.
    static int GetLayerCollisionMask(int layer);
    // Rises with every change of the collision matrix.
    static std::uint64_t LayerCollisionVersion() { return matrixVersion_; }

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Stored for code that reads it; nothing falls.
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    // Layer names, the matrix and the query settings back to their defaults.
    static void ResetSettings();

    // Enabled colliders on active objects in layerMask whose shape meets the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's vector (replacing its contents); returns the count.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // The nearest hit along the ray within maxDistance. A ray that starts inside
    // a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // Brings the colliders' shapes up to the current transforms now (queries
    // and the fixed step do this themselves).
    static void SyncTransforms();

private:
    inline static std::uint64_t matrixVersion_ = 1;
};

}  // namespace engine
