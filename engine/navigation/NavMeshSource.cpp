/*
 * Describes one input of the navigation mesh and tells the NavigationSystem when it changes.
 * Enabling registers the source, which sets registered_ and asks for a rebuild. From then on the
 * setters report through Changed, which marks the system dirty without building anything itself.
 * The build later reads the values through the getters.
 */
#include "engine/navigation/NavMeshSource.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"

ENGINE_COMPONENT(engine::NavMeshSource)

namespace engine {

void NavMeshSource::VisitOwnFields(FieldVisitor& v) {
    Field(v, "kind", kind_);
    Field(v, "center", center_);
    Field(v, "size", size_);
    Field(v, "area", area_);
    Field(v, "vertices", vertices_);
    Field(v, "triangles", triangles_);
}

void NavMeshSource::OnEnable() {
    // The index is not used here. The call matters because it registers an unknown area name now,
    // before the next build.
    if (kind_ == NavMeshSourceKind::AreaVolume) ResolveArea();
    Engine::Current().GetSystem<NavigationSystem>().AddSource(*this);
}

void NavMeshSource::OnDisable() {
    // A source may be disabled after the engine or its navigation system has gone; there is then
    // nothing to leave.
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<NavigationSystem>()) system->RemoveSource(*this);
}

void NavMeshSource::SetKind(NavMeshSourceKind kind) {
    kind_ = kind;
    // A source not yet registered needs no lookup here, since OnEnable does it.
    if (kind_ == NavMeshSourceKind::AreaVolume && registered_) ResolveArea();
    Changed();
}

void NavMeshSource::SetCenter(const Vector3& center) {
    center_ = center;
    Changed();
}

void NavMeshSource::SetSize(const Vector3& size) {
    size_ = size;
    Changed();
}

void NavMeshSource::SetArea(std::string area) {
    area_ = std::move(area);
    if (kind_ == NavMeshSourceKind::AreaVolume && registered_) ResolveArea();
    Changed();
}

void NavMeshSource::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    Changed();
}

int NavMeshSource::ResolveArea() const {
    int index = NavMesh::GetAreaFromName(area_);
    if (index >= 0) return index;
    // An empty name is turned away before AddArea, so it does not take up an area.
    if (area_.empty()) {
        Debug::LogWarning(Describe() + ": the area volume names no area; it is ignored");
        return -1;
    }
    index = NavMesh::AddArea(area_);
    if (index < 0) {
        Debug::LogWarning(Describe() + ": no free navigation area for \"" + JsonFile::Printable(area_) + "\"; the volume is ignored");
    }
    return index;
}

std::string NavMeshSource::Describe() const {
    const std::string& file = gameObject()->scene().path();
    return (file.empty() ? std::string() : file + ": ") + "NavMeshSource '" + JsonFile::Printable(name()) + "'";
}

void NavMeshSource::Changed() {
    // Edits made before registering need no report, because AddSource marks the system dirty
    // anyway.
    if (!registered_ || !Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().FindSystem<NavigationSystem>()) system->MarkDirty();
}

}  // namespace engine
