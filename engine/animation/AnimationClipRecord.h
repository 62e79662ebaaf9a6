#pragma once

#include <string>
#include <vector>

#include "engine/animation/PoseTrack.h"
#include "engine/animation/WrapModeReflection.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// A legacy clip written inline in an Animation component's fields; the same
// fields as an AnimationClip document.
struct AnimationClipRecord {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<PoseTrack> poses;

    void VisitFields(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "length", length);
        Field(v, "wrapMode", wrapMode);
        Field(v, "poses", poses);
    }
};

}  // namespace engine
