#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/PoseTrack.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Blends the keyed poses of one evaluation (a state, or two during a
// crossfade) and writes them to the transforms below the animated object.
// Transforms are looked up by path once and found again when they go away.
// A channel written by only one of the blended poses takes that pose's value.
class PoseBinder {
public:
    // Adds `tracks` sampled at normalised time t with `weight` to the pending pose.
    void Add(const std::vector<PoseTrack>& tracks, float t, float weight);
    // The same with the targets looked up before: slots[i] = Slot(tracks[i].path).
    void Add(const std::vector<PoseTrack>& tracks, const std::vector<int>& slots, float t, float weight);
    // The target of a path, made on first use; valid until Clear.
    int Slot(const std::string& path);
    bool HasPending() const { return pending_; }
    // Whether the targets of `slots` were all found by the last Apply that
    // posed them and nothing changed them since: posing them with the same
    // values again would change nothing.
    bool StillHeld(const std::vector<int>& slots) const;
    // Writes the pending pose below `root` and empties it. `owner` names the
    // animated object in the one-time warning about a path that finds nothing.
    void Apply(Transform& root, std::string_view owner);
    // Forgets the bound transforms (after the root's hierarchy changed).
    void Clear() { targets_.clear(); }

private:
    struct VectorChannel {
        Vector3 sum;
        float weight = 0.0f;
        void Add(const Vector3& v, float w) {
            sum += v * w;
            weight += w;
        }
    };
    struct RotationChannel {
        Quaternion value = Quaternion::identity();
        float weight = 0.0f;
        void Add(const Quaternion& q, float w);
    };
    struct Target {
        std::string path;
        Ref<Transform> transform;
        bool reportedMissing = false;
        // Whether the last Apply that posed this target found it, and the transform's version after it.
        bool held = false;
        std::uint64_t heldVersion = 0;
        VectorChannel position;
        RotationChannel rotation;
        VectorChannel scale;
        // The last Euler angles turned into a rotation: a held pose turns them once.
        bool eulerKnown = false;
        Vector3 euler;
        Quaternion eulerRotation;

        const Quaternion& RotationOf(const Vector3& angles);
    };

    void AddTrack(Target& target, const PoseTrack& track, float t, float weight);

    std::vector<Target> targets_;
    bool pending_ = false;
};

}  // namespace engine
