/*
 * Keeps the navigation mesh in step with its sources and moves the agents over it. Changes to
 * sources set dirty_, and EnsureBuilt turns however many there were into one Build, which replaces
 * the mesh and carries the agents over to a new crowd. An agent goes from Pending to Placed, with
 * a crowd index, or to Failed. Step takes in the agents' transforms, steers through the crowd at a
 * limited rate, coasts in the frames between and writes the results back. The crowd refers to the
 * mesh, so it must be dropped before the mesh is.
 */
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
// Agent slots of the first crowd; MoveAgent doubles the number when they run out.
constexpr int kInitialCrowdCapacity = 64;
constexpr float kSteerRate = 30.0f;  // crowd steerings per second
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // Agents and sources may outlive the system, so they are told that they no longer belong to
    // one.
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
    // References whose source has been destroyed are swept out along the way.
    std::erase_if(sources_, [&](const Ref<NavMeshSource>& ref) { return ref.get() == nullptr || ref.get() == &source; });
    // watched_ holds plain object pointers, which CheckSourceTransforms follows. They must go
    // before the object can be destroyed.
    Unwatch(source);
    if (source.registered_) dirty_ = true;
    source.registered_ = false;
}

void NavigationSystem::Unwatch(const NavMeshSource& source) {
    // Its other sources are watched again by the build its removal asks for.
    const GameObject* object = source.gameObject();
    std::erase_if(watched_, [&](const Watched& w) { return w.object == object; });
}

void NavigationSystem::SetSettings(const NavMeshBuildSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavigationSystem::CheckSourceTransforms() {
    // No transform has changed since they were last seen as built.
    const std::uint64_t changes = Transform::changeCount();
    if (changes == checkedChanges_) return;
    for (const Watched& w : watched_) {
        // On a mismatch checkedChanges_ is left as it was, so the objects are compared again after
        // the build has stored their new versions. It moves on once they all match.
        if (w.object->transform()->version() != w.version) {
            dirty_ = true;
            return;
        }
    }
    checkedChanges_ = changes;
}

bool NavigationSystem::Build() {
    // A call that arrives while a build is running returns at once instead of starting another
    // inside it.
    if (building_) return data_ != nullptr;
    building_ = true;
    // Cleared before the sources are read: a change reported during the build sets it again and
    // leads to another build, where clearing it at the end would lose that change.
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
        // The shape borrows the source's own lists, so the source must stay alive and unedited
        // until the builder returns.
        shape.vertices = &s->vertices();
        shape.triangles = &s->triangles();
        shape.name = s->Describe();
        const GameObject* object = s->gameObject();
        // Sources on the same object share its transform, so one entry does for them.
        if (std::none_of(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.object == object; })) {
            watched_.push_back({object, s->transform()->version()});
        }
        shapes.push_back(std::move(shape));
    }

    NavMeshBuilder::Result result = NavMeshBuilder::Build(shapes, settings_);
    for (const std::string& w : result.warnings) Debug::LogWarning(w);
    if (!result.error.empty()) Debug::LogError(result.error);

    // Counted up after a failed build too, since the data held before is replaced either way.
    ++generation_;
    RecreateCrowd(crowd_ ? crowd_->capacity() : kInitialCrowdCapacity, true, std::move(result.data));
    building_ = false;
    return data_ != nullptr;
}

// Drops the mesh but keeps the sources and the watched transforms, so the system stays without a
// mesh until a source is changed or moved.
void NavigationSystem::Clear() {
    dirty_ = false;
    ++generation_;
    RecreateCrowd(crowd_ ? crowd_->capacity() : kInitialCrowdCapacity, true, nullptr);
}

void NavigationSystem::EnsureBuilt() {
    if (building_) return;
    // The transforms matter only when no rebuild is due yet. The order here counts: pending agents
    // must be placed on the new mesh, not on the one about to be replaced.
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
    // Placed at once only on a mesh that is up to date. Otherwise the agent stays Pending until
    // the next EnsureBuilt.
    if (!dirty_ && !building_ && data_ != nullptr) Place(agent, agent.transform()->position());
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    Detach(agent);
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& ref) { return ref.get() == nullptr || ref.get() == &agent; });
    agent.placement_ = NavMeshAgent::Placement::Detached;
}

void NavigationSystem::Detach(NavMeshAgent& agent) {
    // The crowd slot is given back before the index is forgotten; without the index it could not
    // be freed.
    if (agent.placement_ == NavMeshAgent::Placement::Placed && crowd_) crowd_->Remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.hasPath_ = false;
    agent.hasVelocityOverride_ = false;
    ++agent.pathVersion_;
}

