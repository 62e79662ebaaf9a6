/*
 * Serves as the static front end to navigation: it keeps the process-wide table of area names and
 * costs, and answers spatial queries against the mesh of the current NavigationSystem. Each query
 * fetches the mesh through CurrentData(), which calls EnsureBuilt() first, then builds a Detour
 * filter from the area mask and snaps its input to a polygon before asking Detour. Results are
 * reset at the start of a query, so an early failure does not leave old data behind. Without a
 * system or mesh, queries return false.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

namespace {

// Lower indices are the built-in areas, which cannot be renamed.
constexpr int kFirstProjectArea = 3;
constexpr float kEndpointDistance = 2.0f;  // how far path ends may lie from the mesh
// Caps both the polygon corridor and the number of corners in a path.
constexpr int kMaxPathPolys = 1024;

// Names and costs are parallel arrays indexed by area, and an empty name marks a free slot.
// costVersion changes whenever costs may have changed, so a holder of an earlier number can detect
// that.
struct AreaTable {
    std::array<std::string, NavMesh::kMaxAreas> names;
    std::array<float, NavMesh::kMaxAreas> costs;
    std::uint32_t costVersion = 0;

    AreaTable() { Reset(); }
    void Reset() {
        // Counts on instead of restarting, otherwise a reset could bring back a number that was
        // already handed out.
        ++costVersion;
        names.fill(std::string());
        costs.fill(1.0f);
        names[NavMesh::kWalkableArea] = "Walkable";
        names[NavMesh::kNotWalkableArea] = "Not Walkable";
        names[NavMesh::kJumpArea] = "Jump";
        costs[NavMesh::kJumpArea] = 2.0f;
    }
};

AreaTable& Areas() {
    static AreaTable table;
    return table;
}

// May return null, either because there is no system or because the system has no data after
// EnsureBuilt().
NavMeshData* CurrentData() {
    NavigationSystem* system = NavigationSystem::Current();
    if (system == nullptr) return nullptr;
    system->EnsureBuilt();
    return system->data();
}

void Miss(NavMeshHit& hit) { hit = NavMeshHit(); }

int MaskOf(const NavMeshData& data, dtPolyRef ref) {
    const int area = data.AreaOf(ref);
    // Area 2 gives 1 << 2 = 4. Area 31 is left out because its bit would be the sign bit of int;
    // it and invalid areas give 0.
    return area >= 0 && area < 31 ? 1 << area : 0;
}

}  // namespace

// ---- areas ----

int NavMesh::GetAreaFromName(std::string_view name) {
    // Free slots hold empty names, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    const AreaTable& t = Areas();
    for (int i = 0; i < kMaxAreas; ++i) {
        if (t.names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

bool NavMesh::SetAreaName(int index, std::string_view name) {
    if (index < kFirstProjectArea || index >= kMaxAreas) {
        Debug::LogError("NavMesh.SetAreaName: area " + std::to_string(index) + " cannot be named (project areas are " +
                        std::to_string(kFirstProjectArea) + ".." + std::to_string(kMaxAreas - 1) + ")");
        return false;
    }
    if (name.empty()) {
        Debug::LogError("NavMesh.SetAreaName: an area name cannot be empty");
        return false;
    }
    AreaTable& t = Areas();
    const int existing = GetAreaFromName(name);
    if (existing >= 0 && existing < kFirstProjectArea) {
        Debug::LogError("NavMesh.SetAreaName: \"" + std::string(name) + "\" is a built-in area");
        return false;
    }
    // Moves the name instead of duplicating it, keeping names unique for GetAreaFromName. Costs
    // belong to the index and do not move along.
    if (existing >= 0) t.names[static_cast<std::size_t>(existing)].clear();
    t.names[static_cast<std::size_t>(index)] = std::string(name);
    return true;
}

// Finds or creates: a known name, built-in ones included, returns its index, and a new one takes
// the lowest free project slot. Returns -1 for an empty name or a full table.
int NavMesh::AddArea(std::string_view name) {
    const int existing = GetAreaFromName(name);
    if (existing >= 0 || name.empty()) return existing;
    AreaTable& t = Areas();
    for (int i = kFirstProjectArea; i < kMaxAreas; ++i) {
        if (!t.names[static_cast<std::size_t>(i)].empty()) continue;
        t.names[static_cast<std::size_t>(i)] = std::string(name);
        Debug::Log("NavMesh: area \"" + std::string(name) + "\" was not defined; it is area " + std::to_string(i));
        return i;
    }
    return -1;
}

std::vector<std::string> NavMesh::GetAreaNames() {
    const AreaTable& t = Areas();
    return {t.names.begin(), t.names.end()};
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kMaxAreas) {
        Debug::LogError("NavMesh.SetAreaCost: no area " + std::to_string(area));
        return;
    }
    // Written as a negation so that NaN is rejected as well.
    if (!(cost >= 1.0f)) {
        Debug::LogError("NavMesh.SetAreaCost: the cost of an area must be at least 1 (got " + std::to_string(cost) + ")");
        return;
    }
    AreaTable& t = Areas();
    t.costs[static_cast<std::size_t>(area)] = cost;
    ++t.costVersion;
}

float NavMesh::GetAreaCost(int area) {
    // An unknown area gets 1, the same cost Reset() gives to ordinary areas.
    if (area < 0 || area >= kMaxAreas) return 1.0f;
    return Areas().costs[static_cast<std::size_t>(area)];
}

std::uint32_t NavMesh::areaCostVersion() { return Areas().costVersion; }

void NavMesh::ResetAreas() { Areas().Reset(); }

// ---- building ----

bool NavMesh::Build() {
    NavigationSystem* system = NavigationSystem::Current();
    return system != nullptr && system->Build();
}

void NavMesh::RemoveAllNavMeshData() {
    if (NavigationSystem* system = NavigationSystem::Current()) system->Clear();
}

// Not a passive check, since CurrentData() calls EnsureBuilt() before looking at the data.
bool NavMesh::IsAvailable() { return CurrentData() != nullptr; }

int NavMesh::polygonCount() {
    const NavMeshData* data = CurrentData();
    return data != nullptr ? data->polygonCount() : 0;
}

NavMeshBuildSettings NavMesh::buildSettings() {
    NavigationSystem* system = NavigationSystem::Current();
    return system != nullptr ? system->settings() : NavMeshBuildSettings{};
}

void NavMesh::SetBuildSettings(const NavMeshBuildSettings& settings) {
    if (NavigationSystem* system = NavigationSystem::Current()) system->SetSettings(settings);
}

// ---- queries ----

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    Miss(hit);
    const NavMeshData* data = CurrentData();
    if (data == nullptr) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(areaMask);
    dtPolyRef ref = 0;
    Vector3 nearest;
    if (!data->FindNearest(sourcePosition, maxDistance, filter, ref, nearest)) return false;
    hit.position = nearest;
    // Always straight up, whatever the slope of the polygon.
    hit.normal = Vector3::up();
    hit.distance = Vector3::Distance(sourcePosition, nearest);
    hit.mask = MaskOf(*data, ref);
    hit.hit = true;
    return true;
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask) {
    Miss(hit);
    const NavMeshData* data = CurrentData();
    if (data == nullptr) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(areaMask);
    // The whole mesh is in reach, so far-off points find their nearest polygon too.
    const Vector3 reach = Vector3::Max(data->boundsMax() - sourcePosition, sourcePosition - data->boundsMin());
    // Per axis, reach is the distance to the farther side of the bounds. With bounds 0..10 on each
    // axis and a source at (20, 5, 5) it is (20, 5, 5), about 21.2 long. The extra 1 is a margin
    // that also keeps the search range positive.
    const float search = reach.magnitude() + 1.0f;
    dtPolyRef ref = 0;
    Vector3 start;
    if (!data->FindNearest(sourcePosition, search, filter, ref, start)) return false;
    float center[3];
    navdetail::ToDt(start, center);
    float distance = 0.0f;
    float position[3];
    float normal[3];
    // The diagonal of the bounds is the longest distance inside the mesh, so a wall cannot lie
    // beyond this radius.
    const float radius = (data->boundsMax() - data->boundsMin()).magnitude() + 1.0f;
    if (dtStatusFailed(data->query()->findDistanceToWall(ref, center, radius, &filter, &distance, position, normal))) {
        return false;
    }
    hit.position = navdetail::FromDt(position);
    hit.normal = navdetail::FromDt(normal);
    // Measured from the snapped start point, not from sourcePosition.
    hit.distance = distance;
    // Describes the polygon where the search began, which need not be the one that owns the edge.
    hit.mask = MaskOf(*data, ref);
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them and then reduces it to
// corner points. A partial path also returns true, so callers who need to arrive must check the
// status.
bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    const NavMeshData* data = CurrentData();
    if (data == nullptr) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vector3 start;
    Vector3 end;
    if (!data->FindNearest(sourcePosition, kEndpointDistance, filter, startRef, start)) return false;
    if (!data->FindNearest(targetPosition, kEndpointDistance, filter, endRef, end)) return false;

    float startPos[3];
    float endPos[3];
    navdetail::ToDt(start, startPos);
    navdetail::ToDt(end, endPos);
    NavMeshData::Scratch& scratch = data->scratch();
    // The buffers live in the mesh data and are reused between queries. They must be sized before
    // Detour writes through the raw pointer.
    scratch.polys.resize(kMaxPathPolys);
    int count = 0;
    const dtStatus status = data->query()->findPath(startRef, endRef, startPos, endPos, &filter, scratch.polys.data(),
                                                    &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    const dtPolyRef last = scratch.polys[static_cast<std::size_t>(count - 1)];
    // When the goal cannot be reached, Detour returns a corridor to the closest polygon it found,
    // so the last polygon then differs from endRef.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != endRef;
    // Pulls the end onto the last polygon reached; otherwise the straight path would be asked to
    // end outside its corridor.
    if (partial) data->query()->closestPointOnPoly(last, endPos, endPos, nullptr);

    // Three floats per corner, so corner 2 starts at index 6.
    scratch.verts.resize(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int cornerCount = 0;
    if (dtStatusFailed(data->query()->findStraightPath(startPos, endPos, scratch.polys.data(), count,
                                                       scratch.verts.data(), nullptr, nullptr, &cornerCount,
                                                       kMaxPathPolys, 0))) {
        return false;
    }
    // Filled in place: a path object asked again keeps its storage.
    std::vector<Vector3>& corners = path.corners_;
    // push_back relies on ClearCorners() above having emptied the list.
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        corners.push_back(navdetail::FromDt(&scratch.verts[static_cast<std::size_t>(i) * 3]));
    }
    path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int areaMask) {
    Miss(hit);
    const NavMeshData* data = CurrentData();
    if (data == nullptr) return false;
    const dtQueryFilter filter = NavMeshData::MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    Vector3 start;
    if (!data->FindNearest(sourcePosition, kEndpointDistance, filter, startRef, start)) return false;
    float startPos[3];
    float endPos[3];
    navdetail::ToDt(start, startPos);
    navdetail::ToDt(targetPosition, endPos);
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    std::array<dtPolyRef, 256> visited;  // only the last one visited is read
    int visitedCount = 0;
    if (dtStatusFailed(data->query()->raycast(startRef, startPos, endPos, &filter, &t, normal, visited.data(),
                                              &visitedCount, static_cast<int>(visited.size())))) {
        return false;
    }
    // Detour sets t to a huge value when the ray reaches its end, and to the fraction travelled
    // when it meets a wall. With t = 0.25, a ray from x = 0 to x = 8 stops at x = 2.
    const bool blocked = t <= 1.0f;
    Vector3 point = blocked ? Vector3::LerpUnclamped(start, targetPosition, t) : targetPosition;
    // The last polygon visited contains the end of the ray and supplies both height and mask; the
    // start polygon stands in if none was recorded.
    const dtPolyRef last = visitedCount > 0 ? visited[static_cast<std::size_t>(visitedCount - 1)] : startRef;
    float p[3];
    navdetail::ToDt(point, p);
    float height = point.y;
    // Detour's raycast ignores height, so y is taken from the polygon surface. If that lookup
    // fails, the y computed above stays.
    if (dtStatusSucceed(data->query()->getPolyHeight(last, p, &height))) point.y = height;
    hit.position = point;
    hit.normal = navdetail::FromDt(normal);
    // Counted from the snapped start, while SamplePosition measures from the caller's own point.
    hit.distance = Vector3::Distance(start, point);
    hit.mask = MaskOf(*data, last);
    hit.hit = blocked;
    return blocked;
}

}  // namespace engine
