/*
 * Loads JSON text into a document and turns failures into one-line messages that say where they
 * happened. Read checks the size, loads the bytes and hands them to Parse, which lets the
 * library's SAX parser drive a builder. The builder fills the document through a stack of open
 * containers, and that same stack yields the path for a message. A builder callback that returns
 * false stops the parser, and Parse then composes the error from the builder's problem, path and
 * position. The caller's document is replaced only when the whole text was accepted.
 */
#include "engine/core/JsonFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document like the library's own parser, and knows at every
// moment where in the document it is, for messages.
class PlaceTrackingBuilder {
public:
    explicit PlaceTrackingBuilder(json& root) : root_(root) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
    bool string(json::string_t& v) { return Value(std::move(v)); }
    bool binary(json::binary_t&) { return Problem(Path(), "binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        // The previous member has already cleared hasKey, so Path() names the object itself and
        // the repeated key is appended to it here. Without this check the later value would
        // silently replace the earlier one.
        if (f.node->contains(k)) return Problem(JsonFile::Child(Path(), k), "duplicate key \"" + JsonFile::Printable(k) + "\"");
        f.key = std::move(k);
        f.hasKey = true;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        position_ = position;
        // In the JSON library 406 is the error for a number too large for a double, such as 1e999.
        if (e.id == 406) {
            problem_ = "number out of range: " + lastToken;
        } else {
            // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." without
            // the tag and the place, which the message gives in its own words.
            std::string what = e.what();
            if (const std::size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
            if (what.rfind("parse error", 0) == 0) {
                if (const std::size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
            }
            problem_ = "invalid JSON: " + what;
        }
        path_ = Path();
        return false;
    }

    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }
    std::size_t position() const { return position_; }

private:
    // One open container. Its node pointer stays valid while the frame is on the stack: a parent
    // array takes no new element until its open child is closed, so its storage does not move.
    struct Frame {
        json* node;
        std::size_t count = 0;  // elements of an array done so far
        std::string key;        // the member being read in an object
        // A separate flag, because "" is a valid member name and an empty key could not tell "no
        // member" from it.
        bool hasKey = false;
    };

    // Where the value being read now goes.
    std::string Path() const {
        // Joins one step for each open container. While the third element of "a" in {"a": [1, 2,
        // ...]} is read, the object gives "/a" and the array, with count 2, gives "/a/2". An
        // object between members adds nothing.
        std::string p;
        for (const Frame& f : frames_) {
            if (f.node->is_array()) {
                p = JsonFile::Child(p, f.count);
            } else if (f.hasKey) {
                p = JsonFile::Child(p, f.key);
            }
        }
        return p;
    }

    bool Problem(std::string path, std::string message) {
        // The first problem is kept. position_ stays 0 on this route, so Parse adds no line and
        // column.
        if (problem_.empty()) {
            path_ = std::move(path);
            problem_ = std::move(message);
        }
        return false;
    }

    // Stores a value where the stack points and returns its address inside the document, which
    // Open needs for the new frame. With no open container the value is the root.
    json* Place(json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& f = frames_.back();
        if (f.node->is_array()) {
            f.node->push_back(std::move(value));
            return &f.node->back();
        }
        return &((*f.node)[f.key] = std::move(value));
    }

    // The parent's bookkeeping once a value is complete.
    void Done() {
        if (frames_.empty()) return;
        Frame& f = frames_.back();
        if (f.node->is_array()) {
            ++f.count;
        } else {
            f.hasKey = false;
        }
    }

    template <class T>
    bool Value(T&& v) {
        // Path() refers to the value being read until Done moves the parent on, so Done has to
        // come last.
        Place(json(std::forward<T>(v)));
        Done();
        return true;
    }

    bool Open(json&& container) {
        // Checked before anything is placed: 256 containers may be open at once, and the 257th is
        // refused.
        if (frames_.size() >= JsonFile::kMaxDepth) {
            return Problem(Path(), "nested more than " + std::to_string(JsonFile::kMaxDepth) + " levels deep");
        }
        json* node = Place(std::move(container));
        frames_.push_back(Frame{node, 0, {}, false});
        return true;
    }

    bool Close() {
        // The container leaves the stack first, so that Done counts it as a finished value of its
        // parent.
        frames_.pop_back();
        Done();
        return true;
    }

    json& root_;
    std::vector<Frame> frames_;
    std::string problem_;
    std::string path_;
    std::size_t position_ = 0;
};

// "line 3, column 14" of a byte offset.
std::string LineAndColumn(std::string_view text, std::size_t position) {
    if (position > text.size()) position = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const std::size_t column = position > lineStart ? position - lineStart : 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string JsonFile::Message(std::string_view file, std::string_view path, std::string_view message) {
    std::string text(file);
    if (!file.empty()) text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    return text;
}

std::string JsonFile::Child(std::string_view path, std::string_view key) {
    std::string p(path);
    p += '/';
    // Control characters are replaced first, then the two characters with a meaning in JSON
    // pointers: the key "a/b~c" is added as "/a~1b~0c".
    for (const char c : Printable(key)) {
        if (c == '~') {
            p += "~0";
        } else if (c == '/') {
            p += "~1";
        } else {
            p += c;
        }
    }
    return p;
}

std::string JsonFile::Child(std::string_view path, std::size_t index) {
    return std::string(path) + "/" + std::to_string(index);
}

std::string JsonFile::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 sequences are negative and would pass as
        // control characters; as unsigned they are 0x80 or more and are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

bool JsonFile::Parse(std::string_view text, std::string_view file, json& out, std::string& error) {
    // Built apart from out, so a failure halfway leaves the caller's value as it was.
    json document;
    PlaceTrackingBuilder builder(document);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The library reports through the builder; anything else is out of memory or the like.
        error = Message(file, "", std::string("cannot read the document: ") + e.what());
        return false;
    }
    if (!ok) {
        std::string what = builder.problem().empty() ? "invalid JSON" : builder.problem();
        if (builder.position() > 0) what += " (" + LineAndColumn(text, builder.position()) + ")";
        error = Message(file, builder.path(), what);
        return false;
    }
    out = std::move(document);
    return true;
}

bool JsonFile::Read(const std::filesystem::path& file, json& out, std::string& error) {
    const std::string shown = file.string();
    std::error_code ec;
    // The error_code overload reports a missing file without throwing, and the size is known
    // before any memory is taken for the content.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = Message(shown, "", "cannot read the file (" + ec.message() + ")");
        return false;
    }
    if (size > kMaxBytes) {
        error = Message(shown, "", "the file is too large (" + std::to_string(size) + " bytes, at most " +
                                       std::to_string(kMaxBytes) + ")");
        return false;
    }
    // Binary mode keeps line breaks untranslated, so byte positions in messages match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = Message(shown, "", "cannot read the file");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        error = Message(shown, "", "the file is empty");
        return false;
    }
    return Parse(text, shown, out, error);
}

}  // namespace engine