// Puts an agent at the nearest mesh point by taking it out of the crowd and adding it again. The
// point is looked up before anything is changed, so a position too far from the mesh returns false
// and leaves a placed agent where it is.
bool NavigationSystem::MoveAgent(NavMeshAgent& agent, const Vector3& position) {
    if (data_ == nullptr || !crowd_ || !crowd_->valid()) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(agent.areaMask_);
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!data_->FindNearest(position, NavMeshAgent::kPlacementDistance, filter, ref, nearest)) return false;
    const bool wasPlaced = agent.placement_ == NavMeshAgent::Placement::Placed;
    // Giving up its own slot first means that a placed agent can be moved even when the crowd is
    // full.
    if (wasPlaced) {
        crowd_->Remove(agent.crowdIndex_);
        agent.crowdIndex_ = -1;
    } else if (crowd_->activeCount() >= crowd_->capacity()) {
        // Full: move everyone onto a larger crowd; this agent is placed there
        // from its transform, then moved below.
        RecreateCrowd(crowd_->capacity() * 2, false, nullptr);
        if (!crowd_ || !crowd_->valid()) return false;
        // The new crowd has already added this agent at its old position. That entry must go, or
        // the agent would be in the crowd twice.
        if (agent.placement_ == NavMeshAgent::Placement::Placed) {
            crowd_->Remove(agent.crowdIndex_);
            agent.crowdIndex_ = -1;
        }
    }
    // Asked for only now, because slots belong to a crowd and the crowd may just have been
    // replaced.
    const unsigned char slot = crowd_->SlotFor(agent.areaMask_);
    const int index = crowd_->Add(nearest, agent.CrowdParams(slot, false));
    if (index < 0) {
        agent.placement_ = NavMeshAgent::Placement::Failed;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.placement_ = NavMeshAgent::Placement::Placed;
    if (agent.updatePosition_) agent.transform()->SetPosition(nearest);
    // Comes after SetPosition so that it takes in the position just written.
    agent.RecordTransform();
    ++agent.pathVersion_;
    return true;
}

bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    if (MoveAgent(agent, position)) return true;
    // Failed rather than Pending, so that PlacePending does not try again and repeat the warning
    // in every frame. A new crowd makes the agent Pending once more.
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
    // The placement is read afresh for each agent, as an earlier Place may have made a new crowd
    // and placed the later ones already.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].get();
        if (a != nullptr && a->placement_ == NavMeshAgent::Placement::Pending) Place(*a, a->transform()->position());
    }
}

// Replaces the crowd and, when replaceData is set, the mesh too, while agents keep their position
// and velocity where they can. With replaceData false the data argument is ignored and the crowd
// is made over the same mesh.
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
                // The crowd's position is preferred to the transform's, because an agent with
                // updatePosition_ off does not write its position there.
                s.position = navdetail::FromDt(ag->npos);
                s.velocity = navdetail::FromDt(ag->vel);
            }
        }
        // Failed agents become Pending as well, which gives them another try on the new mesh.
        a->placement_ = NavMeshAgent::Placement::Pending;
        a->crowdIndex_ = -1;
        pending_ = true;
        saved.push_back(s);
    }
    // The old crowd points into the old mesh, so it has to be destroyed before data_ is replaced.
    crowd_.reset();
    if (replaceData) data_ = std::move(data);
    // Room for every saved agent comes first: a capacity of 64 with 70 agents gives 70.
    if (data_ != nullptr) crowd_ = std::make_unique<NavMeshCrowd>(*data_, std::max(capacity, static_cast<int>(saved.size())));

    for (const Saved& s : saved) {
        NavMeshAgent* a = s.agent.get();
        if (a == nullptr || a->placement_ != NavMeshAgent::Placement::Pending) continue;
        a->hasPath_ = false;
        if (!Place(*a, s.position)) continue;
        // A newly added agent starts at rest, so its velocity is put back after placing.
        if (dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_)) navdetail::ToDt(s.velocity, ag->vel);
        // The old path went with the old crowd, so it is planned again from the new place, and
        // only for agents that had one.
        if (s.hadPath) a->Plan(true);
    }
}

