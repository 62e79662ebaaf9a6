/*
 * Assigns C++ fields from a parsed JSON tree while an object's fields are visited by name. The
 * visit methods get their value from Next, which looks in the innermost frame; BeginList and
 * BeginRecord push a frame for a nested value, EndList and EndRecord pop it. Plain values are
 * checked before the field is changed, so a bad one leaves the field as it was. The first error
 * stays in error_ and makes Next return nullptr, which turns the visits after it into no-ops. The
 * caller visits the fields, then calls Finish, then looks at failed().
 */
#include "engine/core/JsonReadVisitor.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }
}  // namespace

// Keeps a pointer to `fields`, so the JSON must outlive the visitor. Null is accepted and means no
// values: Next finds nothing in it and the fields keep what they had.
JsonReadVisitor::JsonReadVisitor(const json& fields, std::string path, DocumentContext& context)
    : context_(context) {
    if (!fields.is_object() && !fields.is_null()) {
        error_ = JsonFile::Message(context_.file, path, "expected an object of field values, got " +
                                                            JsonMath::TypeName(fields));
    }
    // The path is moved only here, after the error message above has used it.
    frames_.push_back(Frame{&fields, std::move(path), 0, {}});
}

// A later error does not replace the first. failed() tests the same string, so recording a message
// is also what stops the reading.
void JsonReadVisitor::Fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = JsonFile::Message(context_.file, path, message);
}

// In an array the name is ignored and elements are handed out in order; in an object the name is
// looked up. `path` is filled in even when the value is absent, but not once reading has failed.
const nlohmann::json* JsonReadVisitor::Next(std::string_view name, std::string& path) {
    if (failed()) return nullptr;
    Frame& f = frames_.back();
    if (f.node->is_array()) {
        // The index moves on past the end too, where the caller gets nullptr and keeps its value:
        // in a two-element array the third call has i = 2 and finds nothing.
        std::size_t i = f.index++;
        path = JsonFile::Child(f.path, i);
        return i < f.node->size() ? &(*f.node)[i] : nullptr;
    }
    if (!f.node->is_object()) return nullptr;
    std::string key(name);
    path = JsonFile::Child(f.path, key);
    auto it = f.node->find(key);
    if (it == f.node->end()) return nullptr;
    // Marked before the caller checks the type; CheckUnknown reports the keys that never got here.
    f.seen.insert(key);
    return &*it;
}

// Compares the keys of an object with those asked for. With {"speed": 3, "sped": 4} and a visit of
// "speed" alone, "sped" is reported. Must run after the last visit of the frame, or fields still
// to come would count as unknown.
void JsonReadVisitor::CheckUnknown(const Frame& f) {
    if (failed() || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (f.seen.count(it.key()) == 0) {
            Fail(JsonFile::Child(f.path, it.key()), "unknown field " + Quote(JsonFile::Printable(it.key())));
            return;
        }
    }
}

// Checks the outermost object only; nested records were checked by EndRecord as they closed.
void JsonReadVisitor::Finish() {
    if (!frames_.empty()) CheckUnknown(frames_.front());
}

// The type test comes before get, so nothing is converted across types: the number 1 is refused
// for a bool. is_number also holds for integers, so a double field takes 3 as 3.0.
template <class T>
void JsonReadVisitor::ReadScalar(std::string_view name, T& v, bool (json::*is)() const, const char* what) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    if (!(j->*is)()) return Fail(path, std::string("expected ") + what + ", got " + JsonMath::TypeName(*j));
    v = j->get<T>();
}

