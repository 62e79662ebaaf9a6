#pragma once

#include <DetourCrowd.h>

#include <array>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

// A Detour crowd over one navigation mesh, with the query filters of the
// area masks its agents use (one filter slot per distinct mask). Internal to
// the navigation module.
class NavMeshCrowd {
public:
    static constexpr float kMaxAgentRadius = 1.0f;

    NavMeshCrowd(NavMeshData& data, int capacity);
    ~NavMeshCrowd();
    NavMeshCrowd(const NavMeshCrowd&) = delete;
    NavMeshCrowd& operator=(const NavMeshCrowd&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    int capacity() const { return capacity_; }
    int activeCount() const { return active_; }
    NavMeshData& data() const { return data_; }

    // The active agent at index, or null.
    dtCrowdAgent* Agent(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= agents_.size()) return nullptr;
        dtCrowdAgent* agent = agents_[static_cast<std::size_t>(index)];
        return agent->active ? agent : nullptr;
    }
    // Adds an agent at a point on the mesh; -1 when the crowd is full.
    int Add(const Vector3& position, const dtCrowdAgentParams& params);
    void Remove(int index);
    void SetParams(int index, const dtCrowdAgentParams& params);
    void ResetTarget(int index);

    // The filter slot of an area mask, assigned on first use. When all slots
    // hold other masks, the slot of the largest mask inside this one is
    // shared (the agent then avoids a few more areas than asked).
    unsigned char SlotFor(int areaMask);
    const dtQueryFilter& Filter(unsigned char slot) const;
    // Frees the slots of masks no longer in use and refreshes area costs.
    void RetainSlots(const std::vector<int>& masksInUse);

    void Update(float dt);

private:
    NavMeshData& data_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    int active_ = 0;
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> slotMasks_{};
    std::array<bool, DT_CROWD_MAX_QUERY_FILTER_TYPE> slotUsed_{};
    std::vector<dtCrowdAgent*> agents_;  // every slot of the crowd; empty when it is not valid
};

}  // namespace engine