void NavigationSystem::Step(float dt) {
    EnsureBuilt();
    // The negated comparison stops a NaN time step as well as a paused game with 0. Steer divides
    // by dt, so it must be above 0.
    if (!crowd_ || !crowd_->valid() || crowd_->activeCount() == 0 || !(dt > 0.0f)) return;

    std::vector<NavMeshAgent*>& placed = stepPlaced_;
    placed.clear();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i].get();
        if (a == nullptr || a->placement_ != NavMeshAgent::Placement::Placed) continue;
        // An agent whose sync reports false sits out this step.
        if (!a->SyncFromTransform()) continue;
        placed.push_back(a);
    }
    if (placed.empty()) return;

    std::vector<Vector3>& before = stepBefore_;
    before.resize(placed.size());
    // Taken after the sync, so that the difference at the end is this step's own movement and not
    // a move made through the transform.
    for (std::size_t i = 0; i < placed.size(); ++i) before[i] = navdetail::FromDt(crowd_->Agent(placed[i]->crowdIndex_)->npos);

    // The crowd steers kSteerRate times a second; in the frames between, the
    // agents move on at their velocities.
    steerClock_ += dt;
    // The small allowance keeps rounding from delaying a steering by a frame: at 60 frames a
    // second, two frames should make up 1/30.
    const bool everyone = steerClock_ + 1e-4f >= 1.0f / kSteerRate;
    // The remainder is dropped. At 50 frames a second the clock reads 0.02, then 0.04, so steering
    // comes every second frame, 25 times a second.
    if (everyone) steerClock_ = 0.0f;
    // The crowd advances by this frame's time alone, because Coast has already moved the agents in
    // the frames before.
    if (Steer(placed, everyone, dt)) crowd_->Update(dt);
    // Must come before the next lookup, since Agent() gives null for an inactive agent. On frames
    // without steering the list is empty.
    for (dtCrowdAgent* ag : resting_) ag->active = true;
    Coast(placed, dt);
    ++steps_;

    for (std::size_t i = 0; i < placed.size(); ++i) {
        NavMeshAgent* a = placed[i];
        dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_);
        if (ag == nullptr) continue;
        // The override lasts one step and replaces what the crowd did: its target is counted from
        // the position before the step, not from where the crowd moved the agent.
        if (a->hasVelocityOverride_) {
            a->hasVelocityOverride_ = false;
            float target[3];
            navdetail::ToDt(before[i] + a->velocityOverride_ * dt, target);
            ag->corridor.movePosition(target, data_->query(), &crowd_->Filter(ag->params.queryFilterType));
            // The corridor keeps the move on the mesh, so its position may fall short of the
            // target and is the one to take.
            dtVcopy(ag->npos, ag->corridor.getPos());
            navdetail::ToDt(a->velocityOverride_, ag->vel);
        }
        Transform* t = a->transform();
        const Vector3 now = navdetail::FromDt(ag->npos);
        // A resting agent's transform still holds what was written last.
        const bool same = now.x == before[i].x && now.y == before[i].y && now.z == before[i].z &&
                          t->version() == a->writtenVersion_;
        if (a->updatePosition_ && !same) t->SetPosition(now);
        if (a->updateRotation_) {
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            // Below a speed of 0.001 there is no reliable direction to face, and the rotation
            // stays. Above it the turn is limited: an angularSpeed_ of 120 with a dt of 0.02 gives
            // at most 2.4.
            if (flat.sqrMagnitude() > 1e-6f) {
                t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat),
                                                         a->angularSpeed_ * dt));
            }
        }
        a->RecordTransform();
    }
}

