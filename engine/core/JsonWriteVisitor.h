/*
 * Declares the visitor that collects visited fields in a JSON object. Simple values go straight to
 * Put, the others are converted first, and nested lists and records become the current container
 * between their Begin and End calls. The visits only read the fields, though they take them by
 * non-const reference as the shared visitor interface asks.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DocumentContext.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// Writes fields as a JSON object of field values (the form JsonReadVisitor reads).
class JsonWriteVisitor final : public FieldVisitor {
public:
    using json = nlohmann::json;

    explicit JsonWriteVisitor(DocumentContext& context);

    // Moves the document out, so call it once, after the last visit and with all lists and records
    // closed.
    json Take() { return std::move(root_); }

    void Visit(std::string_view name, bool& v) override { Put(name, v); }
    void Visit(std::string_view name, int& v) override { Put(name, v); }
    void Visit(std::string_view name, std::int64_t& v) override { Put(name, v); }
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, double& v) override;
    void Visit(std::string_view name, std::string& v) override { Put(name, v); }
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
    void Put(std::string_view name, json value);

    json root_ = json::object();
    // The open containers, innermost last. The first entry points at root_ and the others into the
    // tree below it, so root_ must not be replaced while visits go on.
    std::vector<json*> frames_;
    DocumentContext& context_;
};

}  // namespace engine
