#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

namespace {
constexpr int kInitialCrowdCapacity = 64;
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (auto& ref : agents_) {
        if (NavMeshAgent* a = ref.get()) {
            a->placement_ = NavMeshAgent::Placement::Detached;
            a->crowdIndex_ = -1;
        }
    }
    for (auto& ref : sources_) {
        if (NavMeshSource* s = ref.get()) s->registered_ = false;
    }
    crowd_.reset();
    data_.reset();
}

NavigationSystem* NavigationSystem::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().GetSystem<NavigationSystem>();
}

void NavigationSystem::OnAfterRoutines() { Step(Time::deltaTime()); }

void NavigationSystem::OnSceneLoaded() { EnsureBuilt(); }

// ---- sources ----

void NavigationSystem::AddSource(NavMeshSource& source) {
    for (const auto& ref : sources_) {
        if (ref.get() == &source) return;
    }
    sources_.emplace_back(&source);
    source.registered_ = true;
    dirty_ = true;
}

void NavigationSystem::RemoveSource(NavMeshSource& source) {
    std::erase_if(sources_, [&](const Ref<NavMeshSource>& ref) { return ref.get() == nullptr || ref.get() == &source; });
    Unwatch(source);
    if (source.registered_) dirty_ = true;
    source.registered_ = false;
}

void NavigationSystem::Unwatch(const NavMeshSource& source) {
    std::erase_if(watched_, [&](const Watched& w) { return w.source == &source; });
}

void NavigationSystem::SetSettings(const NavMeshBuildSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavigationSystem::CheckSourceTransforms() {
    for (const Watched& w : watched_) {
        if (w.object->transform()->version() != w.version) {
            dirty_ = true;
            return;
        }
    }
}

bool NavigationSystem::Build() {
    if (building_) return data_ != nullptr;
    building_ = true;
    dirty_ = false;

    std::erase_if(sources_, [](const Ref<NavMeshSource>& ref) { return ref.get() == nullptr; });
    std::vector<NavMeshSource*> sources;
    for (const auto& ref : sources_) sources.push_back(ref.get());
    // Instance ids give the same order whatever order the sources were enabled in.
    std::sort(sources.begin(), sources.end(),
              [](const NavMeshSource* a, const NavMeshSource* b) { return a->GetInstanceID() < b->GetInstanceID(); });

    std::vector<NavMeshBuilder::Shape> shapes;
    shapes.reserve(sources.size());
    watched_.clear();
    for (NavMeshSource* s : sources) {
        NavMeshBuilder::Shape shape;
        shape.kind = s->kind();
        shape.localToWorld = s->transform()->localToWorldMatrix();
        shape.center = s->center();
        shape.size = s->size();
        shape.area = s->kind() == NavMeshSourceKind::AreaVolume ? s->ResolveArea() : 0;
        shape.vertices = &s->vertices();
        shape.triangles = &s->triangles();
        shape.name = s->Describe();
        watched_.push_back({s, s->gameObject(), s->transform()->version()});
        shapes.push_back(std::move(shape));
    }

    NavMeshBuilder::Result result = NavMeshBuilder::Build(shapes, settings_);
    for (const std::string& w : result.warnings) Debug::LogWarning(w);
    if (!result.error.empty()) Debug::LogError(result.error);

    ++generation_;
    RecreateCrowd(crowd_ ? crowd_->capacity() : kInitialCrowdCapacity, true, std::move(result.data));
    building_ = false;
    return data_ != nullptr;
}

void NavigationSystem::Clear() {
    dirty_ = false;
    ++generation_;
    RecreateCrowd(crowd_ ? crowd_->capacity() : kInitialCrowdCapacity, true, nullptr);
}

void NavigationSystem::EnsureBuilt() {
    if (building_) return;
    if (!dirty_) CheckSourceTransforms();
    if (dirty_) Build();
    if (pending_) PlacePending();
}

// ---- agents ----

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    for (const auto& ref : agents_) {
        if (ref.get() == &agent) return;
    }
    agents_.emplace_back(&agent);
    agent.placement_ = NavMeshAgent::Placement::Pending;
    agent.crowdIndex_ = -1;
    pending_ = true;
    if (!dirty_ && !building_ && data_ != nullptr) Place(agent, agent.transform()->position());
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    Detach(agent);
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& ref) { return ref.get() == nullptr || ref.get() == &agent; });
    agent.placement_ = NavMeshAgent::Placement::Detached;
}

void NavigationSystem::Detach(NavMeshAgent& agent) {
    if (agent.placement_ == NavMeshAgent::Placement::Placed && crowd_) crowd_->Remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hasPath_ = false;
    agent.hasVelocityOverride_ = false;
    ++agent.pathVersion_;
}

bool NavigationSystem::MoveAgent(NavMeshAgent& agent, const Vector3& position) {
    if (data_ == nullptr || !crowd_ || !crowd_->valid()) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(agent.areaMask_);
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!data_->FindNearest(position, NavMeshAgent::kPlacementDistance, filter, ref, nearest)) return false;
    const bool wasPlaced = agent.placement_ == NavMeshAgent::Placement::Placed;
    if (wasPlaced) {
        crowd_->Remove(agent.crowdIndex_);
        agent.crowdIndex_ = -1;
    } else if (crowd_->activeCount() >= crowd_->capacity()) {
        // Full: move everyone onto a larger crowd; this agent is placed there
        // from its transform, then moved below.
        RecreateCrowd(crowd_->capacity() * 2, false, nullptr);
        if (!crowd_ || !crowd_->valid()) return false;
        if (agent.placement_ == NavMeshAgent::Placement::Placed) {
            crowd_->Remove(agent.crowdIndex_);
            agent.crowdIndex_ = -1;
        }
    }
    const unsigned char slot = crowd_->SlotFor(agent.areaMask_);
    const int index = crowd_->Add(nearest, agent.CrowdParams(slot, false));
    if (index < 0) {
        agent.placement_ = NavMeshAgent::Placement::Failed;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.placement_ = NavMeshAgent::Placement::Placed;
    if (agent.updatePosition_) agent.transform()->SetPosition(nearest);
    agent.RecordTransform();
    ++agent.pathVersion_;
    return true;
}

bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    if (MoveAgent(agent, position)) return true;
    agent.placement_ = NavMeshAgent::Placement::Failed;
    agent.crowdIndex_ = -1;
    Debug::LogWarning("Failed to create agent because it is not close enough to the NavMesh ('" + agent.name() +
                      "')");
    return false;
}

void NavigationSystem::PlacePending() {
    // Placing may make a new crowd, which marks everyone pending again and
    // places them itself.
    pending_ = false;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].get();
        if (a != nullptr && a->placement_ == NavMeshAgent::Placement::Pending) Place(*a, a->transform()->position());
    }
}

void NavigationSystem::RecreateCrowd(int capacity, bool replaceData, std::unique_ptr<NavMeshData> data) {
    struct Saved {
        Ref<NavMeshAgent> agent;
        Vector3 position;
        Vector3 velocity;
        bool hadPath;
    };
    std::vector<Saved> saved;
    for (const auto& ref : agents_) {
        NavMeshAgent* a = ref.get();
        if (a == nullptr) continue;
        Saved s{ref, a->transform()->position(), Vector3::zero(), a->hasPath_};
        if (a->placement_ == NavMeshAgent::Placement::Placed && crowd_) {
            if (const dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_)) {
                s.position = navdetail::FromDt(ag->npos);
                s.velocity = navdetail::FromDt(ag->vel);
            }
        }
        a->placement_ = NavMeshAgent::Placement::Pending;
        a->crowdIndex_ = -1;
        pending_ = true;
        saved.push_back(s);
    }
    crowd_.reset();
    if (replaceData) data_ = std::move(data);
    if (data_ != nullptr) crowd_ = std::make_unique<NavMeshCrowd>(*data_, std::max(capacity, static_cast<int>(saved.size())));

    for (const Saved& s : saved) {
        NavMeshAgent* a = s.agent.get();
        if (a == nullptr || a->placement_ != NavMeshAgent::Placement::Pending) continue;
        a->hasPath_ = false;
        if (!Place(*a, s.position)) continue;
        if (dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_)) navdetail::ToDt(s.velocity, ag->vel);
        if (s.hadPath) a->Plan(true);
    }
}

void NavigationSystem::Step(float dt) {
    EnsureBuilt();
    if (!crowd_ || !crowd_->valid() || crowd_->activeCount() == 0 || !(dt > 0.0f)) return;

    std::vector<NavMeshAgent*>& placed = stepPlaced_;
    placed.clear();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].get();
        if (a == nullptr || a->placement_ != NavMeshAgent::Placement::Placed) continue;
        if (!a->SyncFromTransform()) continue;
        placed.push_back(a);
    }
    if (placed.empty()) return;

    std::vector<int>& masks = stepMasks_;
    masks.clear();
    for (const NavMeshAgent* a : placed) {
        if (std::find(masks.begin(), masks.end(), a->areaMask_) == masks.end()) masks.push_back(a->areaMask_);
    }
    crowd_->RetainSlots(masks);

    // Avoidance priorities: an agent whose neighbours are all less important
    // than itself ignores them; they still give way to it.
    std::vector<Vector3>& before = stepBefore_;
    before.resize(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) before[i] = navdetail::FromDt(crowd_->Agent(placed[i]->crowdIndex_)->npos);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        NavMeshAgent* a = placed[i];
        const float range = std::max(a->radius_, 0.01f) * 12.0f;
        bool anyNear = false;
        bool allLess = true;
        for (std::size_t j = 0; j < placed.size() && allLess; ++j) {
            if (j == i) continue;
            const Vector3 d = before[j] - before[i];
            if (std::fabs(d.y) >= (a->height_ + placed[j]->height_) * 0.5f) continue;
            if (d.x * d.x + d.z * d.z > range * range) continue;
            anyNear = true;
            if (placed[j]->avoidancePriority_ <= a->avoidancePriority_) allLess = false;
        }
        crowd_->SetParams(a->crowdIndex_, a->CrowdParams(crowd_->SlotFor(a->areaMask_), anyNear && allLess));
    }

    crowd_->Update(dt);
    ++steps_;

    for (std::size_t i = 0; i < placed.size(); ++i) {
        NavMeshAgent* a = placed[i];
        dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_);
        if (ag == nullptr) continue;
        if (a->hasVelocityOverride_) {
            a->hasVelocityOverride_ = false;
            float target[3];
            navdetail::ToDt(before[i] + a->velocityOverride_ * dt, target);
            ag->corridor.movePosition(target, data_->query(), &crowd_->Filter(ag->params.queryFilterType));
            dtVcopy(ag->npos, ag->corridor.getPos());
            navdetail::ToDt(a->velocityOverride_, ag->vel);
        }
        Transform* t = a->transform();
        if (a->updatePosition_) t->SetPosition(navdetail::FromDt(ag->npos));
        if (a->updateRotation_) {
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            if (flat.sqrMagnitude() > 1e-6f) {
                t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat),
                                                         a->angularSpeed_ * dt));
            }
        }
        a->RecordTransform();
    }
}

}  // namespace engine
