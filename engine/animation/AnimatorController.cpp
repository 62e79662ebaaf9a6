/*
 * Turns a JSON document into a controller that answers lookups by hash. FromFile loads the text
 * and hands it to FromJson, which lets a ControllerParser write straight into the new controller's
 * parameter and layer vectors. Parameters are read before layers, and a layer's state names before
 * its transitions, because references by name are resolved to indices on the spot. The first
 * failure stops the parse and FromJson passes on the reader's message with a null result. After a
 * successful parse FromJson derives the name, the hold flags and the hash maps that the Find
 * methods use.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Reader = AnimationJsonReader;

// Gives the same spelling that ParseType accepts, so error messages show the word used in the
// document.
const char* TypeText(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Matching is exact and case-sensitive: "Bool" is refused. On failure `out` keeps its old value.
bool ParseType(std::string_view text, AnimatorControllerParameterType& out) {
    if (text == "bool") out = AnimatorControllerParameterType::Bool;
    else if (text == "trigger") out = AnimatorControllerParameterType::Trigger;
    else if (text == "int") out = AnimatorControllerParameterType::Int;
    else if (text == "float") out = AnimatorControllerParameterType::Float;
    else return false;
    return true;
}

bool ParseMode(std::string_view text, AnimatorConditionMode& out) {
    if (text == "if") out = AnimatorConditionMode::If;
    else if (text == "ifNot") out = AnimatorConditionMode::IfNot;
    else if (text == "greater") out = AnimatorConditionMode::Greater;
    else if (text == "less") out = AnimatorConditionMode::Less;
    else if (text == "equals") out = AnimatorConditionMode::Equals;
    else if (text == "notEqual") out = AnimatorConditionMode::NotEqual;
    else return false;
    return true;
}

// Builds one controller, remembering names for the cross-references.
class ControllerParser {
public:
    // Both vectors are borrowed and must outlive the parser. They are appended to and never
    // cleared, so they should start empty and serve one document.
    ControllerParser(const std::string& file, std::vector<AnimatorControllerParameter>& parameters,
                     std::vector<AnimatorControllerLayer>& layers)
        : r_(file), parameters_(parameters), layers_(layers) {}

    Reader& reader() { return r_; }

    bool Parse(const json& doc, std::string& name) {
        if (!doc.is_object()) return r_.Fail("", "expected a JSON object, got " + Reader::TypeName(doc));
        const bool hasLayers = doc.contains("layers");
        // The presence of "layers" picks between two document shapes: a list of named layers, or a
        // flat form whose states sit at the top level.
        if (hasLayers) {
            if (!r_.CheckFields(doc, "", {"name", "parameters", "layers"})) return false;
        } else {
            if (!r_.CheckFields(doc, "", {"name", "parameters", "states", "defaultState", "anyStateTransitions"})) {
                return false;
            }
        }
        // Parameters must be complete before any layer is read, since ReadCondition looks its
        // parameter up in parameters_.
        if (!r_.ReadString(doc, "", "name", name) || !ReadParameters(doc)) return false;
        if (!hasLayers) {
            // The flat form's single layer keeps the default name "Base Layer", so its state
            // "Open" gets the full path "Base Layer.Open". The empty path makes errors start at
            // the document root.
            layers_.emplace_back();
            return ReadLayerBody(doc, "", layers_.back());
        }
        const json* layers = r_.FindArray(doc, "", "layers");
        // The key is known to exist here, so null is not taken as an optional array left out, as
        // it is in ReadParameters.
        if (layers == nullptr) return false;
        if (layers->empty()) return r_.Fail("/layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const std::string path = Reader::Index("/layers", i);
            const json& l = (*layers)[i];
            if (!r_.ExpectObject(l, path) ||
                !r_.CheckFields(l, path, {"name", "states", "defaultState", "anyStateTransitions"})) {
                return false;
            }
            AnimatorControllerLayer layer;
            if (!r_.ReadString(l, path, "name", layer.name, true)) return false;
            if (layer.name.empty()) return r_.Fail(path, "'name' must not be empty");
            for (const auto& other : layers_) {
                if (other.name == layer.name) return r_.Fail(path, "a second layer named " + Reader::Quote(layer.name));
            }
            // Stored before its body is read, so ReadLayerBody fills the element in place. That
            // reference stays valid because nothing is added to layers_ until the call returns.
            layers_.push_back(std::move(layer));
            if (!ReadLayerBody(l, path, layers_.back())) return false;
        }
        return true;
    }

private:
    bool ReadParameters(const json& doc) {
        const json* params = r_.FindArray(doc, "", "parameters");
        // Null alone is ambiguous: failed() separates a faulty array from an absent one, which
        // simply means no parameters.
        if (r_.failed()) return false;
        if (params == nullptr) return true;
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string path = Reader::Index("/parameters", i);
            const json& p = (*params)[i];
            if (!r_.ExpectObject(p, path) || !r_.CheckFields(p, path, {"name", "type", "default"})) return false;
            AnimatorControllerParameter param;
            std::string type;
            if (!r_.ReadString(p, path, "name", param.name, true) || !r_.ReadString(p, path, "type", type, true)) {
                return false;
            }
            if (param.name.empty()) return r_.Fail(path, "'name' must not be empty");
            if (!ParseType(type, param.type)) {
                return r_.Fail(path, "unknown type " + Reader::Quote(type) + " (expected bool, trigger, int or float)");
            }
            param.nameHash = Animator::StringToHash(param.name);
            // Hashes must be unique because FindParameter identifies a parameter by hash alone.
            // The name is compared first so that a true duplicate gets the plainer message rather
            // than the one about hashes.
            for (const auto& other : parameters_) {
                if (other.name == param.name) return r_.Fail(path, "a second parameter named " + Reader::Quote(param.name));
                if (other.nameHash == param.nameHash) {
                    return r_.Fail(path, "the name " + Reader::Quote(param.name) + " has the same hash as " +
                                             Reader::Quote(other.name));
                }
            }
            // Only the default matching the type is read, which is why the type is parsed first;
            // the other default members stay zero or false. A trigger shares defaultBool with
            // bools.
            switch (param.type) {
                case AnimatorControllerParameterType::Bool:
                case AnimatorControllerParameterType::Trigger:
                    if (!r_.ReadBool(p, path, "default", param.defaultBool)) return false;
                    break;
                case AnimatorControllerParameterType::Int:
                    if (!r_.ReadInt(p, path, "default", param.defaultInt)) return false;
                    break;
                case AnimatorControllerParameterType::Float:
                    if (!r_.ReadFloat(p, path, "default", param.defaultFloat)) return false;
                    break;
            }
            parameters_.push_back(std::move(param));
        }
        return true;
    }

    // The states, default state and Any State transitions of a layer held by `l`.
    bool ReadLayerBody(const json& l, const std::string& path, AnimatorControllerLayer& layer) {
        const json* states = r_.FindArray(l, path, "states", true);
        if (states == nullptr) return false;
        const std::string statesPath = Reader::Key(path, "states");
        if (states->empty()) return r_.Fail(statesPath, "a layer needs at least one state");
        // Names first: transitions may point at later states.
        for (std::size_t i = 0; i < states->size(); ++i) {
            const std::string sp = Reader::Index(statesPath, i);
            const json& s = (*states)[i];
            AnimatorState state;
            if (!r_.ExpectObject(s, sp) || !r_.ReadString(s, sp, "name", state.name, true)) return false;
            if (state.name.empty()) return r_.Fail(sp, "'name' must not be empty");
            if (FindState(layer, state.name) >= 0) return r_.Fail(sp, "a second state named " + Reader::Quote(state.name));
            state.nameHash = Animator::StringToHash(state.name);
            // Needs the layer's name to be set already: layer "Base Layer" and state "Open" hash
            // "Base Layer.Open".
            state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
            layer.states.push_back(std::move(state));
        }
        // All states exist by now and the vector no longer grows, so the element reference is
        // stable. ReadState gets the same layer as const and uses it only to look up destination
        // names.
        for (std::size_t i = 0; i < states->size(); ++i) {
            if (!ReadState((*states)[i], Reader::Index(statesPath, i), layer, layer.states[i])) return false;
        }
        std::string defaultName;
        if (!r_.ReadString(l, path, "defaultState", defaultName)) return false;
        // Testing for the key separates an absent field, which leaves index 0 and so the first
        // state, from an empty string, which is refused because no state has an empty name.
        if (l.contains("defaultState")) {
            layer.defaultState = FindState(layer, defaultName);
            if (layer.defaultState < 0) return r_.Fail(path, "unknown state " + Reader::Quote(defaultName) + " in 'defaultState'");
        }
        const json* any = r_.FindArray(l, path, "anyStateTransitions");
        if (r_.failed()) return false;
        if (any != nullptr) {
            const std::string anyPath = Reader::Key(path, "anyStateTransitions");
            // Declared order is kept, as it decides which transition is tried first.
            for (std::size_t i = 0; i < any->size(); ++i) {
                AnimatorStateTransition t;
                if (!ReadTransition((*any)[i], Reader::Index(anyPath, i), layer, true, t)) return false;
                layer.anyStateTransitions.push_back(std::move(t));
            }
        }
        return true;
    }

    // Returns the position in layer.states, or -1. The first pass of ReadLayerBody also calls it
    // on the partly filled list to detect duplicates.
    static int FindState(const AnimatorControllerLayer& layer, const std::string& name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    bool ReadState(const json& s, const std::string& path, const AnimatorControllerLayer& layer, AnimatorState& state) {
        if (!r_.CheckFields(s, path, {"name", "tag", "length", "loop", "speed", "poses", "transitions"})) return false;
        if (!r_.ReadString(s, path, "tag", state.tag) || !r_.ReadFloat(s, path, "length", state.length) ||
            !r_.ReadBool(s, path, "loop", state.loop) || !r_.ReadFloat(s, path, "speed", state.speed)) {
            return false;
        }
        // Written as a negation so that NaN is refused too; `length <= 0` would let it through.
        // The default of 1 passes, so a failure means the document supplied the value quoted here,
        // and operator[] on a const json requires the key to exist.
        if (!(state.length > 0.0f)) return r_.Fail(path, "'length' must be greater than 0, got " + s["length"].dump());
        state.tagHash = Animator::StringToHash(state.tag);
        if (!PoseTrack::ReadList(r_, s, path, state.poses)) return false;
        const json* transitions = r_.FindArray(s, path, "transitions");
        if (r_.failed()) return false;
        if (transitions == nullptr) return true;
        const std::string tp = Reader::Key(path, "transitions");
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            AnimatorStateTransition t;
            if (!ReadTransition((*transitions)[i], Reader::Index(tp, i), layer, false, t)) return false;
            state.transitions.push_back(std::move(t));
        }
        return true;
    }

    // Shared by both kinds of transition; `fromAny` selects the permitted fields. Expects every
    // state name of the layer to be in place, since the destination is stored as an index.
    bool ReadTransition(const json& t, const std::string& path, const AnimatorControllerLayer& layer, bool fromAny,
                        AnimatorStateTransition& out) {
        if (!r_.ExpectObject(t, path)) return false;
        if (fromAny) {
            // Tested ahead of the field list to give a specific message. With no exit time
            // possible, the last check in this method obliges an Any State transition to have a
            // condition.
            if (t.contains("hasExitTime") || t.contains("exitTime")) {
                return r_.Fail(path, "Any State transitions cannot have an exit time");
            }
            if (!r_.CheckFields(t, path, {"to", "conditions", "duration", "offset", "canTransitionToSelf"})) return false;
        } else if (!r_.CheckFields(t, path, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"})) {
            return false;
        }
        std::string to;
        if (!r_.ReadString(t, path, "to", to, true)) return false;
        out.destinationState = FindState(layer, to);
        if (out.destinationState < 0) return r_.Fail(path, "unknown state " + Reader::Quote(to) + " in 'to'");
        // Giving "exitTime" implies "hasExitTime", and an explicit value then overrides that:
        // {"exitTime": 0.9} yields true, while adding "hasExitTime": false yields false and makes
        // conditions necessary.
        out.hasExitTime = t.contains("exitTime");
        if (!r_.ReadBool(t, path, "hasExitTime", out.hasExitTime) || !r_.ReadFloat(t, path, "exitTime", out.exitTime) ||
            !r_.ReadFloat(t, path, "duration", out.duration) || !r_.ReadFloat(t, path, "offset", out.offset) ||
            !r_.ReadBool(t, path, "canTransitionToSelf", out.canTransitionToSelf)) {
            return false;
        }
        // There is no upper bound: an exit time of 2.5 passes.
        if (out.exitTime < 0.0f) return r_.Fail(path, "'exitTime' must not be negative, got " + t["exitTime"].dump());
        if (out.duration < 0.0f) return r_.Fail(path, "'duration' must not be negative, got " + t["duration"].dump());
        // Both ends are allowed: 0 and 1 pass, 1.2 is refused.
        if (out.offset < 0.0f || out.offset > 1.0f) {
            return r_.Fail(path, "'offset' is normalised and must lie in [0, 1], got " + t["offset"].dump());
        }
        const json* conditions = r_.FindArray(t, path, "conditions");
        if (r_.failed()) return false;
        if (conditions != nullptr) {
            const std::string cp = Reader::Key(path, "conditions");
            for (std::size_t i = 0; i < conditions->size(); ++i) {
                AnimatorCondition c;
                if (!ReadCondition((*conditions)[i], Reader::Index(cp, i), c)) return false;
                out.conditions.push_back(std::move(c));
            }
        }
        // An empty conditions array counts the same as a missing one. With neither conditions nor
        // an exit time, nothing would hold the transition back.
        if (out.conditions.empty() && !out.hasExitTime) {
            return r_.Fail(path, "a transition needs conditions or an exit time");
        }
        return true;
    }

    bool ReadCondition(const json& c, const std::string& path, AnimatorCondition& out) {
        if (!r_.ExpectObject(c, path) || !r_.CheckFields(c, path, {"parameter", "mode", "threshold"})) return false;
        if (!r_.ReadString(c, path, "parameter", out.parameter, true)) return false;
        const int hash = Animator::StringToHash(out.parameter);
        // The integer comparison filters cheaply and the name confirms the match. ReadParameters
        // refuses duplicates, so at most one entry matches and the loop needs no early exit.
        for (std::size_t i = 0; i < parameters_.size(); ++i) {
            if (parameters_[i].nameHash == hash && parameters_[i].name == out.parameter) out.parameterIndex = static_cast<int>(i);
        }
        // Must come before the index is used on parameters_, as it starts at -1.
        if (out.parameterIndex < 0) return r_.Fail(path, "unknown parameter " + Reader::Quote(out.parameter));
        const AnimatorControllerParameterType type = parameters_[out.parameterIndex].type;
        const bool isBool = type == AnimatorControllerParameterType::Bool;
        const bool isTrigger = type == AnimatorControllerParameterType::Trigger;
        std::string mode;
        if (!r_.ReadString(c, path, "mode", mode)) return false;
        // A mode that is omitted or empty means If for bools and triggers. An int or float has no
        // natural default comparison, so the document must name one.
        if (mode.empty()) {
            if (!isBool && !isTrigger) {
                return r_.Fail(path, "missing field 'mode' (a condition on the " + std::string(TypeText(type)) +
                                         " parameter " + Reader::Quote(out.parameter) +
                                         " needs greater, less, equals or notEqual)");
            }
            out.mode = AnimatorConditionMode::If;
        } else if (!ParseMode(mode, out.mode)) {
            return r_.Fail(path, "unknown mode " + Reader::Quote(mode) +
                                     " (expected if, ifNot, greater, less, equals or notEqual)");
        }
        const bool comparison = out.mode != AnimatorConditionMode::If && out.mode != AnimatorConditionMode::IfNot;
        // Triggers accept only If, bools accept If and IfNot, and ints and floats accept only the
        // comparisons. So "ifNot" on a trigger and "greater" on a bool are both refused.
        const bool fits = isTrigger ? out.mode == AnimatorConditionMode::If : (isBool ? !comparison : comparison);
        if (!fits) {
            return r_.Fail(path, "mode " + Reader::Quote(mode) + " does not apply to the " + TypeText(type) +
                                     " parameter " + Reader::Quote(out.parameter));
        }
        // The threshold is required for comparisons alone; for If and IfNot it is not read and
        // stays 0. It is stored as a float even when the parameter is an int.
        if (comparison && !r_.ReadFloat(c, path, "threshold", out.threshold, true)) return false;
        return true;
    }

    Reader r_;
    std::vector<AnimatorControllerParameter>& parameters_;
    std::vector<AnimatorControllerLayer>& layers_;
};

// Fallback name for a document that gives none. The longer suffix must be tried first:
// "Doors.controller.json" becomes "Doors", whereas trying ".json" first would leave
// "Doors.controller".
std::string StemOf(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    for (std::string_view suffix : {".controller.json", ".json"}) {
        // The strict comparison keeps the result from being empty: a file named just ".json" keeps
        // its whole name.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return name.substr(0, name.size() - suffix.size());
        }
    }
    return name;
}

// Registration happens as a side effect of initialising this variable at program start; its value
// is not read, hence the attribute.
[[maybe_unused]] const bool g_loaderRegistered = Resources::RegisterLoader<AnimatorController>(
    {".controller.json", ".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return AnimatorController::FromFile(file, error);
    });

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                 const std::string& fileNameForErrors,
                                                                 std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    // The parser fills the controller directly. If it fails, the half-built controller is dropped
    // on return and no caller sees it.
    ControllerParser parser(fileNameForErrors, controller->parameters_, controller->layers_);
    std::string name;
    if (!parser.Parse(document, name)) {
        error = parser.reader().error();
        return nullptr;
    }
    controller->SetName(name.empty() ? StemOf(fileNameForErrors) : name);
    // No entry is overwritten, since ReadParameters has refused equal hashes.
    for (std::size_t i = 0; i < controller->parameters_.size(); ++i) {
        controller->parameterByHash_[controller->parameters_[i].nameHash] = static_cast<int>(i);
    }
    for (AnimatorControllerLayer& layer : controller->layers_) {
        for (AnimatorState& state : layer.states) {
            // all_of is true for an empty list, so a state without poses counts as holding.
            state.posesHold = std::all_of(state.poses.begin(), state.poses.end(),
                                          [](const PoseTrack& track) { return track.Holds(); });
        }
        // One map per layer, added in layer order, so that FindState can use the layer number as
        // an index.
        auto& map = controller->stateByHash_.emplace_back();
        // Full paths first so that a short name equal to another state's full path cannot shadow it.
        for (std::size_t i = 0; i < layer.states.size(); ++i) map.emplace(layer.states[i].fullPathHash, static_cast<int>(i));
        // emplace leaves an existing key alone. In "Base Layer", let state 0 be named "Base
        // Layer.Open" and state 1 "Open": the first loop maps that shared hash to 1, and state 0's
        // short name cannot replace it here.
        for (std::size_t i = 0; i < layer.states.size(); ++i) map.emplace(layer.states[i].nameHash, static_cast<int>(i));
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file,
                                                                 std::string& error) {
    json document;
    if (!AnimationJsonReader::LoadFile(file, document, error)) return nullptr;
    // The path serves both as the prefix for errors and as the source of the fallback name, from
    // which StemOf drops the directories.
    return FromJson(document, file.string(), error);
}

// Taken by FindParameter above kScanLimit, so from 17 parameters on. It agrees with the scan
// because hashes are unique.
int AnimatorController::FindParameterByMap(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int layer, int hash) const {
    // The sign is checked before the cast, which would turn a negative layer into a huge index.
    if (layer < 0 || layer >= static_cast<int>(stateByHash_.size())) return -1;
    const auto& map = stateByHash_[static_cast<std::size_t>(layer)];
    auto it = map.find(hash);
    return it == map.end() ? -1 : it->second;
}

}  // namespace engine
