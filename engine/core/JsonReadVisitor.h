#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// Assigns fields from a JSON object of field values. Missing fields keep
// their values; unknown fields, values of the wrong type and references to
// nothing are errors naming the JSON path. After the first error the rest is
// skipped.
class JsonReadVisitor final : public FieldVisitor {
public:
    using json = nlohmann::json;

    JsonReadVisitor(const json& fields, std::string path, DocumentContext& context);

    // Call after VisitFields: reports fields the object does not have.
    void Finish();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, int& v) override;
    void Visit(std::string_view name, std::int64_t& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, double& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Vector4& v) override;
    void Visit(std::string_view name, Vector2Int& v) override;
    void Visit(std::string_view name, Vector3Int& v) override;
    void Visit(std::string_view name, Quaternion& v) override;
    void Visit(std::string_view name, Color& v) override;
    void Visit(std::string_view name, Color32& v) override;
    void Visit(std::string_view name, Rect& v) override;
    void Visit(std::string_view name, Bounds& v) override;
    void Visit(std::string_view name, AnimationCurve& v) override;
    void VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) override;
    void VisitReference(std::string_view name, ReferenceSlot& slot) override;
    void VisitAsset(std::string_view name, AssetSlot& slot) override;
    bool BeginList(std::string_view name, std::size_t& size, bool fixedSize) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

private:
    struct Frame {
        const json* node;
        std::string path;
        std::size_t index = 0;  // next element, for arrays
        std::unordered_set<std::string> seen;
    };

    // The value for `name` in the current frame, or nullptr when absent.
    const json* Next(std::string_view name, std::string& path);
    void Fail(const std::string& path, const std::string& message);
    template <class T>
    void ReadMath(std::string_view name, T& v);
    template <class T>
    void ReadScalar(std::string_view name, T& v, bool (json::*is)() const, const char* what);
    void CheckUnknown(const Frame& f);

    std::vector<Frame> frames_;
    DocumentContext& context_;
    std::string error_;
};

}  // namespace engine
