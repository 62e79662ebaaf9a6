#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"

namespace engine {

class GameObject;

// Scene and template documents: a flat list of objects (name, layer, tag,
// active flag, parent, transform, components with field values) with
// references by document id. The format is described in assets/README.md.
class SceneDocument {
public:
    using json = nlohmann::json;

    // Makes the document's objects in the engine's creation scene. Fails as a
    // whole: on error nothing of the document remains and `error` names the
    // file and the JSON path. Awake/OnEnable run when the outermost
    // activation batch closes (this call opens one of its own).
    static bool Create(const json& document, DocumentContext& context, std::vector<GameObject*>& roots,
                       std::string& error);

    // Writes object trees (each root with all its descendants).
    static json Write(const std::vector<GameObject*>& roots, DocumentContext& context);

    // Reads and parses a JSON file (JsonFile::Read): errors name the file and the place.
    static bool ReadFile(const std::filesystem::path& file, json& out, std::string& error);
};

}  // namespace engine
