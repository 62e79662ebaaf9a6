/*
 * Keeps the cheat console's state in memory and mirrors it to a JSON file. Load reads the file
 * once, and Read logs each problem and marks the object damaged instead of failing. Statuses are
 * found through Find by a 32-bit hash of group and cheat name, and both setters end in
 * SaveMetaData, which rewrites everything. The damaged flag ties loading to saving: the first save
 * has to keep the damaged file before it may write. The remaining functions convert floats and
 * booleans to and from status text.
 */
#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatMetaData.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Nimbrel/Util/LogPrinter/LogClassPrinter.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DamagedFile.h"
#include "engine/core/DataPath.h"
#include "engine/core/JsonFile.h"
#include "engine/ui/Utf8.h"

namespace Velmora::Util::Cheat::MetaData {

namespace fs = std::filesystem;
using engine::JsonFile;

namespace {

const std::string LOAD_FAILED = "Failed to load CheatMetaData: ";
const std::string SAVE_FAILED = "Failed to save CheatMetaData: ";

// The result is a view into the caller's text, so that text must outlive it. A text of blanks only
// gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

const char* KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a fractional number";
        default: return "a number";
    }
}

// A 32-bit signed integer member, or a problem saying why it is not one.
std::optional<std::int32_t> ToInt32(const nlohmann::json& value, std::string& problem) {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
        problem = "out of the 32-bit range: " + value.dump();
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
        problem = "out of the 32-bit range: " + value.dump();
        return std::nullopt;
    }
    problem = std::string("expected an integer, got ") + KindOf(value);
    return std::nullopt;
}

bool ReadText(const fs::path& file, std::string& text, std::string& problem) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        problem = JsonFile::Message(file.string(), "", "cannot be read: " + ec.message());
        return false;
    }
    // Checked before reading, so an oversized file is never pulled into memory.
    if (size > JsonFile::kMaxBytes) {
        problem = JsonFile::Message(file.string(), "", "larger than " + std::to_string(JsonFile::kMaxBytes) + " bytes");
        return false;
    }
    // Binary mode leaves the bytes as they are, so a damaged file can be kept unchanged.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that did not open fails here, while an empty one passes and gives an empty text.
    if (!in.good() && !in.eof()) {
        problem = JsonFile::Message(file.string(), "", "cannot be read");
        return false;
    }
    text = bytes.str();
    return true;
}

}  // namespace

LogClassPrinter& CheatMetaData::LogPrinter() {
    static LogClassPrinter printer("CheatMetaData", "2266bb");
    return printer;
}

fs::path CheatMetaData::FILE_PATH() { return engine::DataPath::Get() / FILE_NAME; }

std::unique_ptr<CheatMetaData> CheatMetaData::CreateMetaData() { return Load(FILE_PATH()); }

std::unique_ptr<CheatMetaData> CheatMetaData::Load(const fs::path& file) {
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<CheatMetaData> data(new CheatMetaData(file));
    engine::AtomicFile::RemoveStaleTemporaries(file);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is handled as
    // an unreadable file instead of a fresh start.
    if (!fs::exists(fs::symlink_status(file, ec))) return data;
    std::string text, problem;
    if (!ReadText(file, text, problem)) {
        // _damagedText stays unset here, which tells KeepDamagedFile to move the file itself.
        data->_damaged = true;
        LogPrinter().Error("CreateMetaData", LOAD_FAILED + problem);
        return data;
    }
    data->Read(text);
    return data;
}

