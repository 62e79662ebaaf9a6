/*
 * Lets a test see which fields an object offers to a visitor, and set some of them by name. The
 * test fills the value maps first, hands the probe to the code that visits the fields, then reads
 * the recorded names. Nothing is cleared between visits, so a probe used twice holds the names of
 * both passes.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace testing_support {

// Records the names it visits, in order, and assigns the floats, bools and ints it is given.
class FieldProbe final : public engine::FieldVisitor {
public:
    // Repeated names are kept, so the size is the number of visits recorded.
    std::vector<std::string> names;
    // These maps are input only: a visit reads them and does not store the field's value in them.
    // An entry whose name is not visited has no effect.
    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;

    void Visit(std::string_view n, bool& v) override { Take(n, v, bools); }
    void Visit(std::string_view n, int& v) override { Take(n, v, ints); }
    // Only the name is kept: an entry in ints does not reach a 64-bit field, nor one in floats a
    // double.
    void Visit(std::string_view n, std::int64_t&) override { names.emplace_back(n); }
    void Visit(std::string_view n, float& v) override { Take(n, v, floats); }
    void Visit(std::string_view n, double&) override { names.emplace_back(n); }
    void Visit(std::string_view n, std::string&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Vector2&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Vector3&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Vector4&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Vector2Int&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Vector3Int&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Quaternion&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Color&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Color32&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Rect&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::Bounds&) override { names.emplace_back(n); }
    void Visit(std::string_view n, engine::AnimationCurve&) override { names.emplace_back(n); }
    // The enum's value stays as it is, even if ints has an entry of that name.
    void VisitEnum(std::string_view n, std::int64_t&, const engine::EnumInfo&) override { names.emplace_back(n); }
    void VisitReference(std::string_view n, engine::ReferenceSlot&) override { names.emplace_back(n); }
    void VisitAsset(std::string_view n, engine::AssetSlot&) override { names.emplace_back(n); }
    // Records the list's own name and answers false, leaving the size untouched; the probe
    // supplies no elements.
    bool BeginList(std::string_view n, std::size_t&, bool) override {
        names.emplace_back(n);
        return false;
    }
    void EndList() override {}
    // As with lists, only the record's own name is noted before the false answer.
    bool BeginRecord(std::string_view n) override {
        names.emplace_back(n);
        return false;
    }
    void EndRecord() override {}

private:
    // The field and the map share T, so a map of another value type does not compile.
    template <class T>
    void Take(std::string_view n, T& v, const std::map<std::string, T>& values) {
        // Recorded before the lookup, so the name appears whether or not a value was given.
        names.emplace_back(n);
        // The map's default comparison needs a std::string key, hence the conversion from
        // string_view.
        auto it = values.find(std::string(n));
        // Without an entry the field keeps the value it already had.
        if (it != values.end()) v = it->second;
    }
};

}  // namespace testing_support