void JsonReadVisitor::Visit(std::string_view name, bool& v) { ReadScalar(name, v, &json::is_boolean, "true or false"); }
void JsonReadVisitor::Visit(std::string_view name, std::int64_t& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    // Tested apart from the range so that the two mistakes get different messages: 3.0 is a
    // floating-point number and fails here, while an unsigned value above the signed 64-bit
    // maximum passes here and fails in Read.
    if (!j->is_number_integer()) return Fail(path, "expected an integer, got " + JsonMath::TypeName(*j));
    if (!JsonMath::Read(*j, v)) Fail(path, "integer out of range: " + j->dump());
}
void JsonReadVisitor::Visit(std::string_view name, float& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    std::string e;
    // Read into a copy, so that a failed read leaves the field alone. The error text comes without
    // a path, which Fail adds.
    float value = v;
    if (!JsonMath::Read(*j, value, e)) return Fail(path, e);
    v = value;
}
void JsonReadVisitor::Visit(std::string_view name, double& v) { ReadScalar(name, v, &json::is_number, "a number"); }
void JsonReadVisitor::Visit(std::string_view name, std::string& v) {
    ReadScalar(name, v, &json::is_string, "a string");
}

void JsonReadVisitor::Visit(std::string_view name, int& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    if (!j->is_number_integer()) return Fail(path, "expected an integer, got " + JsonMath::TypeName(*j));
    // Goes through 64 bits so that a value too large for int is an error instead of being cut
    // down: with a 32-bit int, 3000000000 fits `wide` but exceeds 2147483647.
    std::int64_t wide = 0;
    if (!JsonMath::Read(*j, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return Fail(path, "integer out of range: " + j->dump());
    }
    v = static_cast<int>(wide);
}

template <class T>
void JsonReadVisitor::ReadMath(std::string_view name, T& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    std::string e;
    // The field is replaced only once the whole value has been read, so an array with a bad third
    // element does not leave the first two changed.
    T value = v;
    if (!JsonMath::Read(*j, value, e)) return Fail(path, e);
    v = std::move(value);
}

void JsonReadVisitor::Visit(std::string_view name, Vector2& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Vector3& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Vector4& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Vector2Int& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Vector3Int& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Quaternion& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Color& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Color32& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Rect& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, Bounds& v) { ReadMath(name, v); }
void JsonReadVisitor::Visit(std::string_view name, AnimationCurve& v) { ReadMath(name, v); }

// Accepts a member's name or its number. Both must belong to a known member, so a number that
// FindByValue does not find is an error, not a raw value in the field.
void JsonReadVisitor::VisitEnum(std::string_view name, std::int64_t& value, const EnumInfo& info) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    if (j->is_string()) {
        const EnumMember* m = info.FindByName(j->get<std::string>());
        if (!m) return Fail(path, "unknown " + std::string(info.typeName) + " value " + j->dump());
        value = m->value;
        return;
    }
    if (j->is_number_integer()) {
        std::int64_t number = 0;
        if (!JsonMath::Read(*j, number) || info.FindByValue(number) == nullptr) {
            return Fail(path, "unknown " + std::string(info.typeName) + " value " + j->dump());
        }
        value = number;
        return;
    }
    Fail(path, "expected a " + std::string(info.typeName) + " name or number, got " + JsonMath::TypeName(*j));
}

