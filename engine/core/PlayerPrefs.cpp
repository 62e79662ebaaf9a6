/*
 * Keeps typed preference values in memory and mirrors them to one JSON file in the data folder.
 * Calls that need the values run Load first, which reads the file once until Reload drops the
 * state. Getters look values up through Find; setters and deletes change the map and then use
 * Commit, which rewrites the whole file. They share one Store, which records whether memory is
 * ahead of the file and whether an unusable file must be moved aside before writing. After a
 * failed save the values stay in memory for a later write.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/FloatDecimal.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DamagedFile.h"
#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

constexpr const char* kFileName = "prefs.json";

// While unsaved or damagedInPlace is set, setting an unchanged value still leads to a write.
// Setting or deleting a key takes it out of fromFile, so the file is not blamed for a value the
// program supplied.
struct Store {
    bool loaded = false;
    fs::path dir;                 // the folder the values were loaded from
    Values values;
    bool damagedInPlace = false;  // a damaged file still sits at prefs.json
    bool foundDamage = false;     // this load found the file, or a value of it, unusable
    bool unsaved = false;         // memory holds changes the file lacks
    std::string text;             // the file as it was read, for a copy of it
    std::set<std::string, std::less<>> fromFile;  // keys whose values are still the file's
    std::set<std::string, std::less<>> reported;  // keys whose values were reported unusable
};

Store& State() {
    static Store store;
    return store;
}

fs::path FileIn(const fs::path& dir) { return dir / kFileName; }

std::string ErrnoText(int error) { return std::system_category().message(error); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// RFC 3629 UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length = 0;
        // Only the first continuation byte can have a narrower range than 80 to BF; the lead byte
        // decides it.
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong form and fails because 80 is below A0. ED A0 80 would
            // be the surrogate D800 and fails because A0 is above 9F.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            // Stray continuation bytes end up here, as do C0 and C1, which could only begin
            // overlong forms.
            return false;
        }
        // A sequence cut off by the end of the text is refused before its bytes are read.
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (t < lo || t > hi) return false;
        }
        i += length;
    }
    return true;
}

// Load takes Missing as an ordinary empty start, but treats Failed like a damaged file.
enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadFile(const fs::path& path, std::string& text, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means part of the path is not a folder, so the file cannot exist there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        const int error = errno;
        problem = "cannot open it: " + ErrnoText(error);
        return ReadResult::Failed;
    }
    text.clear();
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            problem = "cannot read it: " + ErrnoText(error);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::optional<int> ToInt(const Json& value) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned, so they are compared as such before any
    // signed conversion could wrap. 2147483648 is refused here, while -2147483648 takes the signed
    // path and fits.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(highest)) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<std::int64_t>();
    if (i < lowest || i > highest) return std::nullopt;
    return static_cast<int>(i);
}

// Numbers up to half a step past the largest float round to it; larger ones do not fit.
std::optional<float> ToFloat(double d) {
    constexpr double largest = std::numeric_limits<float>::max();
    // The largest float is 2^128 - 2^104 and half a step is 2^103. 3.4028235e38 lies just above
    // that float and is clamped to it, while 3.5e38 is refused. The negated comparison also
    // refuses NaN.
    if (!(std::fabs(d) < largest + 0x1p103)) return std::nullopt;
    if (d > largest) return std::numeric_limits<float>::max();
    if (d < -largest) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// "an array", "a boolean", "null" ...
std::string KindOf(const Json& value) {
    const std::string name = value.type_name();
    if (value.is_null()) return name;
    return (value.is_array() || value.is_object() ? "an " : "a ") + name;
}

// Fills `out` from the file's text; returns what is wrong ("<json path>: ..."), or "" if nothing.
std::string Parse(const std::string& text, Values& out) {
    if (text.empty()) return "the file is empty";
    Json json;
    std::string problem;
    if (!JsonFile::Parse(text, "", json, problem)) return problem;
    if (!json.is_object()) return "the top level is " + KindOf(json) + ", not an object";
    // The first unusable entry rejects the whole file. Entries before it are already in out, so
    // the caller has to clear it.
    for (const auto& [key, value] : json.items()) {
        const std::string where = JsonFile::Child("", key) + ": ";
        // The way a number is written picks its type: 5 loads as an int and 5.0 as a float, and
        // GetFloat does not accept the int.
        if (value.is_number_integer()) {
            const auto i = ToInt(value);
            if (!i) return where + "the value of " + Quoted(key) + " (" + value.dump() + ") does not fit an int";
            out.emplace(key, *i);
        } else if (value.is_number_float()) {
            const auto f = ToFloat(value.get<double>());
            if (!f) return where + "the value of " + Quoted(key) + " (" + value.dump() + ") does not fit a float";
            out.emplace(key, *f);
        } else if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else {
            return where + "the value of " + Quoted(key) + " is " + KindOf(value) + ", not a number or a string";
        }
    }
    return "";
}

void Load() {
    Store& s = State();
    if (s.loaded) return;
    s = Store{};
    // Set before reading, so a missing or damaged file is not looked at again on each call.
    s.loaded = true;
    // Commit writes to this remembered folder, even if DataPath later gives another one.
    s.dir = DataPath::Get();
    const fs::path path = FileIn(s.dir);
    AtomicFile::RemoveStaleTemporaries(path);

    std::string text, problem;
    const ReadResult read = ReadFile(path, text, problem);
    if (read == ReadResult::Missing) return;
    if (read == ReadResult::Ok) problem = Parse(text, s.values);
    if (problem.empty()) {
        for (const auto& entry : s.values) s.fromFile.insert(entry.first);
        s.text = std::move(text);
        return;
    }

    // Parse may have stored some entries before it met the bad one.
    s.values.clear();
    s.foundDamage = true;
    std::string moveProblem;
    std::string message =
        "PlayerPrefs: " + path.string() + " is damaged (" + problem + "); starting with empty preferences, ";
    if (const auto kept = DamagedFile::MoveAside(path, moveProblem)) {
        message += "the damaged file is kept as " + kept->string();
    } else {
        // Commit tries the move again before it writes anything.
        s.damagedInPlace = true;
        message += "and the damaged file could not be moved aside (" + moveProblem +
                   "), so nothing will be saved over it";
    }
    Debug::LogError(message);
}

// Writes the memory copy to the file; logs once and keeps it in memory on failure.
bool Commit() {
    Store& s = State();
    const fs::path path = FileIn(s.dir);
    // Raised before the first step that can fail, so each early return leaves the change marked
    // for a later attempt.
    s.unsaved = true;
    auto failed = [&](const std::string& why) {
        Debug::LogError("PlayerPrefs: cannot save " + path.string() + " (" + why +
                        "); the values are kept in memory and saved with the next successful write");
        return false;
    };

    // The damaged file has to be out of the way before the write replaces it. If the move fails,
    // the flag stays set and nothing is written.
    if (s.damagedInPlace) {
        std::string problem;
        if (!DamagedFile::MoveAside(path, problem))
            return failed("the damaged file there cannot be moved aside: " + problem);
        s.damagedInPlace = false;
    }
    std::error_code ec;
    fs::create_directories(s.dir, ec);
    if (ec) return failed("cannot create the folder " + s.dir.string() + ": " + ec.message());

    Json json = Json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value)) {
            json[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            json[key] = DecimalValue(*f);
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    std::string text;
    // dump throws on strings that are not valid UTF-8; the exception becomes an ordinary failed
    // save.
    try {
        text = json.dump(2) + "\n";
    } catch (const Json::exception& e) {
        return failed(e.what());
    }
    std::string problem;
    if (!AtomicFile::Write(path, text, problem, 0644)) return failed(problem);
    s.unsaved = false;
    return true;
}

bool CheckKey(const char* function, std::string_view key) {
    if (IsValidUtf8(key)) return true;
    Debug::LogError(std::string("PlayerPrefs: ") + function + " ignores a key that is not valid UTF-8");
    return false;
}

// Says once per key and load that the stored value cannot be used, and keeps
// the file as it was beside it before anything is written over it (or, when no
// copy can be made, keeps the file from being written at all).
void ReportUnusable(std::string_view key, const std::string& what) {
    Store& s = State();
    // Inserting the key doubles as the once-only check. Reload clears the set, so a fresh load may
    // report the key again.
    if (!s.reported.emplace(key).second) return;
    const fs::path path = FileIn(s.dir);
    std::string message = "PlayerPrefs: " + JsonFile::Message(path.string(), JsonFile::Child("", key), what);
    // A value set by the program says nothing about the file, so only the message is logged for
    // it.
    if (s.fromFile.count(key) != 0) {
        s.foundDamage = true;
        std::string problem;
        // The copy is made from the text read at load, because saving another key may have
        // rewritten the file since then.
        if (const auto kept = DamagedFile::KeepCopy(path, s.text, problem)) {
            message += "; the file as it was is kept as " + kept->string();
        } else {
            s.damagedInPlace = true;
            message += "; no copy of the file could be kept (" + problem + "), so it is moved aside before it is written";
        }
    }
    Debug::LogError(message);
}

const char* TypeOf(const Value& v) {
    // The indexes follow the order of types in Value: int, float, std::string. Reordering them
    // there would make these names wrong.
    switch (v.index()) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a string";
    }
}

std::string Shown(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return Json(DecimalValue(*f)).dump();
    // Strings are shown in JSON quotes. Invalid bytes are replaced rather than thrown on, since a
    // caller's default is not checked for UTF-8.
    return Json(std::get<std::string>(v)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The value of `key` if it is a T. One of another type is reported (it is
// left as it is: setting the key replaces it).
template <typename T>
const T* Find(std::string_view key, const T& fallback) {
    // The returned pointer leads into the store and holds only until that entry is removed or
    // changed, so the getters copy the value at once.
    Load();
    const Values& values = State().values;
    const auto it = values.find(key);
    if (it == values.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    ReportUnusable(key, Shown(it->second) + " is " + TypeOf(it->second) + ", not " + TypeOf(Value(fallback)) +
                            "; the default " + Shown(Value(fallback)) + " is used");
    return nullptr;
}

// Equal type and value; floats compare by bits so that -0 and 0 differ.
bool SameValue(const Value& a, const Value& b) {
    // 0.0f has the bits 00000000 and -0.0f has 80000000, so storing one over the other counts as a
    // change although == calls them equal.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Stores one value and writes, unless it is already there and saved.
void Put(std::string_view key, Value value) {
    Store& s = State();
    // From here on the value is the program's, even if it equals the one in the file. Callers must
    // have run Load already.
    if (const auto it = s.fromFile.find(key); it != s.fromFile.end()) s.fromFile.erase(it);
    const auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An equal value skips the write only when nothing else is waiting to be saved.
        if (SameValue(it->second, value) && !s.unsaved && !s.damagedInPlace) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Commit();
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // A missing key and a value of another type both give null here, and so the default.
    const int* value = Find<int>(key, defaultValue);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Load();
    if (!CheckKey("SetInt", key)) return;
    Put(key, value);
}

void PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    Load();
    // All keys are checked before any value is stored, so one bad key leaves the whole group
    // unapplied.
    for (const auto& [key, value] : values) {
        if (IsValidUtf8(key)) continue;
        Debug::LogError("PlayerPrefs: SetInts ignores all its values: a key is not valid UTF-8");
        return;
    }
    Store& s = State();
    // Starting from the pending state lets a call that changes nothing still retry an earlier
    // failed save. The group is written with one Commit, not one per key.
    bool changed = s.unsaved || s.damagedInPlace;
    for (const auto& [key, value] : values) {
        if (const auto from = s.fromFile.find(key); from != s.fromFile.end()) s.fromFile.erase(from);
        const auto it = s.values.find(key);
        if (it == s.values.end()) {
            s.values.emplace(std::string(key), value);
            changed = true;
        } else if (!SameValue(it->second, Value(value))) {
            it->second = value;
            changed = true;
        }
    }
    if (changed) Commit();
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key, defaultValue);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Load();
    if (!CheckKey("SetFloat", key)) return;
    // JSON has no number form for infinity or NaN.
    if (!std::isfinite(value)) {
        Debug::LogError("PlayerPrefs: SetFloat(" + Quoted(key) +
                        ") ignores a value that is not finite; the stored value is unchanged");
        return;
    }
    Put(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    // The temporary fallback only serves the message for a wrong type; the returned pointer never
    // refers to it.
    const std::string* value = Find<std::string>(key, std::string(defaultValue));
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Load();
    if (!CheckKey("SetString", key)) return;
    // An invalid string in the map would make every later dump fail, and with it the saving of all
    // other values.
    if (!IsValidUtf8(value)) {
        Debug::LogError("PlayerPrefs: SetString(" + Quoted(key) +
                        ") ignores a value that is not valid UTF-8; the stored value is unchanged");
        return;
    }
    Put(key, std::string(value));
}

void PlayerPrefs::RejectValue(std::string_view key, std::string_view why) {
    Load();
    Store& s = State();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    // Reported while the entry still exists, because the message shows its value. Erasing it makes
    // getters return their defaults; nothing is written here, so the file changes only with the
    // next Commit.
    ReportUnusable(key, Shown(it->second) + " " + std::string(why));
    s.values.erase(it);
}

std::vector<std::string> PlayerPrefs::Keys() {
    Load();
    std::vector<std::string> keys;
    // The map is sorted, so keys come out in byte order, not in the order they were set.
    for (const auto& entry : State().values) keys.push_back(entry.first);
    return keys;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Load();
    // True for a stored value of any type, even one that a given getter would refuse.
    return State().values.find(key) != State().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Load();
    Store& s = State();
    const auto it = s.values.find(key);
    // Deleting an absent key does not touch the file.
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (const auto from = s.fromFile.find(key); from != s.fromFile.end()) s.fromFile.erase(from);
    Commit();
}

void PlayerPrefs::DeleteAll() {
    Load();
    State().values.clear();
    State().fromFile.clear();
    // Writes even if the map was already empty, leaving an empty JSON object in the file.
    Commit();
}

bool PlayerPrefs::Save() {
    Load();
    const Store& s = State();
    // Setters already write, so this has work only after a failed save or while a damaged file
    // waits to be moved.
    if (!s.unsaved && !s.damagedInPlace) return true;
    return Commit();
}

void PlayerPrefs::Reload() {
    Store& s = State();
    if (s.loaded && s.unsaved)
        Debug::LogWarning("PlayerPrefs: dropping values that could not be saved to " + FileIn(s.dir).string());
    // Nothing is read here; the next call that needs values loads them from the folder DataPath
    // gives at that time.
    s = Store{};
}

bool PlayerPrefs::LoadFoundDamage() {
    // Loads first, so the answer covers the file even if no value was read yet. It can turn true
    // later, when a getter or RejectValue finds a value from the file unusable.
    Load();
    return State().foundDamage;
}

std::filesystem::path PlayerPrefs::FilePath() {
    const Store& s = State();
    // Does not trigger a load: before one, this is the path a load would use now.
    return FileIn(s.loaded ? s.dir : DataPath::Get());
}

}  // namespace engine
