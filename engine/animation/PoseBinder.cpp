#include "engine/animation/PoseBinder.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

void PoseBinder::RotationChannel::Add(const Quaternion& q, float w) {
    if (weight <= 0.0f) {
        value = q;
        weight = w;
        return;
    }
    weight += w;
    value = Quaternion::Slerp(value, q, w / weight);
}

PoseBinder::Target& PoseBinder::TargetFor(const std::string& path) {
    for (Target& t : targets_) {
        if (t.path == path) return t;
    }
    targets_.push_back(Target{});
    targets_.back().path = path;
    return targets_.back();
}

void PoseBinder::Add(const std::vector<PoseTrack>& tracks, float t, float weight) {
    if (!(weight > 0.0f)) return;
    for (const PoseTrack& track : tracks) {
        Target& target = TargetFor(track.path);
        if (!track.position.empty()) target.position.Add(PoseTrack::Sample(track.position, t), weight);
        if (!track.rotation.empty()) {
            target.rotation.Add(Quaternion::Euler(PoseTrack::Sample(track.rotation, t)), weight);
        }
        if (!track.scale.empty()) target.scale.Add(PoseTrack::Sample(track.scale, t), weight);
        pending_ = true;
    }
}

void PoseBinder::Apply(Transform& root, std::string_view owner) {
    if (!pending_) return;
    pending_ = false;
    for (Target& target : targets_) {
        const bool any = target.position.weight > 0.0f || target.rotation.weight > 0.0f || target.scale.weight > 0.0f;
        if (!any) continue;
        Transform* tf = target.transform.get();
        if (tf == nullptr || !tf->IsChildOf(&root)) {
            tf = target.path.empty() ? &root : root.Find(target.path);
            target.transform = Ref<Transform>(tf);
        }
        if (tf == nullptr) {
            if (!target.reportedMissing) {
                target.reportedMissing = true;
                Debug::LogWarning("Animation of '" + std::string(owner) + "': no child transform at path '" +
                                  target.path + "'; its pose is skipped.");
            }
        } else {
            target.reportedMissing = false;
            if (target.position.weight > 0.0f) {
                Vector3 p = target.position.sum / target.position.weight;
                if (!Same(p, tf->localPosition())) tf->SetLocalPosition(p);
            }
            if (target.rotation.weight > 0.0f && !Same(target.rotation.value, tf->localRotation())) {
                tf->SetLocalRotation(target.rotation.value);
            }
            if (target.scale.weight > 0.0f) {
                Vector3 s = target.scale.sum / target.scale.weight;
                if (!Same(s, tf->localScale())) tf->SetLocalScale(s);
            }
        }
        target.position = {};
        target.rotation = {};
        target.scale = {};
    }
}

}  // namespace engine
