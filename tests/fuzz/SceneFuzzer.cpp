// libFuzzer target: a scene or template document as the scene loader reads it
// (file, JSON, objects with the game's and the kit's components), then the
// navigation mesh built from the sources it made. Each input gets an engine
// of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/ProjectSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/navigation/NavMesh.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    fuzz_support::RemoveScratchFolderAtExit("fuzz-scene");
    Resources::SetRoot(RINGAWAY_ASSETS_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz_support::ScratchFolder("fuzz-scene") / "scene.json";
    fuzz_support::WriteFile(file, data, size);
    nlohmann::json document;
    std::string error;
    if (!SceneDocument::ReadFile(file, document, error)) {
        Debug::LogError(error);
        FUZZ_CHECK(!error.empty());
        return 0;
    }

    // Areas named by sources are process-wide: every input starts from the game's table.
    NavMesh::ResetAreas();
    ProjectSettings::Apply();
    {
        Engine engine;
        DocumentContext context;
        context.file = file.string();
        std::vector<GameObject*> roots;
        if (SceneDocument::Create(document, context, roots, error)) {
            const bool built = NavMesh::Build();
            Debug::Log(std::to_string(roots.size()) + " roots, navigation mesh " +
                       (built ? std::to_string(NavMesh::polygonCount()) + " polygons" : "not built"));
            if (NavMesh::IsAvailable()) {
                NavMeshHit hit;
                NavMesh::SamplePosition(Vector3::zero(), hit, 100.0f, NavMesh::AllAreas);
            }
        } else {
            Debug::LogError(error);
            FUZZ_CHECK(!error.empty());
            FUZZ_CHECK(roots.empty());
            FUZZ_CHECK(engine.objects().count() == 0);
        }
    }
    return 0;
}
