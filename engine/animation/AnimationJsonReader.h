#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace engine {

// Reads the fields of animation documents (controllers, clips) and keeps the
// first error as "<file>: <path>: <message>", the path a JSON pointer
// ("/states/2/transitions/0"). After an error every read returns false.
class AnimationJsonReader {
public:
    using json = nlohmann::json;

    explicit AnimationJsonReader(std::string file) : file_(std::move(file)) {}

    // Reads and parses a document (JsonFile::Read); on failure sets `error` and returns false.
    static bool LoadFile(const std::filesystem::path& file, json& out, std::string& error);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    // Keeps the first error only; returns false for convenient early returns.
    bool Fail(const std::string& path, const std::string& message);

    static std::string Key(const std::string& path, std::string_view key);
    static std::string Index(const std::string& path, std::size_t index);
    // 'text' in quotes, for messages.
    static std::string Quote(std::string_view text);
    static std::string TypeName(const json& j);

    bool ExpectObject(const json& j, const std::string& path);
    // Fails on a field that is not listed (catches misspelt names).
    bool CheckFields(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed);

    // Optional fields of an object: an absent field leaves `out` unchanged and
    // succeeds unless `required`; a field of the wrong type fails.
    bool ReadString(const json& object, const std::string& path, std::string_view key, std::string& out,
                    bool required = false);
    bool ReadFloat(const json& object, const std::string& path, std::string_view key, float& out,
                   bool required = false);
    bool ReadInt(const json& object, const std::string& path, std::string_view key, int& out, bool required = false);
    bool ReadBool(const json& object, const std::string& path, std::string_view key, bool& out,
                  bool required = false);
    // [x, y, z]
    bool ReadVector3(const json& value, const std::string& path, std::string_view key, Vector3& out);
    // The array at `key`, or nullptr when it is absent (fails when required) or not an array.
    const json* FindArray(const json& object, const std::string& path, std::string_view key, bool required = false);

private:
    const json* Find(const json& object, std::string_view key) const;
    bool Missing(const std::string& path, std::string_view key, bool required);

    std::string file_;
    std::string error_;
};

}  // namespace engine
