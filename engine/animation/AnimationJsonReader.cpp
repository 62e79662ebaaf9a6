/*
 * Loads a JSON document and reads typed fields from it, keeping one lasting error instead of
 * throwing. LoadFile parses the text; a reader instance then checks and reads the fields. These
 * calls test failed() before doing anything, so callers can chain them with && and look at error()
 * once at the end. An output is written only after its value has passed the checks, so a default
 * set beforehand survives an absent or bad field.
 */
#include "engine/animation/AnimationJsonReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {
// 16 MiB, or 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kMaxDocumentBytes = 16u * 1024u * 1024u;
}  // namespace

bool AnimationJsonReader::LoadFile(const std::filesystem::path& file, json& out, std::string& error) {
    const std::string shown = file.string();
    std::error_code ec;
    // The size is checked before any content is read, so an oversized file costs no memory. The
    // error_code overload reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = shown + ": cannot read the file (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxDocumentBytes) {
        error = shown + ": the file is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // Streaming an empty buffer inserts no characters and sets the fail bit, so an empty file
        // ends up here as well; the size tells it apart from a real read failure.
        if (size == 0) {
            error = shown + ": the file is empty";
        } else {
            error = shown + ": cannot read the file";
        }
        return false;
    }
    try {
        out = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = shown + ": invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double ("1e400") is not a parse error to the library.
        error = shown + ": invalid JSON: " + e.what();
        return false;
    }
    return true;
}

bool AnimationJsonReader::Fail(const std::string& path, const std::string& message) {
    // The stored text always contains at least the ": " separator, so error_ is never empty after
    // a failure and failed() can rely on that. Later errors are dropped because they may just
    // follow from the first.
    if (error_.empty()) error_ = file_ + ": " + (path.empty() ? std::string() : path + ": ") + message;
    return false;
}

// Key and Index together build paths such as "states[2].name"; an empty path stands for the
// document root and adds no leading dot.
std::string AnimationJsonReader::Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string AnimationJsonReader::Index(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string AnimationJsonReader::Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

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

// The result points into the given document and is valid only as long as that document lives
// unchanged.
const nlohmann::json* AnimationJsonReader::Find(const json& object, std::string_view key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// Callers have already returned if an error was set, so an absent optional field yields true here
// and the chain goes on.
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
    // A value that is not an object returns false without recording an error, so call ExpectObject
    // first to get a message.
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
    // The value is compared as a double before the cast: 1e39 is a finite double but exceeds the
    // largest float, about 3.4e38, and converting it would be undefined.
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
    // Judged by how the number is written: 3 is accepted, while 3.0 is stored as a float and
    // refused.
    if (!j->is_number_integer()) return Fail(path, Quote(key) + " must be an integer, got " + j->dump());
    // Unsigned values need their own comparison. Read as a signed 64-bit number,
    // 18446744073709551615 would turn into -1 and pass the range check.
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
    // Unlike in the scalar reads, the field is always required; there is no parameter to make it
    // optional.
    if (j == nullptr) return Missing(path, key, true);
    if (!j->is_array() || j->size() != 3) {
        return Fail(path, Quote(key) + " must be an array of three numbers [x, y, z], got " + TypeName(*j));
    }
    // Components are gathered here first, so a bad third number does not leave the output half
    // written.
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

// A null result has two meanings: an absent optional array, with no error set, or a failure.
// Callers that must tell them apart check failed().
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
