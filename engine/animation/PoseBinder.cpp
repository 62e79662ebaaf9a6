/*
 * Blends keyed poses per transform path and writes the result in one go. Each Add samples tracks
 * into the weighted channels of a target and marks a pose pending; Apply resolves the targets
 * below the root, writes the blended values and empties the channels. Targets outlive Apply, so
 * slots, bound transforms and cached rotations carry over until Clear.
 */
#include "engine/animation/PoseBinder.h"

#include <bit>
#include <cstdint>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Exact compare by value: -0 equals 0, and a NaN never matches, so a NaN pose is written each
// time.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// Bit for bit: -0 and 0 turn into different rotations.
bool Identical(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

// Folds rotations into a running Slerp. With weights 0.25 then 0.75, the first is stored whole,
// the total becomes 1 and the value moves 0.75 of the way to the second.
void PoseBinder::RotationChannel::Add(const Quaternion& q, float w) {
    if (weight <= 0.0f) {
        value = q;
        weight = w;
        return;
    }
    weight += w;
    value = Quaternion::Slerp(value, q, w / weight);
}

// One cached conversion per target: during a crossfade between different angles each pose replaces
// the other's entry. The returned reference changes with the next call.
const Quaternion& PoseBinder::Target::RotationOf(const Vector3& angles) {
    if (!eulerKnown || !Identical(angles, euler)) {
        euler = angles;
        eulerRotation = Quaternion::Euler(angles);
        eulerKnown = true;
    }
    return eulerRotation;
}

// New targets go at the end, so earlier slot numbers stay right, but the growth can invalidate
// references into targets_.
int PoseBinder::Slot(const std::string& path) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        if (targets_[i].path == path) return static_cast<int>(i);
    }
    targets_.push_back(Target{});
    targets_.back().path = path;
    return static_cast<int>(targets_.size()) - 1;
}

void PoseBinder::AddTrack(Target& target, const PoseTrack& track, float t, float weight) {
    // A channel without keys adds no weight, which is how Apply knows to leave that part of the
    // transform alone.
    if (!track.position.empty()) target.position.Add(PoseTrack::Sample(track.position, t), weight);
    if (!track.rotation.empty()) target.rotation.Add(target.RotationOf(PoseTrack::Sample(track.rotation, t)), weight);
    if (!track.scale.empty()) target.scale.Add(PoseTrack::Sample(track.scale, t), weight);
    pending_ = true;
}

void PoseBinder::Add(const std::vector<PoseTrack>& tracks, float t, float weight) {
    // Written as a negated test so that a NaN weight is refused too.
    if (!(weight > 0.0f)) return;
    for (const PoseTrack& track : tracks) {
        const int slot = Slot(track.path);
        AddTrack(targets_[static_cast<std::size_t>(slot)], track, t, weight);
    }
}

void PoseBinder::Add(const std::vector<PoseTrack>& tracks, const std::vector<int>& slots, float t, float weight) {
    if (!(weight > 0.0f)) return;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Needs one slot per track, obtained since the last Clear; the index is not checked.
        AddTrack(targets_[static_cast<std::size_t>(slots[i])], tracks[i], t, weight);
    }
}

bool PoseBinder::StillHeld(const std::vector<int>& slots) const {
    for (int slot : slots) {
        const Target& target = targets_[static_cast<std::size_t>(slot)];
        const Transform* tf = target.transform.get();
        if (!target.held || tf == nullptr || tf->version() != target.heldVersion) return false;
    }
    return true;
}

void PoseBinder::Apply(Transform& root, std::string_view owner) {
    if (!pending_) return;
    pending_ = false;
    for (Target& target : targets_) {
        const bool any = target.position.weight > 0.0f || target.rotation.weight > 0.0f || target.scale.weight > 0.0f;
        if (!any) continue;
        Transform* tf = target.transform.get();
        // A bound transform that has left the root's hierarchy is looked up again by path.
        if (tf == nullptr || !tf->IsChildOf(&root)) {
            tf = target.path.empty() ? &root : root.Find(target.path);
            target.transform = Ref<Transform>(tf);
        }
        target.held = tf != nullptr;
        if (tf == nullptr) {
            if (!target.reportedMissing) {
                target.reportedMissing = true;
                Debug::LogWarning("Animation of '" + std::string(owner) + "': no child transform at path '" +
                                  target.path + "'; its pose is skipped.");
            }
        } else {
            // Finding the target again re-arms the warning for a later loss.
            target.reportedMissing = false;
            if (target.position.weight > 0.0f) {
                // Dividing by the gathered weight keeps partial blends at full size: 2 at weight
                // 0.25 sums to 0.5 and gives 2 again.
                Vector3 p = target.position.sum / target.position.weight;
                if (!Same(p, tf->localPosition())) tf->SetLocalPosition(p);
            }
            // The transform stores rotations normalised: what it would store may be what it holds.
            if (target.rotation.weight > 0.0f) {
                const Quaternion& q = target.rotation.value;
                const Quaternion& held = tf->localRotation();
                if (!Same(q, held) && !Same(Quaternion::Normalize(q), held)) tf->SetLocalRotation(q);
            }
            if (target.scale.weight > 0.0f) {
                Vector3 s = target.scale.sum / target.scale.weight;
                if (!Same(s, tf->localScale())) tf->SetLocalScale(s);
            }
            // Taken after the writes, so that StillHeld does not see them as outside changes.
            target.heldVersion = tf->version();
        }
        // Emptied even when no transform was found, or this pose would leak into the next blend.
        target.position = {};
        target.rotation = {};
        target.scale = {};
    }
}

}  // namespace engine
