#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reads JSON documents (scenes, templates, settings, meshes, animation data,
// sidecars, preferences) so that every failure reads
//   "<file>: <json path>: <what is wrong>"
// with the path as a JSON pointer ("/objects/3/components/0"); at the top
// level the path part is left out. Nothing a document holds escapes as an
// exception: syntax errors, numbers out of range, duplicate keys, too deep
// nesting and files larger than kMaxBytes are all reported this way.
class JsonFile {
public:
    using json = nlohmann::json;

    static constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t kMaxDepth = 256;

    static bool Read(const std::filesystem::path& file, json& out, std::string& error);
    // Parses `text`; errors name `file` (or only the place when it is empty).
    static bool Parse(std::string_view text, std::string_view file, json& out, std::string& error);

    // "<file>: <path>: <message>"; the top level ("") has no path part, and an
    // empty file name leaves out the file part.
    static std::string Message(std::string_view file, std::string_view path, std::string_view message);
    // `path` followed by one key or index, escaped as JSON pointers are ("~0", "~1").
    static std::string Child(std::string_view path, std::string_view key);
    static std::string Child(std::string_view path, std::size_t index);
    // Document text for a message: control characters (NUL, line breaks) as \u escapes.
    static std::string Printable(std::string_view text);
};

}  // namespace engine
