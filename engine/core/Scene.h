#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A handle to a loaded (or once loaded) scene.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;
    // The index in the build list, or -1 for scenes made at run time.
    int buildIndex() const;
    const std::string& path() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene&) const = default;

private:
    int handle_ = 0;
};

}  // namespace engine
