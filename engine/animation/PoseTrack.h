#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationJsonReader;

// One key of a pose channel: a value at a normalised time of the state or clip (0 start, 1 end).
struct PoseKey {
    float time = 0.0f;
    Vector3 value;

    void VisitFields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "value", value);
    }
};

// The keyed local pose of one transform, found by `path` below the animated
// object ("Door/Hinge"; empty for the object itself). Each channel (local
// position, local Euler rotation in degrees, local scale) is interpolated
// linearly between its keys and holds its end values outside them; a channel
// without keys leaves the transform's value alone.
struct PoseTrack {
    std::string path;
    std::vector<PoseKey> position;
    std::vector<PoseKey> rotation;
    std::vector<PoseKey> scale;

    void VisitFields(FieldVisitor& v) {
        Field(v, "path", path);
        Field(v, "position", position);
        Field(v, "rotation", rotation);
        Field(v, "scale", scale);
    }

    bool empty() const { return position.empty() && rotation.empty() && scale.empty(); }

    // The channel's value at normalised time t (keys sorted by time, at least one).
    static Vector3 Sample(const std::vector<PoseKey>& keys, float t);
    // Whether Sample gives the same value (bit for bit) at every time: all keys hold one finite value.
    bool Holds() const;

    // Sorts keys by time and clamps their times to [0, 1]; returns a description
    // of what had to be repaired, or empty when the track was already valid.
    std::string Repair();

    // Reads the "poses" array of `owner` (absent: no tracks) with strict checks:
    // known fields only, key times in [0, 1] and not decreasing.
    static bool ReadList(AnimationJsonReader& reader, const nlohmann::json& owner, const std::string& ownerPath,
                         std::vector<PoseTrack>& out);
};

}  // namespace engine
