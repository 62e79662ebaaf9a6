/*
 * Keeps agents in a Detour crowd and shares the crowd's query filter slots out among their area
 * masks. Agents are known by their crowd index, and the calls that take one look it up through
 * Agent(), so an index out of range or of an inactive agent does nothing. If the set-up fails,
 * crowd_ stays null and agents_ empty: adding then gives -1, and removing and updating have no
 * effect. Filter() has no such check and needs a valid crowd.
 */
#include "engine/navigation/NavMeshCrowd.h"

#include <algorithm>
#include <bit>

#include "engine/core/Debug.h"

namespace engine {

NavMeshCrowd::NavMeshCrowd(NavMeshData& data, int capacity) : data_(data), capacity_(capacity) {
    crowd_ = dtAllocCrowd();
    if (crowd_ == nullptr || !crowd_->init(capacity, kMaxAgentRadius, data.mesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        Debug::LogError("NavMeshAgent: cannot set up the agent crowd");
        return;
    }
    // One avoidance quality for everyone (the "good" preset of the Detour samples).
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &params);
    agents_.resize(static_cast<std::size_t>(capacity));
    // The pointers stay good for the crowd's whole life, since init allocates the agent array
    // once. Agent() can therefore hand out writable agents.
    for (int i = 0; i < capacity; ++i) agents_[static_cast<std::size_t>(i)] = crowd_->getEditableAgent(i);
}

NavMeshCrowd::~NavMeshCrowd() { dtFreeCrowd(crowd_); }

int NavMeshCrowd::Add(const Vector3& position, const dtCrowdAgentParams& params) {
    if (crowd_ == nullptr) return -1;
    float pos[3];
    navdetail::ToDt(position, pos);
    const int index = crowd_->addAgent(pos, &params);
    if (index >= 0) ++active_;
    return index;
}

void NavMeshCrowd::Remove(int index) {
    if (Agent(index) == nullptr) return;
    crowd_->removeAgent(index);
    --active_;
}

void NavMeshCrowd::SetParams(int index, const dtCrowdAgentParams& params) {
    if (Agent(index) != nullptr) crowd_->updateAgentParameters(index, &params);
}

void NavMeshCrowd::ResetTarget(int index) {
    if (Agent(index) != nullptr) crowd_->resetMoveTarget(index);
}

unsigned char NavMeshCrowd::SlotFor(int areaMask) {
    const std::size_t count = slotMasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (slotUsed_[i] && slotMasks_[i] == areaMask) return static_cast<unsigned char>(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (slotUsed_[i]) continue;
        slotUsed_[i] = true;
        slotMasks_[i] = areaMask;
        if (crowd_ != nullptr) *crowd_->getEditableFilter(static_cast<int>(i)) = NavMeshData::MakeFilter(areaMask);
        return static_cast<unsigned char>(i);
    }
    std::size_t best = 0;
    int bestBits = -1;
    // A mask qualifies when it has no bit outside the wanted one, and the one with the most bits
    // wins. Wanted 0111 with slots 0011, 0001 and 1011: the first wins with two bits, and the last
    // is passed over because of its fourth bit.
    const unsigned wanted = NavMeshData::FlagsOf(areaMask);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned have = NavMeshData::FlagsOf(slotMasks_[i]);
        const int bits = std::popcount(have);
        if ((have & ~wanted) == 0 && bits > bestBits) {
            best = i;
            bestBits = bits;
        }
    }
    Debug::LogWarning("NavMeshAgent: more than 16 different area masks are in use; mask " +
                      std::to_string(areaMask) + " shares the filter of mask " + std::to_string(slotMasks_[best]));
    return static_cast<unsigned char>(best);
}

const dtQueryFilter& NavMeshCrowd::Filter(unsigned char slot) const { return *crowd_->getFilter(slot); }

// A mask still in use keeps its slot number, so agents that already carry that number stay right.
// Its filter is made anew because the area costs may have changed since.
void NavMeshCrowd::RetainSlots(const std::vector<int>& masksInUse) {
    for (std::size_t i = 0; i < slotMasks_.size(); ++i) {
        if (!slotUsed_[i]) continue;
        if (std::find(masksInUse.begin(), masksInUse.end(), slotMasks_[i]) == masksInUse.end()) {
            slotUsed_[i] = false;
        } else if (crowd_ != nullptr) {
            *crowd_->getEditableFilter(static_cast<int>(i)) = NavMeshData::MakeFilter(slotMasks_[i]);
        }
    }
}

void NavMeshCrowd::Update(float dt) {
    if (crowd_ != nullptr && active_ > 0) crowd_->update(dt, nullptr);
}

}  // namespace engine
