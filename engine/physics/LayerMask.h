#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class FieldVisitor;

// A set of the 32 physics layers as bits, and the process-wide layer names.
// Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the project names the others with SetLayerName.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT(google-explicit-constructor)
    constexpr operator int() const { return value; }  // NOLINT(google-explicit-constructor)

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    // The layer of that name, or -1.
    static int NameToLayer(std::string_view layerName);
    // The name of the layer; empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }

    // Names a project layer (an empty name clears it). Built-in layers keep
    // their names and a name can belong to one layer only; false and a logged
    // error otherwise.
    static bool SetLayerName(int layer, std::string_view layerName);
    // Back to the built-in names only.
    static void ResetLayerNames();

    void VisitFields(FieldVisitor& visitor);

    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace engine
