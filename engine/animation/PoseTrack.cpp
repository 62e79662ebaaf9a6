/*
 * Samples keyed channels and brings tracks into the form that sampling relies on: times within [0,
 * 1] and not decreasing. ReadList gets there by refusing bad JSON with the path of the offending
 * element, Repair by changing the keys in place and describing what it did. Holds tells whether
 * the time matters at all for a track.
 */
#include "engine/animation/PoseTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimationJsonReader.h"

namespace engine {

namespace {

// A missing channel is fine and leaves `out` empty, but a present array without keys is an error.
// The failed() test must come before the null test, since a null alone reads as absence.
bool ReadChannel(AnimationJsonReader& r, const nlohmann::json& track, const std::string& path, const char* name,
                 std::vector<PoseKey>& out) {
    const nlohmann::json* keys = r.FindArray(track, path, name);
    if (r.failed()) return false;
    if (keys == nullptr) return true;
    const std::string channelPath = AnimationJsonReader::Key(path, name);
    if (keys->empty()) return r.Fail(channelPath, "a channel needs at least one key");
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const std::string keyPath = AnimationJsonReader::Index(channelPath, i);
        const nlohmann::json& k = (*keys)[i];
        if (!r.ExpectObject(k, keyPath) || !r.CheckFields(k, keyPath, {"time", "value"})) return false;
        PoseKey key;
        if (!r.ReadFloat(k, keyPath, "time", key.time, true) || !r.ReadVector3(k, keyPath, "value", key.value)) {
            return false;
        }
        if (key.time < 0.0f || key.time > 1.0f) {
            return r.Fail(keyPath, "'time' is normalised and must lie in [0, 1], got " + k["time"].dump());
        }
        // Equal times pass: two keys at 0.5 make a step.
        if (!out.empty() && key.time < out.back().time) {
            return r.Fail(keyPath, "keys must be in time order ('time' " + k["time"].dump() + " comes after " +
                                       std::to_string(out.back().time) + ")");
        }
        out.push_back(key);
    }
    return true;
}

std::string RepairChannel(std::vector<PoseKey>& keys, const char* name) {
    std::string what;
    for (PoseKey& k : keys) {
        if (!(k.time >= 0.0f && k.time <= 1.0f)) {
            // Only NaN differs from itself, so it becomes 0, while -0.2 becomes 0 and 1.5 becomes
            // 1. This must come before the sort, whose comparison gives no valid order with NaN.
            k.time = std::clamp(k.time == k.time ? k.time : 0.0f, 0.0f, 1.0f);
            what = std::string(name) + " key times clamped to [0, 1]";
        }
    }
    if (!std::is_sorted(keys.begin(), keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; })) {
        // Stable, so that keys sharing a time keep their order and a step keeps its direction.
        std::stable_sort(keys.begin(), keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
        what += (what.empty() ? "" : "; ") + std::string(name) + " keys sorted by time";
    }
    return what;
}

}  // namespace

Vector3 PoseTrack::Sample(const std::vector<PoseKey>& keys, float t) {
    if (keys.empty()) return Vector3::zero();
    // The negated test also sends a NaN time to the first value. With a single key, this return or
    // the next one is taken, so the walk below has at least two keys.
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Few keys per channel: a linear walk is fastest.
    std::size_t i = 1;
    while (keys[i].time <= t) ++i;
    // The walk stops before the end because t lies below the last time. For keys at 0, 0.5, 0.5
    // and 1 with t = 0.5 it passes both middle keys, so a step already shows its later value.
    const PoseKey& a = keys[i - 1];
    const PoseKey& b = keys[i];
    const float span = b.time - a.time;
    // With sorted keys a.time <= t < b.time, so the span is positive: between 0.5 and 1, t = 0.75
    // gives 0.25 / 0.5 = 0.5.
    const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return Vector3::LerpUnclamped(a.value, b.value, f);
}

bool PoseTrack::Holds() const {
    // a + (a - a) * f is a for finite a, except -0 (it gives +0).
    auto plain = [](float v) { return std::isfinite(v) && !(v == 0.0f && std::signbit(v)); };
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    // Keys are compared with the first key of their own channel only; a track without keys counts
    // as holding.
    for (const std::vector<PoseKey>* keys : {&position, &rotation, &scale}) {
        for (const PoseKey& k : *keys) {
            const Vector3& first = keys->front().value;
            if (!plain(k.value.x) || !plain(k.value.y) || !plain(k.value.z) || !same(k.value.x, first.x) ||
                !same(k.value.y, first.y) || !same(k.value.z, first.z)) {
                return false;
            }
        }
    }
    return true;
}

std::string PoseTrack::Repair() {
    std::string what;
    // Pointers to the members, so that the repair changes this track and not copies.
    for (auto [keys, name] : {std::pair{&position, "position"}, std::pair{&rotation, "rotation"},
                              std::pair{&scale, "scale"}}) {
        std::string w = RepairChannel(*keys, name);
        if (!w.empty()) what += (what.empty() ? "" : "; ") + w;
    }
    return what;
}

// Appends tracks to `out` one at a time; on failure those read before the bad one stay there.
bool PoseTrack::ReadList(AnimationJsonReader& r, const nlohmann::json& owner, const std::string& ownerPath,
                         std::vector<PoseTrack>& out) {
    const nlohmann::json* poses = r.FindArray(owner, ownerPath, "poses");
    if (r.failed()) return false;
    if (poses == nullptr) return true;
    const std::string posesPath = AnimationJsonReader::Key(ownerPath, "poses");
    for (std::size_t i = 0; i < poses->size(); ++i) {
        const std::string path = AnimationJsonReader::Index(posesPath, i);
        const nlohmann::json& p = (*poses)[i];
        if (!r.ExpectObject(p, path) || !r.CheckFields(p, path, {"path", "position", "rotation", "scale"})) {
            return false;
        }
        PoseTrack track;
        if (!r.ReadString(p, path, "path", track.path, true)) return false;
        if (!ReadChannel(r, p, path, "position", track.position) ||
            !ReadChannel(r, p, path, "rotation", track.rotation) || !ReadChannel(r, p, path, "scale", track.scale)) {
            return false;
        }
        if (track.empty()) return r.Fail(path, "a pose needs at least one of 'position', 'rotation' or 'scale'");
        // Two tracks with one path would share a target in PoseBinder and be averaged. The check
        // also covers tracks that were in `out` before the call.
        for (const PoseTrack& other : out) {
            if (other.path == track.path) {
                return r.Fail(path, "the path " + AnimationJsonReader::Quote(track.path) + " has a pose already");
            }
        }
        out.push_back(std::move(track));
    }
    return true;
}

}  // namespace engine
