/*
 * Builds a JSON tree from visited fields. Values go through Put into the container on top of
 * frames_, and the Begin and End calls move that top down into a nested container and back.
 * References and assets are written as ids, paths or, for in-memory documents, indexes into lists
 * kept in the shared context. What cannot be expressed becomes null with a warning in the context,
 * so writing carries on to the end.
 */
#include "engine/core/JsonWriteVisitor.h"

#include <cmath>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

namespace engine {

JsonWriteVisitor::JsonWriteVisitor(DocumentContext& context) : context_(context) { frames_.push_back(&root_); }

// An array takes the value at its end and ignores the name; an object stores it under the name,
// where a second value of the same name replaces the first.
void JsonWriteVisitor::Put(std::string_view name, json value) {
    json& f = *frames_.back();
    if (f.is_array()) {
        f.push_back(std::move(value));
    } else {
        f[std::string(name)] = std::move(value);
    }
}

void JsonWriteVisitor::Visit(std::string_view name, float& v) {
    if (!std::isfinite(v)) {
        // JSON has no NaN or infinity. An infinity becomes a number just inside the float range,
        // whose end is about 3.4028e38, so that it still reads back as a finite float.
        Put(name, std::isnan(v) ? json(0) : json(v > 0 ? 3.4e38 : -3.4e38));
        return;
    }
    Put(name, JsonMath::Number(v));
}

void JsonWriteVisitor::Visit(std::string_view name, double& v) { Put(name, std::isfinite(v) ? json(v) : json(0)); }

void JsonWriteVisitor::Visit(std::string_view name, Vector2& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Vector3& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Vector4& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Vector2Int& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Vector3Int& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Quaternion& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Color& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Color32& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Rect& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, Bounds& v) { Put(name, JsonMath::Write(v)); }
void JsonWriteVisitor::Visit(std::string_view name, AnimationCurve& v) { Put(name, JsonMath::Write(v)); }

void JsonWriteVisitor::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) {
    const EnumMember* m = info.FindByValue(value);
    Put(name, m ? json(std::string(m->name)) : json(value));
}

// Tries the forms in order: an id in this document, a template path, an outside object, null. Ids
// come first, so an object that belongs to the document is written as {"ref": id} even if it could
// be named in another way.
void JsonWriteVisitor::VisitReference(std::string_view name, ReferenceSlot& slot) {
    Object* target = slot.Get();
    if (target == nullptr) {
        Put(name, nullptr);
        return;
    }
    auto it = context_.idsByInstance.find(target->GetInstanceID());
    if (it != context_.idsByInstance.end()) {
        Put(name, json{{"ref", it->second}});
        return;
    }
    // A template (or a component on a template root) is written by its path.
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    }
    std::string templatePath = go ? Resources::TemplatePath(go) : std::string();
    if (!templatePath.empty()) {
        Put(name, json{{"asset", templatePath}});
        return;
    }
    if (context_.inMemory) {
        // The index is that of the entry just added: the first outside object gets 0, the next 1.
        // An object referred to twice gets two entries.
        context_.externals.push_back(target);
        Put(name, json{{"external", context_.externals.size() - 1}});
        return;
    }
    context_.warnings.push_back("field '" + std::string(name) + "' points outside the document; written as null");
    Put(name, nullptr);
}

void JsonWriteVisitor::VisitAsset(std::string_view name, AssetSlot& slot) {
    std::shared_ptr<Asset> asset = slot.Get();
    if (!asset) {
        Put(name, nullptr);
        return;
    }
    // Tested before the resource path, so an in-memory document also carries assets that have no
    // path.
    if (context_.inMemory) {
        context_.assets.push_back(asset);
        Put(name, json{{"assetIndex", context_.assets.size() - 1}});
        return;
    }
    if (!asset->resourcePath().empty()) {
        Put(name, asset->resourcePath());
        return;
    }
    context_.warnings.push_back("field '" + std::string(name) + "' holds an asset made at run time; written as null");
    Put(name, nullptr);
}

bool JsonWriteVisitor::BeginList(std::string_view name, std::size_t& /*size*/, bool /*fixedSize*/) {
    Put(name, json::array());
    json& f = *frames_.back();
    // Points at the array inside the tree, not at the local value that was put there. The pointer
    // stays good because the parent gets no new elements until EndList has popped this frame.
    frames_.push_back(f.is_array() ? &f.back() : &f[std::string(name)]);
    return true;
}

void JsonWriteVisitor::EndList() { frames_.pop_back(); }

bool JsonWriteVisitor::BeginRecord(std::string_view name) {
    Put(name, json::object());
    json& f = *frames_.back();
    frames_.push_back(f.is_array() ? &f.back() : &f[std::string(name)]);
    return true;
}

void JsonWriteVisitor::EndRecord() { frames_.pop_back(); }

}  // namespace engine
