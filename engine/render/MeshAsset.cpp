// Mesh documents (`*.mesh.json`): a built-in primitive by name, or vertex data.
//   {"primitive": "Cube"}
//   {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "normals": [[x, y, z], ...],
//    "colors": [[r, g, b, a], ...]}
// Without normals they are recalculated (share no vertices between faces for flat shading).

#include <nlohmann/json.hpp>

#include "engine/core/EnumInfo.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

// Reads an optional list. A missing key counts as success and leaves out empty, so the caller
// decides whether the list was required. A bad element is reported with its position, as in
// "/vertices/3: ...".
template <class T>
bool ReadList(const nlohmann::json& doc, const char* key, std::vector<T>& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_array()) return error = std::string("/") + key + ": expected a list", false;
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        T value{};
        std::string e;
        if (!JsonMath::Read((*it)[i], value, e)) {
            return error = std::string("/") + key + "/" + std::to_string(i) + ": " + e, false;
        }
        out.push_back(value);
    }
    return true;
}

// Refuses unknown keys first, then takes the primitive shortcut, or else reads the lists and
// checks them against each other. The mesh is created only after all checks have passed, so the
// setters at the end receive consistent data.
std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& doc, const std::string& name, std::string& error) {
    if (!doc.is_object()) return error = "a mesh document is a JSON object", nullptr;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key != "primitive" && key != "vertices" && key != "triangles" && key != "normals" && key != "colors") {
            return error = "/" + key + ": unknown key", nullptr;
        }
    }
    if (auto it = doc.find("primitive"); it != doc.end()) {
        // Unknown keys are already gone at this point, so any second key must be vertex data.
        if (doc.size() != 1) return error = "/primitive: a primitive takes no vertex data", nullptr;
        PrimitiveType value = PrimitiveType::Cube;
        if (!it->is_string() || !TryParseEnum(it->get<std::string>(), value)) {
            return error = "/primitive: expected one of Sphere, Capsule, Cylinder, Cube, Plane, Quad", nullptr;
        }
        // Mesh::Primitive would return the mesh shared by the whole process, and the renaming
        // below would then show to all its users.
        auto mesh = Primitives::BuildMesh(value);
        mesh->SetName(name);
        return mesh;
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    if (!ReadList(doc, "vertices", vertices, error) || !ReadList(doc, "normals", normals, error) ||
        !ReadList(doc, "colors", colors, error)) {
        return nullptr;
    }
    std::vector<int> triangles;
    if (auto it = doc.find("triangles"); it != doc.end()) {
        if (!it->is_array()) return error = "/triangles: expected a list of vertex indices", nullptr;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& t = (*it)[i];
            // The type test comes first so that get runs only on integers. The range is compared
            // in 64 bits before the value is narrowed to int; otherwise 4294967296 could wrap to 0
            // and pass as a valid index. The vertices have to be read before this loop, since
            // their count is the limit.
            if (!t.is_number_integer() || t.get<long long>() < 0 ||
                t.get<long long>() >= static_cast<long long>(vertices.size())) {
                return error = "/triangles/" + std::to_string(i) + ": expected a vertex index below " +
                               std::to_string(vertices.size()),
                       nullptr;
            }
            triangles.push_back(t.get<int>());
        }
    }
    // Missing lists also end here, because ReadList leaves them empty. Seven indices are refused,
    // since 7 % 3 is 1.
    if (vertices.empty() || triangles.empty() || triangles.size() % 3 != 0) {
        return error = "a mesh needs vertices and a multiple of three triangle indices", nullptr;
    }
    if (!normals.empty() && normals.size() != vertices.size()) {
        return error = "/normals: one normal per vertex", nullptr;
    }
    if (!colors.empty() && colors.size() != vertices.size()) return error = "/colors: one colour per vertex", nullptr;
    auto mesh = Mesh::Create(name);
    // The order matters: SetTriangles checks indices against the vertices already stored, so on an
    // empty mesh it would refuse all of them. RecalculateNormals in turn needs both.
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (normals.empty()) {
        mesh->RecalculateNormals();
    } else {
        mesh->SetNormals(std::move(normals));
    }
    if (!colors.empty()) mesh->SetColors(std::move(colors));
    return mesh;
}

// The initialiser runs for its side effect, registering the loader; the value is not read in this
// file, hence maybe_unused.
[[maybe_unused]] const bool registered = Resources::RegisterLoader<Mesh>(
    {".mesh.json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        nlohmann::json doc;
        if (!JsonFile::Read(file, doc, error)) return nullptr;
        std::string stem = file.filename().string();
        std::string e;
        // The mesh is named after the file up to its first dot, so "crate.mesh.json" gives
        // "crate".
        auto mesh = MeshFromJson(doc, stem.substr(0, stem.find('.')), e);
        // On failure the null mesh is still returned below, with error naming the file.
        if (!mesh) error = JsonFile::Message(file.string(), "", e);
        return mesh;
    });

}  // namespace

}  // namespace engine
