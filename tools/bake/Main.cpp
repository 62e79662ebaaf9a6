// ringaway_bake [--art] [--scenes] [--kit] [ASSETS_DIR]: writes the generated assets
// (every kind when none is named) into ASSETS_DIR (default: ./assets).

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "tools/bake/Bake.h"

int main(int argc, char** argv) {
    bool art = false, scenes = false, kit = false;
    std::filesystem::path root = "assets";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--art") {
            art = true;
        } else if (a == "--scenes") {
            scenes = true;
        } else if (a == "--kit") {
            kit = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: ringaway_bake [--art] [--scenes] [--kit] [ASSETS_DIR]\n");
            return 2;
        } else {
            // An empty argument ends up here too, because the test above must rule it out before
            // reading a[0]. When several folders are given, the last one wins.
            root = argv[i];
        }
    }
    // With no kind named, the chain switches on all three; naming one leaves the other two off.
    if (!art && !scenes && !kit) art = scenes = kit = true;
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "ringaway_bake: %s is not a folder\n", root.string().c_str());
        return 1;
    }
    // The bake steps take the root as an argument, but Paint writes its materials under
    // Resources::Root(), so both must name the same folder before the first step runs.
    engine::Resources::SetRoot(root);
    std::string error;
    // The && keeps an unrequested kind from running. The first failure ends the program and leaves
    // what earlier steps wrote.
    if (art && !bake::BakeArt(root, error)) {
        std::fprintf(stderr, "ringaway_bake: art: %s\n", error.c_str());
        return 1;
    }
    if (scenes && !bake::BakeScenes(root, error)) {
        std::fprintf(stderr, "ringaway_bake: scenes: %s\n", error.c_str());
        return 1;
    }
    if (kit && !bake::BakeKit(root, error)) {
        std::fprintf(stderr, "ringaway_bake: kit: %s\n", error.c_str());
        return 1;
    }
    std::printf("ringaway_bake: wrote %s%s%s into %s\n", art ? "art " : "", scenes ? "scenes " : "", kit ? "kit" : "",
                root.string().c_str());
    return 0;
}
