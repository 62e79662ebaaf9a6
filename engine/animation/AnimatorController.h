#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/core/Asset.h"

namespace engine {

// A state machine as data: parameters, and layers of states and transitions.
// Loaded from a ".controller.json" document (format in engine/animation/README.md)
// and shared by every Animator that plays it; it never changes once loaded.
class AnimatorController : public Asset {
public:
    explicit AnimatorController(std::string name = {}) : Asset(std::move(name)) {}

    // Builds a controller from a parsed document. On a malformed document
    // returns nullptr and sets `error` to one line naming the file and the
    // JSON path ("Doors.controller.json: states[2].transitions[0].conditions[0]: unknown parameter 'opn'").
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        const std::string& fileNameForErrors, std::string& error);
    // Reads and parses a file; errors name the file as given.
    static std::shared_ptr<AnimatorController> FromFile(const std::filesystem::path& file, std::string& error);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }

    // Index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const {
        // Controllers have a handful of parameters: a scan beats hashing.
        if (parameters_.size() > kScanLimit) return FindParameterByMap(nameHash);
        for (std::size_t i = 0; i < parameters_.size(); ++i) {
            if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
        }
        return -1;
    }
    // Index of the state whose short name or full path ("Base Layer.Open")
    // has this hash in the layer, or -1 (also for a bad layer).
    int FindState(int layer, int hash) const;

private:
    static constexpr std::size_t kScanLimit = 16;  // up to this many parameters FindParameter scans
    int FindParameterByMap(int nameHash) const;

    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::unordered_map<int, int> parameterByHash_;
    std::vector<std::unordered_map<int, int>> stateByHash_;  // per layer: short and full-path hashes
};

}  // namespace engine
