/*
 * Answers name and tag queries by hashing the text and comparing it with the snapshot's stored
 * hashes.
 */
#include "engine/animation/AnimatorStateInfo.h"

#include "engine/animation/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (fullPathHash_ == 0 && shortNameHash_ == 0) return false;
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash_ || hash == fullPathHash_;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    // An empty snapshot matches no tag, even one that hashes to 0.
    if (fullPathHash_ == 0 && shortNameHash_ == 0) return false;
    return Animator::StringToHash(tag) == tagHash_;
}

}  // namespace engine
