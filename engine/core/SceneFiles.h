#pragma once

#include <string>

namespace engine {

// Connects SceneManager to the scene documents under <asset root>/scenes:
// the build list from build.json ({"scenes": ["boot", "title", ...]}) and a
// loader that fills a scene from <name>.json.
class SceneFiles {
public:
    // Returns false (and logs which file and what is wrong) when build.json
    // is missing or damaged; the build list is then left empty.
    static bool Install();
};

}  // namespace engine