void CheatMetaData::Read(const std::string& text) {
    const std::string file = _filePath.string();
    // Logging and marking go together, so whatever is reported here also makes the next save keep
    // the file first.
    auto report = [&](const std::string& where, const std::string& what) {
        _damaged = true;
        LogPrinter().Error("CreateMetaData", LOAD_FAILED + JsonFile::Message(file, where, what));
    };
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Parse(text, file, doc, error)) {
        _damaged = true;
        // Stored here because the early return skips the assignment at the end of the function.
        _damagedText = text;
        LogPrinter().Error("CreateMetaData", LOAD_FAILED + error);
        return;
    }
    if (!doc.is_object()) {
        _damagedText = text;
        report("", std::string("expected an object, got ") + KindOf(doc));
        return;
    }

    const std::string indexPath = JsonFile::Child("", "_lastSelectGroupIndex");
    if (auto it = doc.find("_lastSelectGroupIndex"); it == doc.end()) {
        report(indexPath, "missing; tab 0 is used");
    } else {
        std::string problem;
        if (auto index = ToInt32(*it, problem)) {
            _lastSelectGroupIndex = *index;
        } else {
            report(indexPath, problem + "; tab 0 is used");
        }
    }

    const std::string listPath = JsonFile::Child("", "_cheatStatusDatas");
    auto list = doc.find("_cheatStatusDatas");
    if (list == doc.end()) {
        report(listPath, "missing; no statuses are used");
    } else if (!list->is_array()) {
        report(listPath, std::string("expected an array, got ") + KindOf(*list) + "; no statuses are used");
    } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const nlohmann::json& entry = (*list)[i];
            const std::string entryPath = JsonFile::Child(listPath, i);
            if (!entry.is_object()) {
                report(entryPath, std::string("expected an object, got ") + KindOf(entry) + "; the entry is left out");
                continue;
            }
            CheatStatusData data;
            const std::string hashPath = JsonFile::Child(entryPath, "GroupCheatHash");
            auto hash = entry.find("GroupCheatHash");
            // The hash is the entry's only key, so an entry without a usable one is dropped,
            // whereas a bad Status only falls back to an empty text.
            if (hash == entry.end()) {
                report(hashPath, "missing; the entry is left out");
                continue;
            }
            std::string problem;
            if (auto value = ToInt32(*hash, problem)) {
                data.GroupCheatHash = *value;
            } else {
                report(hashPath, problem + "; the entry is left out");
                continue;
            }
            const std::string statusPath = JsonFile::Child(entryPath, "Status");
            if (auto status = entry.find("Status"); status == entry.end()) {
                report(statusPath, "missing; \"\" is used");
            } else if (!status->is_string()) {
                report(statusPath, std::string("expected a string, got ") + KindOf(*status) + "; \"\" is used");
            } else {
                data.Status = status->get<std::string>();
            }
            // Entries with equal hashes are all kept, but Find returns the first.
            _cheatStatusDatas.push_back(std::move(data));
        }
    }
    if (_damaged) _damagedText = text;
}

