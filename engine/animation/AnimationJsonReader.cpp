#include "engine/animation/AnimationJsonReader.h"

#include <cmath>
#include <limits>

#include "engine/core/JsonFile.h"

namespace engine {

bool AnimationJsonReader::LoadFile(const std::filesystem::path& file, json& out, std::string& error) {
    return JsonFile::Read(file, out, error);
}

bool AnimationJsonReader::Fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = JsonFile::Message(file_, path, message);
    return false;
}

std::string AnimationJsonReader::Key(const std::string& path, std::string_view key) {
    return JsonFile::Child(path, key);
}

std::string AnimationJsonReader::Index(const std::string& path, std::size_t index) {
    return JsonFile::Child(path, index);
}

std::string AnimationJsonReader::Quote(std::string_view text) { return "'" + JsonFile::Printable(text) + "'"; }

std::string AnimationJsonReader::TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

const nlohmann::json* AnimationJsonReader::Find(const json& object, std::string_view key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

bool AnimationJsonReader::Missing(const std::string& path, std::string_view key, bool required) {
    if (required) return Fail(path, "missing field " + Quote(key));
    return !failed();
}

bool AnimationJsonReader::ExpectObject(const json& j, const std::string& path) {
    if (failed()) return false;
    if (!j.is_object()) return Fail(path, "expected an object, got " + TypeName(j));
    return true;
}

bool AnimationJsonReader::CheckFields(const json& object, const std::string& path,
                                      std::initializer_list<std::string_view> allowed) {
    if (failed() || !object.is_object()) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) return Fail(path, "unknown field " + Quote(it.key()));
    }
    return true;
}

bool AnimationJsonReader::ReadString(const json& object, const std::string& path, std::string_view key,
                                     std::string& out, bool required) {
    if (failed()) return false;
    const json* j = Find(object, key);
    if (j == nullptr) return Missing(path, key, required);
    if (!j->is_string()) return Fail(path, Quote(key) + " must be a string, got " + TypeName(*j));
    out = j->get<std::string>();
    return true;
}

bool AnimationJsonReader::ReadFloat(const json& object, const std::string& path, std::string_view key, float& out,
                                    bool required) {
    if (failed()) return false;
    const json* j = Find(object, key);
    if (j == nullptr) return Missing(path, key, required);
    if (!j->is_number()) return Fail(path, Quote(key) + " must be a number, got " + TypeName(*j));
    const double d = j->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return Fail(path, Quote(key) + " is out of range: " + j->dump());
    }
    out = static_cast<float>(d);
    return true;
}

bool AnimationJsonReader::ReadInt(const json& object, const std::string& path, std::string_view key, int& out,
                                  bool required) {
    if (failed()) return false;
    const json* j = Find(object, key);
    if (j == nullptr) return Missing(path, key, required);
    if (!j->is_number_integer()) return Fail(path, Quote(key) + " must be an integer, got " + j->dump());
    if (j->is_number_unsigned() ? j->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : (j->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                   j->get<std::int64_t>() > std::numeric_limits<int>::max())) {
        return Fail(path, Quote(key) + " is out of range: " + j->dump());
    }
    out = static_cast<int>(j->get<std::int64_t>());
    return true;
}

bool AnimationJsonReader::ReadBool(const json& object, const std::string& path, std::string_view key, bool& out,
                                   bool required) {
    if (failed()) return false;
    const json* j = Find(object, key);
    if (j == nullptr) return Missing(path, key, required);
    if (!j->is_boolean()) return Fail(path, Quote(key) + " must be true or false, got " + TypeName(*j));
    out = j->get<bool>();
    return true;
}

bool AnimationJsonReader::ReadVector3(const json& object, const std::string& path, std::string_view key,
                                      Vector3& out) {
    if (failed()) return false;
    const json* j = Find(object, key);
    if (j == nullptr) return Missing(path, key, true);
    if (!j->is_array() || j->size() != 3) {
        return Fail(path, Quote(key) + " must be an array of three numbers [x, y, z], got " + TypeName(*j));
    }
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const json& e = (*j)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>()) ||
            std::fabs(e.get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
            return Fail(path, Quote(key) + " must be an array of three numbers [x, y, z], got " + j->dump());
        }
        v[i] = static_cast<float>(e.get<double>());
    }
    out = Vector3(v[0], v[1], v[2]);
    return true;
}

const nlohmann::json* AnimationJsonReader::FindArray(const json& object, const std::string& path,
                                                     std::string_view key, bool required) {
    if (failed()) return nullptr;
    const json* j = Find(object, key);
    if (j == nullptr) {
        Missing(path, key, required);
        return nullptr;
    }
    if (!j->is_array()) {
        Fail(path, Quote(key) + " must be an array, got " + TypeName(*j));
        return nullptr;
    }
    return j;
}

}  // namespace engine
