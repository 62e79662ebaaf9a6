#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

struct dtCrowdAgent;

namespace engine {

class GameObject;
class NavMeshAgent;
class NavMeshCrowd;
class NavMeshData;
class NavMeshSource;

// Owns the navigation mesh of an engine, rebuilds it when its sources
// changed (after a scene load, or lazily before the next use) and moves the
// agents on a Detour crowd after Update and routines.
class NavigationSystem : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Navigation;

    NavigationSystem();
    ~NavigationSystem() override;

    // The system of the current engine; null when no engine runs.
    static NavigationSystem* Current();

    void OnAfterRoutines() override;
    void OnSceneLoaded() override;

    // Sources.
    void AddSource(NavMeshSource& source);
    void RemoveSource(NavMeshSource& source);
    void MarkDirty() { dirty_ = true; }
    // Builds now; false when the result is empty.
    bool Build();
    // Drops the mesh (agents leave it) until the sources change or Build is called.
    void Clear();
    // Rebuilds when the sources changed, then places waiting agents.
    void EnsureBuilt();
    // The mesh; null when there is none. Call EnsureBuilt first.
    NavMeshData* data() const { return data_.get(); }
    NavMeshCrowd* crowd() const { return crowd_.get(); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings);
    // Counts builds, including ones that produced no mesh.
    int generation() const { return generation_; }
    // Counts crowd steps.
    std::uint64_t stepCount() const { return steps_; }

    // Agents.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Puts the agent on the mesh point nearest to position; on failure the
    // agent is left as it was.
    bool MoveAgent(NavMeshAgent& agent, const Vector3& position);

private:
    friend class NavMeshAgent;

    void CheckSourceTransforms();
    // Drops a source's object from the transforms watched since the last build.
    void Unwatch(const NavMeshSource& source);
    void PlacePending();
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void Detach(NavMeshAgent& agent);
    // Moves every agent onto a new crowd: a larger one, or one on a new mesh
    // when replaceData is set (data may then be null: no mesh).
    void RecreateCrowd(int capacity, bool replaceData, std::unique_ptr<NavMeshData> data);
    void Step(float dt);
    // Readies the crowd update of this frame (a steering one when everyone is
    // set, else none); false when nobody is to be updated.
    bool Steer(const std::vector<NavMeshAgent*>& placed, bool everyone, float dt);
    // Moves the agents left out of the update on at their velocities.
    void Coast(const std::vector<NavMeshAgent*>& placed, float dt);

    struct Near {
        float range = 0.0f;
        bool resting = false;
        bool any = false;      // some agent within range
        bool allLess = true;   // all of them less important
        bool busy = false;     // some agent near that moves or touches it
    };

    // An object of sources and its transform's version at the last build,
    // each object once. Only objects with a registered source are listed
    // (sources leave when disabled), so the objects are alive.
    struct Watched {
        const GameObject* object;
        std::uint64_t version;
    };

    std::vector<Ref<NavMeshSource>> sources_;
    std::vector<Watched> watched_;
    // Transform::changeCount() when the watched transforms were last seen unchanged.
    std::uint64_t checkedChanges_ = ~std::uint64_t{0};
    std::vector<Ref<NavMeshAgent>> agents_;  // in order of enabling
    std::unique_ptr<NavMeshData> data_;
    std::unique_ptr<NavMeshCrowd> crowd_;
    NavMeshBuildSettings settings_;
    bool dirty_ = false;
    bool building_ = false;
    bool pending_ = false;  // some agent may wait to be placed
    int generation_ = 0;
    std::uint64_t steps_ = 0;
    // Step's scratch lists.
    std::vector<NavMeshAgent*> stepPlaced_;
    std::vector<int> stepMasks_;
    std::vector<Vector3> stepBefore_;
    std::vector<dtCrowdAgent*> resting_;  // left out of this frame's update
    std::vector<Near> stepNear_;
    float steerClock_ = 0.0f;
};

}  // namespace engine
