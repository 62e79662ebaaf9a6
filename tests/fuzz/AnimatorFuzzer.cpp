// libFuzzer target: an animator controller document as it is read from a
// file; a controller that loads is then played on an animator for a few
// frames, with its parameters set and its states entered by name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

// Runs once per process, so the asset root set here serves all inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    fuzz_support::RemoveScratchFolderAtExit("fuzz-animator");
    Resources::SetRoot(RINGAWAY_ASSETS_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The name is the same for each input; WriteFile truncates, so nothing of a longer earlier
    // input remains.
    const std::filesystem::path file = fuzz_support::ScratchFolder("fuzz-animator") / "Fuzz.controller.json";
    fuzz_support::WriteFile(file, data, size);
    std::string error;
    const std::shared_ptr<AnimatorController> controller = AnimatorController::FromFile(file, error);
    if (!controller) {
        // rfind from position 0 is a starts-with test: a rejected document must be reported with
        // its file path first.
        FUZZ_CHECK(error.rfind(file.string() + ": ", 0) == 0);
        return 0;
    }
    for (int layer = 0; layer < static_cast<int>(controller->layers().size()); ++layer) {
        for (const AnimatorState& state : controller->layers()[static_cast<std::size_t>(layer)].states) {
            // Asks only that the hash finds some state in the layer, not that it finds this very
            // one.
            FUZZ_CHECK(controller->FindState(layer, state.fullPathHash) >= 0);
        }
    }

    // Local to the call, so each input plays in its own engine. It is created before the first
    // object.
    Engine engine;
    GameObject* go = GameObject::Create("Animated");
    // The transforms that the poses name, so that they are written.
    for (const AnimatorControllerLayer& layer : controller->layers()) {
        for (const AnimatorState& state : layer.states) {
            for (const PoseTrack& pose : state.poses) {
                // Walks the path from the root object and creates what is lacking. "Body/Arm"
                // makes Body and Arm under it; a later "Body/Leg" finds Body again and adds only
                // Leg. An empty path stays at the root.
                Transform* at = go->transform();
                std::string_view rest = pose.path;
                while (!rest.empty() && at != nullptr) {
                    const std::size_t slash = rest.find('/');
                    // Without a slash the position is npos, and substr then takes the whole rest
                    // as the last name.
                    const std::string name(rest.substr(0, slash));
                    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
                    // A leading or doubled slash gives an empty name and ends the walk: "A//B"
                    // creates A but not B.
                    if (name.empty()) break;
                    Transform* child = at->Find(name);
                    if (child == nullptr) {
                        child = GameObject::Create(name)->transform();
                        child->SetParent(at, false);
                    }
                    at = child;
                }
            }
        }
    }
    // Added once the child transforms exist, so the animator can find the paths its poses name.
    Animator* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Twelve ticks of 0.05 make 0.6 seconds of play. Triggers are set in frames 0, 3, 6 and 9,
    // bools are true in even frames, ints run from -6 to 5 and floats from -1.0 to 1.75, so
    // conditions meet both signs and zero.
    for (int frame = 0; frame < 12; ++frame) {
        for (const AnimatorControllerParameter& p : controller->parameters()) {
            switch (p.type) {
                case AnimatorControllerParameterType::Trigger:
                    if (frame % 3 == 0) animator->SetTrigger(p.nameHash);
                    break;
                case AnimatorControllerParameterType::Bool: animator->SetBool(p.nameHash, frame % 2 == 0); break;
                case AnimatorControllerParameterType::Int: animator->SetInteger(p.nameHash, frame - 6); break;
                case AnimatorControllerParameterType::Float:
                    animator->SetFloat(p.nameHash, static_cast<float>(frame) * 0.25f - 1.0f);
                    break;
            }
        }
        // Halfway through, a cross-fade to each state is requested with no tick between, so
        // requests pile up on a layer with several states. The layer index is used on both
        // animator and controller, so their layers must correspond.
        if (frame == 6) {
            for (int layer = 0; layer < animator->layerCount(); ++layer) {
                for (const AnimatorState& state : controller->layers()[static_cast<std::size_t>(layer)].states) {
                    animator->CrossFade(state.nameHash, 0.25f, layer);
                }
            }
        }
        engine.Tick(0.05);
        for (int layer = 0; layer < animator->layerCount(); ++layer) {
            // The value is dropped; the call is made to exercise the query on each layer after
            // each tick.
            const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(layer);
            (void)info;
        }
    }
    return 0;
}