// Prepares a steering: sorts out who may rest, then sets the parameters of the others. Returns
// whether the crowd needs an update, which is false between steerings and when everyone rests. The
// caller must make the agents in resting_ active again afterwards.
bool NavigationSystem::Steer(const std::vector<NavMeshAgent*>& placed, bool everyone, float dt) {
    resting_.clear();
    for (NavMeshAgent* a : placed) a->coasting_ = !everyone;
    if (!everyone) return false;

    std::vector<int>& masks = stepMasks_;
    masks.clear();
    for (const NavMeshAgent* a : placed) {
        if (std::find(masks.begin(), masks.end(), a->areaMask_) == masks.end()) masks.push_back(a->areaMask_);
    }
    // Unused slots are freed before SlotFor is called below, so that a new mask finds room before
    // it has to share.
    crowd_->RetainSlots(masks);

    const std::vector<Vector3>& before = stepBefore_;
    const std::size_t n = placed.size();
    float maxRange = 0.0f;
    std::vector<Near>& near = stepNear_;
    near.assign(n, Near{});
    for (std::size_t i = 0; i < n; ++i) {
        const NavMeshAgent* a = placed[i];
        const dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_);
        near[i].range = a->NeighbourRange();
        // At rest means no target, no override waiting, walking on the mesh and a velocity of
        // exactly 0.
        near[i].resting = ag->targetState == DT_CROWDAGENT_TARGET_NONE && !a->hasVelocityOverride_ &&
                          ag->state == DT_CROWDAGENT_STATE_WALKING && ag->vel[0] == 0.0f && ag->vel[1] == 0.0f &&
                          ag->vel[2] == 0.0f;
        maxRange = std::max(maxRange, near[i].range);
    }
    // Each pair once: who sees whom, and who may rest out of this step: an
    // agent with no path at rest, whose neighbours all rest too, without
    // touching it. Resting agents leave the update (they would not move), so
    // they cost nothing; nobody that moves is near enough to miss them.
    for (std::size_t i = 0; i < n; ++i) {
        const NavMeshAgent* a = placed[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const NavMeshAgent* b = placed[j];
            const Vector3 d = before[j] - before[i];
            // Agents on different floors do not count as neighbours: with heights of 2 and 2, a
            // vertical gap of 2 or more parts them.
            if (std::fabs(d.y) >= (a->height_ + b->height_) * 0.5f) continue;
            const float flat = d.x * d.x + d.z * d.z;
            // The longest range of all, not the pair's own, bounds the test. An agent with a short
            // range may be seen by a mover with a longer one, and must then not be left out.
            if (flat > maxRange * maxRange) continue;
            // Radii of 0.5 and 0.5 count as touching below 1.05. Two resting agents that close
            // stay in the update, where the crowd can push them apart.
            const float apart = a->radius_ + b->radius_ + 0.05f;
            const bool disturbs = flat < apart * apart;
            if (!near[j].resting || disturbs) near[i].busy = true;
            if (!near[i].resting || disturbs) near[j].busy = true;
            if (flat <= near[i].range * near[i].range) {
                near[i].any = true;
                // A lower number is more important, and equal ones count as equals. With
                // priorities 10 and 50 the first may ignore the second but not the reverse; with
                // 50 and 50 neither ignores the other.
                if (b->avoidancePriority_ <= a->avoidancePriority_) near[i].allLess = false;
            }
            if (flat <= near[j].range * near[j].range) {
                near[j].any = true;
                if (a->avoidancePriority_ <= b->avoidancePriority_) near[j].allLess = false;
            }
        }
    }
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        NavMeshAgent* a = placed[i];
        dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_);
        // The time since the last steering: what Coast has added up, plus this frame.
        const float since = a->unsteered_ + dt;
        a->unsteered_ = 0.0f;
        if (near[i].resting && !near[i].busy) {
            resting_.push_back(ag);
            continue;
        }
        any = true;
        // Avoidance priorities: an agent whose neighbours are all less important
        // than itself ignores them; they still give way to it.
        dtCrowdAgentParams p = a->CrowdParams(crowd_->SlotFor(a->areaMask_), near[i].any && near[i].allLess);
        // Alone, an agent follows its path: there is nobody to steer around.
        // Near the end it keeps avoidance, whose choice among a few
        // velocities brings it fully to rest.
        const float slowDown = p.radius * 2.0f;
        // With a radius of 0.5, arriving begins less than 1 from the target.
        const bool arriving = ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                              dtVdist2DSqr(ag->npos, ag->corridor.getTarget()) < slowDown * slowDown;
        // Changes this copy alone; the next steering starts from CrowdParams again, so avoidance
        // returns as soon as somebody is near.
        if (!near[i].any && !arriving) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        // The velocity may change as much as in all the frames since the last steering.
        p.maxAcceleration *= since / dt;
        // The crowd limits the change of velocity to acceleration times its dt. After one coasted
        // frame of equal length, since / dt is 2: an acceleration of 8 is passed as 16, which over
        // one frame allows what 8 would over two.
        crowd_->SetParams(a->crowdIndex_, p);
    }
    // Left out of the update (so not seen by the others, none of which is near enough to care).
    for (dtCrowdAgent* ag : resting_) ag->active = false;
    return any;
}

// Moves agents on at their last velocity in frames without steering, and keeps their corridors in
// step so that the next steering starts from the right place.
void NavigationSystem::Coast(const std::vector<NavMeshAgent*>& placed, float dt) {
    for (NavMeshAgent* a : placed) {
        if (!a->coasting_) continue;
        // Added before the checks below, so that a frame in which the agent does not move still
        // counts towards its next steering.
        a->unsteered_ += dt;
        // Step applies the override itself; moving here as well would be wasted.
        if (a->hasVelocityOverride_) continue;
        dtCrowdAgent* ag = crowd_->Agent(a->crowdIndex_);
        // In Detour's other states, invalid or crossing an off-mesh link, the agent does not walk
        // along its corridor.
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (ag->vel[0] == 0.0f && ag->vel[1] == 0.0f && ag->vel[2] == 0.0f) continue;
        float step = dt;
        // Near the end of the path, no farther than the end.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float left = dtVdist2D(ag->npos, ag->corridor.getTarget());
            const float speed = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
            // Shortens the time, not the velocity. At a speed of 3.5 with a dt of 0.02 the agent
            // would go 0.07; with 0.035 left, step becomes 0.01 and it stops at the end.
            if (speed * dt > left) step = speed > 0.0f ? left / speed : 0.0f;
        }
        float target[3];
        dtVmad(target, ag->npos, ag->vel, step);
        ag->corridor.movePosition(target, data_->query(), &crowd_->Filter(ag->params.queryFilterType));
        // Read back from the corridor, which holds the move to the mesh, so that the agent and its
        // corridor agree.
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

}  // namespace engine
