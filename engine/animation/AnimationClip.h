#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipRecord.h"
#include "engine/animation/PoseTrack.h"
#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// A legacy clip played by the Animation component: a length in seconds, a
// wrap mode and keyed poses over normalised time. Loaded from a
// ".anim.json" document (format in engine/animation/README.md).
class AnimationClip : public Asset {
public:
    explicit AnimationClip(std::string name = {}) : Asset(std::move(name)) {}

    float length() const { return length_; }
    // Values that are not positive and finite are ignored.
    void SetLength(float seconds);
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool legacy() const { return true; }
    const std::vector<PoseTrack>& poses() const { return poses_; }
    void SetPoses(std::vector<PoseTrack> poses);

    // nullptr and a one-line error naming the file and the JSON path when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, const std::string& fileNameForErrors,
                                                   std::string& error);
    static std::shared_ptr<AnimationClip> FromFile(const std::filesystem::path& file, std::string& error);
    // A clip from inline fields; out-of-order keys are sorted and a bad length
    // becomes 1 s, each with a warning naming `owner`.
    static std::shared_ptr<AnimationClip> FromRecord(const AnimationClipRecord& record, std::string_view owner);

private:
    float length_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<PoseTrack> poses_;
};

}  // namespace engine
