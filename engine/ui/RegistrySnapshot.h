#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// The live objects of a registry, copied so that a loop over them may change
// the registry. The copy goes into a scratch list kept by the owner, so a
// steady frame does not allocate; a nested snapshot of the same registry
// (a callback walking it again) gets a list of its own.
template <class T>
class RegistrySnapshot {
public:
    struct Scratch {
        std::vector<T*> items;
        bool inUse = false;
    };

    RegistrySnapshot(const std::vector<Ref<T>>& registry, Scratch& scratch)
        : scratch_(scratch.inUse ? nullptr : &scratch) {
        if (scratch_ != nullptr) scratch_->inUse = true;
        std::vector<T*>& out = items();
        out.clear();
        for (const Ref<T>& r : registry) {
            if (T* t = r.get()) out.push_back(t);
        }
    }
    ~RegistrySnapshot() {
        if (scratch_ != nullptr) scratch_->inUse = false;
    }
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

    typename std::vector<T*>::const_iterator begin() const { return items().begin(); }
    typename std::vector<T*>::const_iterator end() const { return items().end(); }

private:
    std::vector<T*>& items() { return scratch_ != nullptr ? scratch_->items : own_; }
    const std::vector<T*>& items() const { return scratch_ != nullptr ? scratch_->items : own_; }

    Scratch* scratch_;
    std::vector<T*> own_;
};

}  // namespace engine