// Resolves the reference to a live object first and then offers it to the slot, which may refuse
// it by type. Ids are looked up in context_.objectsById, so the objects of the document must be
// entered there before their fields are read.
void JsonReadVisitor::VisitReference(std::string_view name, ReferenceSlot& slot) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.Set(nullptr);
        return;
    }
    // Exactly one key is allowed, so a reference naming both an id and a template path is refused
    // instead of one silently winning.
    if (!j->is_object() || j->size() != 1) {
        return Fail(path, "expected a reference {\"ref\": id}, {\"asset\": path} or null, got " + j->dump());
    }
    Object* target = nullptr;
    std::string what;
    if (auto it = j->find("ref"); it != j->end()) {
        if (!it->is_number_integer()) return Fail(path, "a reference id must be an integer");
        auto found = context_.objectsById.find(it->get<std::int64_t>());
        if (found == context_.objectsById.end()) return Fail(path, "reference to unknown id " + it->dump());
        target = found->second;
        what = "id " + it->dump();
    } else if (auto it2 = j->find("asset"); it2 != j->end()) {
        if (!it2->is_string()) return Fail(path, "a template path must be a string");
        target = Resources::LoadTemplate(it2->get<std::string>());
        if (!target) return Fail(path, "no template at resource path " + it2->dump());
        what = "template " + it2->dump();
    } else if (auto it3 = j->find("external"); it3 != j->end() && context_.inMemory && it3->is_number_unsigned()) {
        // An index into the list JsonWriteVisitor filled, so reader and writer must share its
        // contents. In a document that is not in memory, an "external" key ends in the error
        // below.
        std::size_t i = it3->get<std::size_t>();
        if (i >= context_.externals.size()) return Fail(path, "bad external reference");
        target = context_.externals[i];
        if (target == nullptr) return;  // the outside object is gone
        what = "outside object";
    } else {
        return Fail(path, "expected a reference {\"ref\": id}, {\"asset\": path} or null, got " + j->dump());
    }
    if (slot.Set(target)) return;
    // A component field pointing at an object takes that object's matching component.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // The first component the slot accepts wins, so with two of a matching type the earlier
        // one in components() is taken.
        for (Component* c : go->components()) {
            if (slot.Set(c)) return;
        }
    }
    Fail(path, what + " is not of the field's type");
}

// A path may stand alone as a string or inside {"asset": path}; both load the same way. The index
// form is for in-memory documents, where the asset comes from the context instead of being loaded.
void JsonReadVisitor::VisitAsset(std::string_view name, AssetSlot& slot) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.Set(nullptr);
        return;
    }
    std::shared_ptr<Asset> asset;
    if (j->is_string() || (j->is_object() && j->contains("asset") && (*j)["asset"].is_string())) {
        std::string resource = j->is_string() ? j->get<std::string>() : (*j)["asset"].get<std::string>();
        // The slot's type goes into the load, so the path alone does not decide which asset is
        // returned.
        asset = Resources::LoadAsset(slot.Type(), resource);
        if (!asset) return Fail(path, "no asset of the field's type at resource path \"" + resource + "\"");
    } else if (j->is_object() && context_.inMemory && j->contains("assetIndex")) {
        std::size_t i = (*j)["assetIndex"].get<std::size_t>();
        if (i >= context_.assets.size()) return Fail(path, "bad asset index");
        asset = context_.assets[i];
    } else {
        return Fail(path, "expected an asset path or null, got " + JsonMath::TypeName(*j));
    }
    if (!slot.Set(asset)) Fail(path, "the asset is not of the field's type");
}

// `size` goes in as the length the field has and comes out as the length of the array. On false it
// is unchanged and no frame was pushed, so EndList must be called only after true.
bool JsonReadVisitor::BeginList(std::string_view name, std::size_t& size, bool fixedSize) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(path, "expected an array, got " + JsonMath::TypeName(*j));
        return false;
    }
    // With a fixed size of 3, an array of 2 is an error and no element is read.
    if (fixedSize && j->size() != size) {
        Fail(path, "expected " + std::to_string(size) + " elements, got " + std::to_string(j->size()));
        return false;
    }
    size = j->size();
    frames_.push_back(Frame{j, path, 0, {}});
    return true;
}

// Elements have no names, so there are no unknown fields to look for here.
void JsonReadVisitor::EndList() { frames_.pop_back(); }

// False for a missing record as well as for a wrong type; the record's fields then keep their
// values, and EndRecord must not be called.
bool JsonReadVisitor::BeginRecord(std::string_view name) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(path, "expected an object, got " + JsonMath::TypeName(*j));
        return false;
    }
    frames_.push_back(Frame{j, path, 0, {}});
    return true;
}

void JsonReadVisitor::EndRecord() {
    // Has to come before the pop, which destroys the frame and its set of seen keys.
    CheckUnknown(frames_.back());
    frames_.pop_back();
}

}  // namespace engine