// Runs two hashes side by side, even units into h1 and odd ones into h2, and joins them at the
// end; the unsigned arithmetic wraps around. For "A" (65), h1 becomes (5381 * 33) ^ 65 = 177636
// and h2 stays 5381. The file stores these hashes in place of names, so a change to the algorithm
// would cut existing files off from their statuses.
std::int32_t CheatMetaData::GroupCheatHash(std::string_view text) {
    std::uint32_t h1 = 5381, h2 = 5381;
    std::size_t unit = 0;
    // False at a zero unit, where the walk stops.
    auto add = [&](std::uint32_t c) {
        if (c == 0) return false;
        if (unit % 2 == 0) {
            h1 = (h1 * 33u) ^ c;
        } else {
            h2 = (h2 * 33u) ^ c;
        }
        ++unit;
        return true;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint32_t cp = engine::Utf8::Next(text, pos);
        if (cp >= 0x10000) {
            // Splits a code point above 0xFFFF into its surrogate pair, which counts as two units.
            // U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
            cp -= 0x10000;
            if (!add(0xD800u + (cp >> 10)) || !add(0xDC00u + (cp & 0x3FFu))) break;
        } else if (!add(cp)) {
            break;
        }
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

// Hashes "group_cheat" and adds an entry with an empty status when no entry has that hash. Adding
// can reallocate the vector, so a reference from here or from GetStatus must not be held across a
// later lookup.
CheatStatusData& CheatMetaData::Find(std::string_view groupName, std::string_view cheatName) {
    std::string key;
    key.reserve(groupName.size() + cheatName.size() + 1);
    key.append(groupName).append("_").append(cheatName);
    const std::int32_t hash = GroupCheatHash(key);
    for (CheatStatusData& data : _cheatStatusDatas) {
        if (data.GroupCheatHash == hash) return data;
    }
    _cheatStatusDatas.push_back(CheatStatusData{hash, ""});
    return _cheatStatusDatas.back();
}

const std::string& CheatMetaData::GetStatus(std::string_view groupName, std::string_view cheatName) {
    return Find(groupName, cheatName).Status;
}

void CheatMetaData::SetStatus(std::string_view groupName, std::string_view cheatName, std::string status) {
    // Memory is updated first, so the new status holds for this session even if the save fails.
    Find(groupName, cheatName).Status = std::move(status);
    SaveMetaData();
}

void CheatMetaData::SetLastSelectGroupIndex(int value) {
    _lastSelectGroupIndex = value;
    SaveMetaData();
}

std::string CheatMetaData::ToJson() const {
    // ordered_json keeps insertion order; the plain json type would sort the keys and put
    // _cheatStatusDatas first.
    nlohmann::ordered_json doc;
    doc["_lastSelectGroupIndex"] = _lastSelectGroupIndex;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CheatStatusData& data : _cheatStatusDatas) {
        nlohmann::ordered_json entry;
        entry["GroupCheatHash"] = data.GroupCheatHash;
        entry["Status"] = data.Status;
        list.push_back(std::move(entry));
    }
    doc["_cheatStatusDatas"] = std::move(list);
    // With the replace handler, invalid UTF-8 in a status becomes U+FFFD; the default handler
    // would throw.
    return doc.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// True means the save may go on, either because the damaged content was kept or because no file is
// left to keep.
bool CheatMetaData::KeepDamagedFile(std::string& problem) {
    if (_damagedText) return engine::DamagedFile::KeepCopy(_filePath, *_damagedText, problem).has_value();
    // Never read: move the file itself aside, if it is still there.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(_filePath, ec))) return true;
    return engine::DamagedFile::MoveAside(_filePath, problem).has_value();
}

void CheatMetaData::SaveMetaData() {
    std::string problem;
    if (_damaged) {
        // On failure the flag stays set, so the next save tries again, and the new state lives
        // only in memory until then.
        if (!KeepDamagedFile(problem)) {
            LogPrinter().Error("SaveMetaData", SAVE_FAILED + _filePath.string() +
                                                   ": the damaged file there could not be kept (" + problem +
                                                   "), so it is not written over");
            return;
        }
        // Cleared before the write, so a write that fails below does not lead to a second copy at
        // the next save.
        _damaged = false;
        _damagedText.reset();
    }
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(_filePath.parent_path(), ec);
    if (ec) {
        LogPrinter().Error("SaveMetaData", SAVE_FAILED + "cannot create the folder " +
                                               _filePath.parent_path().string() + ": " + ec.message());
        return;
    }
    if (!engine::AtomicFile::Write(_filePath, ToJson(), problem, 0644)) {
        LogPrinter().Error("SaveMetaData", SAVE_FAILED + problem);
    }
}

std::string CheatMetaData::FloatText(float value) {
    // The shortest form of a float takes at most 15 characters, as in "-1.1754944e-38", so the
    // buffer cannot run out and res.ec needs no check. 0.1f gives "0.1".
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

bool CheatMetaData::TryParseFloat(std::string_view text, float& value) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus, so one is removed by hand and "+1.5" reads
    // as 1.5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    float parsed = 0.0f;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to be used up, so "1.5x" fails, as does "1e999" for its range. from_chars
    // accepts "inf" and "nan", hence the finite test. On failure value is left untouched.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool CheatMetaData::TryParseBool(std::string_view text, bool& value) {
    text = Trim(text);
    // Lowers ASCII letters of the text only, so word must be given in lower case. " TRUE " is
    // trimmed and then matches "true".
    auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (same("true")) {
        value = true;
        return true;
    }
    if (same("false")) {
        value = false;
        return true;
    }
    // Other texts, such as "1" or an empty one, are refused and leave value unchanged.
    return false;
}

}  // namespace Velmora::Util::Cheat::MetaData
