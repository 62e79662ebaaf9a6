/*
 * Keeps one table of layer names for the whole process and turns names into layer numbers and bit
 * masks. The table starts with the built-in names, which SetLayerName refuses to change. It also
 * refuses a name that another layer has, so a name leads to at most one layer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {

// Must list the same layers that BuiltInNames fills. Layer 3 is not among them and can be named.
bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Layer names are project settings: they outlive engines.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed layers hold empty strings, so an empty search would otherwise find the first of
    // them.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == layerName) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned bits = 0;
    for (std::string_view n : layerNames) {
        int layer = NameToLayer(n);
        // Unknown names add nothing. "Default" and "Water" give 1 | 16 = 17. The shift is unsigned
        // so that layer 31 has a bit too.
        if (layer >= 0) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

bool LayerMask::SetLayerName(int layer, std::string_view layerName) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is outside [0, 31]");
        return false;
    }
    if (IsBuiltIn(layer)) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is built in and keeps the name '" +
                        Names()[static_cast<std::size_t>(layer)] + "'");
        return false;
    }
    int existing = NameToLayer(layerName);
    // Giving a layer the name it already has is allowed. An empty name is never found, so it
    // passes and clears the layer's name.
    if (existing >= 0 && existing != layer) {
        Debug::LogError("LayerMask.SetLayerName: the name '" + std::string(layerName) + "' already belongs to layer " +
                        std::to_string(existing));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(layerName);
    return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

void LayerMask::VisitFields(FieldVisitor& visitor) { Field(visitor, "value", value); }

}  // namespace engine
