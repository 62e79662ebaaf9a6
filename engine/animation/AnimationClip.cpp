/*
 * Builds clips from two kinds of source with different strictness. A document goes through
 * FromFile and FromJson, where the first problem rejects the whole clip with an error, while
 * FromRecord takes inline fields and replaces or repairs bad ones with a warning. Both paths, like
 * SetLength, keep the length above 0, which Animation::Step relies on when it divides by it.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

std::string StemOf(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    // The longer suffix must be tried first: "walk.anim.json" gives "walk", but with ".json" first
    // it would give "walk.anim". A name that is nothing but the suffix is not cut to an empty
    // string.
    for (std::string_view suffix : {".anim.json", ".json"}) {
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return name.substr(0, name.size() - suffix.size());
        }
    }
    return name;
}

// The initialiser exists for its side effect: it registers the loader during static
// initialisation, before any code asks for a clip by file.
[[maybe_unused]] const bool g_loaderRegistered = Resources::RegisterLoader<AnimationClip>(
    {".anim.json", ".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return AnimationClip::FromFile(file, error);
    });

}  // namespace

void AnimationClip::SetLength(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) length_ = seconds;
}

void AnimationClip::SetPoses(std::vector<PoseTrack> poses) {
    for (PoseTrack& p : poses) p.Repair();
    poses_ = std::move(poses);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, const std::string& file,
                                                       std::string& error) {
    AnimationJsonReader r(file);
    auto clip = std::make_shared<AnimationClip>();
    std::string name;
    std::string wrap;
    if (r.ExpectObject(doc, "") && r.CheckFields(doc, "", {"name", "length", "wrapMode", "poses"}) &&
        r.ReadString(doc, "", "name", name) && r.ReadFloat(doc, "", "length", clip->length_) &&
        r.ReadString(doc, "", "wrapMode", wrap)) {
        // Tested after the conversion to float, so a tiny value such as 1e-60, which becomes 0, is
        // refused too. An absent length keeps the default of 1 and passes.
        if (!(clip->length_ > 0.0f)) {
            r.Fail("", "'length' must be greater than 0, got " + doc["length"].dump());
        } else if (doc.contains("wrapMode") && !TryParseEnum(wrap, clip->wrapMode_)) {
            r.Fail("", "unknown wrapMode " + AnimationJsonReader::Quote(wrap) +
                           " (expected Default, Once, Loop, PingPong or ClampForever)");
        } else {
            PoseTrack::ReadList(r, doc, "", clip->poses_);
        }
    }
    // Collects failures from the whole chain above, including ReadList, whose errors arrive
    // through the reader.
    if (r.failed()) {
        error = r.error();
        return nullptr;
    }
    clip->SetName(name.empty() ? StemOf(file) : name);
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    if (!AnimationJsonReader::LoadFile(file, doc, error)) return nullptr;
    return FromJson(doc, file.string(), error);
}

std::shared_ptr<AnimationClip> AnimationClip::FromRecord(const AnimationClipRecord& record, std::string_view owner) {
    auto clip = std::make_shared<AnimationClip>(record.name);
    if (record.length > 0.0f && std::isfinite(record.length)) {
        clip->length_ = record.length;
    } else {
        Debug::LogWarning("Animation of '" + std::string(owner) + "': clip '" + record.name +
                          "' has a length that is not positive (" + std::to_string(record.length) + "); using 1 s.");
    }
    clip->wrapMode_ = record.wrapMode;
    clip->poses_ = record.poses;
    for (PoseTrack& p : clip->poses_) {
        // Repair returns a description of what it changed, empty when the track was already in
        // order.
        std::string what = p.Repair();
        if (!what.empty()) {
            Debug::LogWarning("Animation of '" + std::string(owner) + "': clip '" + record.name + "', path '" +
                              p.path + "': " + what + ".");
        }
    }
    return clip;
}

}  // namespace engine
