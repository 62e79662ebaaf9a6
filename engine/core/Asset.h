#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Data loaded from assets/ and shared by everything that uses it (sprites,
// textures, controllers, clips, settings). Held through std::shared_ptr;
// Resources caches one instance per path.
class Asset : public Object {
public:
    // The resource path it was loaded from ("Navigator/Arrow"), empty when made at run time.
    const std::string& resourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

protected:
    explicit Asset(std::string name = {}) : Object(std::move(name)) {}

private:
    std::string resourcePath_;
};

}  // namespace engine
